// SPDX-License-Identifier: MIT
#include "frontend/render/paint/text_painter.hpp"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <memory>
#include <type_traits>

#include "frontend/render/paint/attribute_paints.hpp"
#include "frontend/render/paint/cell_lines.hpp"

namespace pcscreen::frontend {
namespace {

constexpr Rgb kBlack{0, 0, 0};

// The line-drawing codes, whose eighth dot runs on into the ninth column so that neighbouring
// cells join.
bool is_line_character(std::uint8_t code) {
  return code >= 0xC0 && code <= 0xDF;
}

// Leaves the character code to the caller, since a look depends on the attribute alone.
ScreenCell resolve_colour(const TextFrame& frame, std::uint8_t attribute) {
  ScreenCell cell;
  const bool bit7 = (attribute & 0x80) != 0;
  // Bit 7 is either the blink flag or the background's top bit. Attribute 9Fh gives background 1,
  // blinking, with blinking enabled, and background 9, steady, without.
  const unsigned background = frame.blink_enabled ? (attribute >> 4) & 0x07u : attribute >> 4;
  cell.foreground = frame.colours[attribute & 0x0Fu];
  cell.background = frame.colours[background];
  cell.blink = frame.blink_enabled && bit7;
  // The mask drops bits 3 and 7, so 01h, 09h, 81h and 89h are underlined. A negative underline
  // line turns underlining off.
  cell.underline = frame.underline_line >= 0 && (attribute & 0x77) == 0x01;
  return cell;
}

ScreenCell resolve_monochrome(const TextFrame& frame, std::uint8_t attribute) {
  ScreenCell cell;
  const bool bit7 = (attribute & 0x80) != 0;
  const bool intense = (attribute & 0x08) != 0;
  const bool bright_background = bit7 && !frame.blink_enabled;
  cell.blink = bit7 && frame.blink_enabled;
  cell.background = kBlack;
  // Both masks ignore intensity and bit 7: 00h, 08h, 80h and 88h show nothing, and 70h, 78h, F0h
  // and F8h are reversed. Other attributes, whatever their background bits, are drawn on black.
  if ((attribute & 0x77) == 0x00) {
    cell.foreground = kBlack;  // non-display
  } else if ((attribute & 0x77) == 0x70) {
    cell.foreground = kBlack;  // reverse video
    cell.background = bright_background ? frame.mono_intense : frame.mono_normal;
  } else {
    cell.foreground = intense ? frame.mono_intense : frame.mono_normal;
    // A wider test than the one for colour: the low three bits alone decide, so 11h is underlined
    // here but not there.
    cell.underline = frame.underline_line >= 0 && (attribute & 0x07) == 0x01;
  }
  return cell;
}

bool cursor_covers(const TextCursor& cursor, int line) {
  if (cursor.first_line <= cursor.last_line) {
    return line >= cursor.first_line && line <= cursor.last_line;
  }
  return cursor.wraps && (line >= cursor.first_line || line <= cursor.last_line);
}

// Row 1, column 2 of an 80-column frame is cell 82. An index past the cells read gives 0720h, a
// space with attribute 07h.
std::uint16_t cell_at(const TextFrame& frame, int column, int row) {
  const std::size_t index =
      static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.columns) +
      static_cast<std::size_t>(column);
  return index < frame.cells.size() ? frame.cells[index] : 0x0720;
}

// The look of each attribute in one frame, resolved the first time a cell uses it.
class AttributeLooks {
 public:
  explicit AttributeLooks(const TextFrame& frame) : frame_(frame) {}

  // The look is resolved with character code 0, so the caller copies it and sets the code in its
  // own copy.
  const ScreenCell& of(std::uint8_t attribute) {
    if (!ready_[attribute]) {
      looks_[attribute] = resolve_cell(frame_, static_cast<std::uint16_t>(attribute << 8));
      ready_[attribute] = true;
    }
    return looks_[attribute];
  }

 private:
  const TextFrame& frame_;
  // An entry holds a look once its bit in `ready_` is set.
  std::array<ScreenCell, 256> looks_;
  std::bitset<256> ready_;
};

}  // namespace

namespace {

inline void put_rgb(std::uint8_t* at, Rgb colour) {
  at[0] = colour.r;
  at[1] = colour.g;
  at[2] = colour.b;
}

// The dots of one scan line of a cell; bit 8 is the leftmost dot, bit 0 the ninth column.
unsigned cell_dots(const AttributePaints& paints, const TextRowPainter::RowCell& cell, int line) {
  // The underline replaces the glyph's dots on its line and spans all nine columns.
  if (line == paints.underline(cell.attribute)) return 0x1FF;
  const unsigned dots = line < cell.glyph_lines ? cell.glyph[line] : 0u;
  // The glyph byte moves up one bit to make room for the ninth column. 81h becomes 103h where the
  // ninth dot repeats the eighth, and 102h elsewhere.
  return (dots << 1) | (cell.ninth_repeats && (dots & 1u) != 0 ? 1u : 0u);
}

// A cell line dot by dot, for widened dots and for a cell cut off by the picture's edge.
void put_cell_line_dot_by_dot(const TextFrame& frame, unsigned dots, Rgb foreground, Rgb background,
                              int x0, int width, std::uint8_t* row) {
  // An eight-dot cell stops at bit 1, so the ninth column's bit is not drawn.
  for (int dot = 0; dot < frame.cell_width; ++dot) {
    const Rgb colour = ((dots >> (8 - dot)) & 1u) != 0 ? foreground : background;
    for (int p = 0; p < frame.dot_width; ++p) {
      const int x = x0 + dot * frame.dot_width + p;
      // The remaining dots lie further right still, so the whole cell line is done.
      if (x >= width) return;
      put_rgb(row + 3 * x, colour);
    }
  }
}

}  // namespace

// A cell value has the attribute in its high byte and the character in its low byte: 1F41h is
// character 41h with attribute 1Fh.
ScreenCell resolve_cell(const TextFrame& frame, std::uint16_t value) {
  const auto attribute = static_cast<std::uint8_t>(value >> 8);
  ScreenCell cell = frame.style == AttributeStyle::kColour ? resolve_colour(frame, attribute)
                                                           : resolve_monochrome(frame, attribute);
  cell.code = static_cast<std::uint8_t>(value & 0xFF);
  return cell;
}

void fill_text_rows(const TextFrame& frame, int first_row, int end_row, TextScreen& screen) {
  // Each attribute is resolved at most once for the whole call, however many cells share it.
  AttributeLooks looks(frame);
  for (int row = std::max(first_row, 0); row < std::min(end_row, frame.rows); ++row) {
    for (int column = 0; column < frame.columns; ++column) {
      const std::uint16_t value = cell_at(frame, column, row);
      ScreenCell& cell = screen.at(column, row);
      cell = looks.of(static_cast<std::uint8_t>(value >> 8));
      // This has to follow the assignment above, which overwrites the code along with the look.
      cell.code = static_cast<std::uint8_t>(value & 0xFF);
    }
  }
}

// Gives the same cells as the overload above, but takes the looks ready-made, so `paints` has to
// have been built for this frame's colours and attribute style.
void fill_text_rows(const TextFrame& frame, const AttributePaints& paints, int first_row,
                    int end_row, TextScreen& screen) {
  const auto columns = static_cast<std::size_t>(std::max(frame.columns, 0));
  for (int row = std::max(first_row, 0); row < std::min(end_row, frame.rows); ++row) {
    // Without columns there is no cell at (0, row) to point to, and `columns - 1` below would wrap
    // round.
    if (columns == 0) break;
    const std::size_t start = static_cast<std::size_t>(row) * columns;
    // Cells past the end of the cells read are blanks.
    const std::size_t present =
        frame.cells.size() > start ? std::min(columns, frame.cells.size() - start) : 0;
    // A row that starts past the end of the cells keeps the pointer at their beginning; nothing is
    // then read through it, as `present` is 0.
    const std::uint16_t* values = frame.cells.data() + (present > 0 ? start : 0);
    ScreenCell* cells = &screen.at(0, row);
    // Every cell but the last of the row as one 16-byte copy of its attribute's look, then its
    // character; each copy runs on into the next cell, which its own copy then fills again.
    static_assert(std::is_trivially_copyable_v<ScreenCell>);
    for (std::size_t column = 0; column + 1 < columns; ++column) {
      const std::uint16_t value = column < present ? values[column] : std::uint16_t{0x0720};
      std::memcpy(static_cast<void*>(cells + column),
                  paints.look_bytes(static_cast<std::uint8_t>(value >> 8)), 16);
      cells[column].code = static_cast<std::uint8_t>(value & 0xFF);
    }
    // The last cell is assigned at its own size, because a 16-byte copy would run into the next
    // row, which this call may not fill, or past the screen's last cell.
    const std::uint16_t last = columns - 1 < present ? values[columns - 1] : std::uint16_t{0x0720};
    ScreenCell& cell = cells[columns - 1];
    cell = paints.look(static_cast<std::uint8_t>(last >> 8));
    cell.code = static_cast<std::uint8_t>(last & 0xFF);
  }
}

TextScreen text_screen_of(const TextFrame& frame) {
  TextScreen screen(frame.columns, frame.rows);
  fill_text_rows(frame, 0, frame.rows, screen);
  return screen;
}

// Rounds up: a display of 350 lines with 16-line rows gives (350 + 15) / 16 = 22 rows, the last
// showing 14 lines. The count does not depend on `frame.rows`, and the lower bound of 1 on the row
// height avoids a division by zero.
int painted_text_rows(const TextFrame& frame) {
  const int display_height = std::min(frame.display_height, frame.height);
  const int row_pixels = std::max(1, frame.cell_height * frame.line_repeat);
  // A display area that is not a whole number of rows shows the top of one more row.
  return std::max(0, (display_height + row_pixels - 1) / row_pixels);
}

TextRowPainter::TextRowPainter(const TextFrame& frame, const RenderOptions& options,
                               RgbImage& image)
    : TextRowPainter(frame, options, image, nullptr) {}

TextRowPainter::TextRowPainter(const TextFrame& frame, const RenderOptions& options,
                               RgbImage& image, const AttributePaints& paints)
    : TextRowPainter(frame, options, image, &paints) {}

// Both public constructors end here. Without paints from the caller the painter builds and owns a
// set for the frame, and `paints_` stands for whichever is in use, so the other methods need not
// tell them apart.
TextRowPainter::TextRowPainter(const TextFrame& frame, const RenderOptions& options,
                               RgbImage& image, const AttributePaints* paints)
    : frame_(frame),
      options_(options),
      image_(image),
      own_paints_(paints != nullptr ? nullptr : std::make_unique<AttributePaints>(frame)),
      paints_(paints != nullptr ? *paints : *own_paints_),
      cells_(static_cast<std::size_t>(std::max(frame.columns, 0))),
      cell_lines_(cells_.size()),
      cell_pixels_(frame.cell_width * frame.dot_width),
      display_height_(std::min(frame.display_height, image.height())),
      rows_(painted_text_rows(frame)) {
  // Cells that fit entirely: a picture 636 pixels wide holds 79 cells of 8 pixels, and the 80th,
  // cut off, is left to the dot-by-dot painter.
  const int fitting = cell_pixels_ > 0 ? image.width() / cell_pixels_ : 0;
  whole_cells_ = std::clamp(fitting, 0, frame.columns);
  // The cell painters write 24 or 27 bytes a cell line, which fits cells of eight or nine dots
  // that are not widened.
  fast_ = frame.dot_width == 1 && (frame.cell_width == 8 || frame.cell_width == 9);
  const std::size_t glyph_height = static_cast<std::size_t>(std::max(frame.glyph_height, 0));
  // Painting straight from the font needs every line of all 256 glyphs to be there, since no glyph
  // length is passed on: 4096 bytes for 16-line glyphs, and cells no taller than the glyphs.
  from_source_ =
      fast_ && frame.glyph_height >= frame.cell_height && frame.font.size() >= 256 * glyph_height;
  paint_cell_row_ = cell_line_painter().paint_row;
  paint_source_row_ = cell_line_painter().paint_source_row;
}

// Defined here, where AttributePaints is a complete type, as deleting the owned paints requires.
TextRowPainter::~TextRowPainter() = default;

// Paints in a fixed order: the whole cells by the fast painters, the other cells and the right
// border dot by dot, then line by line the cursor and the repeated scan lines. The copies come
// last so that they take in everything painted before them.
void TextRowPainter::paint(int row) {
  if (row < 0 || row >= rows_ || image_.empty()) return;
  const int row_pixels = frame_.cell_height * frame_.line_repeat;
  const int y0 = row * row_pixels;
  // The cell lines with a scan line inside the display area.
  int lines = 0;
  // With 16-line cells, no repeats and a display height of 350, row 21 starts at y = 336 and has
  // 14 lines to paint.
  while (lines < frame_.cell_height && y0 + lines * frame_.line_repeat < display_height_)
    ++lines;
  if (lines == 0) return;
  // A double scan whose second lines all lie in the display area has the whole cells paint
  // both lines of each pair; only the rest of the row is copied.
  const bool twins = fast_ && frame_.line_repeat == 2 && y0 + 2 * lines <= display_height_;
  const std::size_t row_start = static_cast<std::size_t>(row) * cells_.size();
  // The source painter reads the cells directly and cannot supply blanks, so a row that is partly
  // missing goes through prepare_cells.
  const bool cells_present = frame_.cells.size() >= row_start + cells_.size();
  int column = 0;
  if (from_source_ && cells_present) {
    column = paint_whole_cells_from_source(row, y0, lines, twins);
    prepare_cells(row, column);
  } else {
    prepare_cells(row, 0);
    if (fast_) column = paint_whole_cells(y0, lines, twins);
  }
  // `column` is the first cell not yet painted; it is 0 when the fast painters do not apply, and
  // the whole row is then painted here.
  for (int line = 0; line < lines; ++line)
    paint_line_from(column, line, image_.row(y0 + line * frame_.line_repeat));
  const bool cursor_row = options_.cursor && frame_.cursor.visible && frame_.cursor.row == row &&
                          frame_.cursor.column >= 0 && frame_.cursor.column < frame_.columns;
  // Bytes at the left of each second line that the cell painter has already written: 80 cells of 9
  // pixels make 2160.
  const std::size_t twinned =
      twins ? static_cast<std::size_t>(column) * static_cast<std::size_t>(cell_pixels_) * 3 : 0;
  for (int line = 0; line < lines; ++line) {
    const int y = y0 + line * frame_.line_repeat;
    std::uint8_t* out = image_.row(y);
    const bool cursor_line = cursor_row && cursor_covers(frame_.cursor, line);
    if (cursor_line) paint_cursor_line(row, out);
    // The second line was painted without the cursor, so a cursor line is copied from its start,
    // twinned cells included.
    const std::size_t from = cursor_line ? 0 : twinned;
    for (int r = 1; r < frame_.line_repeat && y + r < display_height_; ++r)
      std::memcpy(image_.row(y + r) + from, out + from, image_.row_bytes() - from);
  }
}

// Relies on prepare_cells having filled the glyphs and colours from column 0 on; the line count
// and twin offset are added here. Returns the first column left to paint.
int TextRowPainter::paint_whole_cells(int y0, int lines, bool twins) {
  // Cell by cell, down the cell's lines: the cell's colours stay in registers for all of them.
  // Every cell but the last of the row may write past its own bytes, which the next cell then
  // paints over.
  const std::ptrdiff_t stride =
      static_cast<std::ptrdiff_t>(image_.row_bytes()) * frame_.line_repeat;
  // The distance from a scan line to its repeat, or 0 when the cell painter is to write no second
  // line.
  const std::ptrdiff_t twin = twins ? static_cast<std::ptrdiff_t>(image_.row_bytes()) : 0;
  for (int column = 0; column < whole_cells_; ++column) {
    CellLines& cell = cell_lines_[static_cast<std::size_t>(column)];
    cell.lines = lines;
    cell.twin = twin;
  }
  paint_cell_row_(cell_lines_.data(), whole_cells_, image_.row(y0),
                  frame_.cell_width == 9 ? 27 : 24, stride);
  return whole_cells_;
}

// Does the work of paint_whole_cells without prepared cells: the painter looks up glyphs and
// colours from the cell values itself. paint() calls it when the font is complete and the row's
// cells are all present.
int TextRowPainter::paint_whole_cells_from_source(int row, int y0, int lines, bool twins) {
  CellRowSource source;
  source.cells = frame_.cells.data() + static_cast<std::size_t>(row) * cells_.size();
  source.font = frame_.font.data();
  source.glyph_bytes = frame_.glyph_height;
  source.colours = paints_.colours();
  source.underline = paints_.underlines();
  source.lines = lines;
  source.nine = frame_.cell_width == 9;
  source.line_graphics = frame_.line_graphics;
  source.twin = twins ? static_cast<std::ptrdiff_t>(image_.row_bytes()) : 0;
  const std::ptrdiff_t stride =
      static_cast<std::ptrdiff_t>(image_.row_bytes()) * frame_.line_repeat;
  paint_source_row_(source, whole_cells_, image_.row(y0), frame_.cell_width == 9 ? 27 : 24, stride);
  return whole_cells_;
}

TextRowPainter::RowCell TextRowPainter::cell_of(std::uint16_t value) const {
  const std::size_t glyph_height = static_cast<std::size_t>(std::max(frame_.glyph_height, 0));
  const std::size_t font_bytes = frame_.font.size();
  const auto code = static_cast<std::uint8_t>(value & 0xFF);
  const std::size_t first = std::size_t{code} * glyph_height;
  RowCell cell;
  // Keeps the glyph pointer within the font, or at its end. With 2048 bytes and 16-line glyphs,
  // code 127 starts at 2032 and has 16 lines; code 128 starts at the end and has none, so it shows
  // as background.
  cell.glyph = frame_.font.data() + std::min(first, font_bytes);
  cell.glyph_lines =
      first >= font_bytes ? 0 : static_cast<int>(std::min(glyph_height, font_bytes - first));
  cell.ninth_repeats = frame_.cell_width == 9 && frame_.line_graphics && is_line_character(code);
  cell.attribute = static_cast<std::uint8_t>(value >> 8);
  return cell;
}

// Fills two views of each cell: `cells_` for the dot-by-dot painter and `cell_lines_` for the fast
// one. Columns before `first_column` keep what an earlier row left there, so they must not be read
// for this row.
void TextRowPainter::prepare_cells(int row, int first_column) {
  const bool nine_dots = frame_.cell_width == 9;
  const std::size_t columns = cells_.size();
  const std::size_t row_start = static_cast<std::size_t>(row) * columns;
  const std::size_t present =
      frame_.cells.size() > row_start ? std::min(columns, frame_.cells.size() - row_start) : 0;
  const std::uint16_t* values = frame_.cells.data() + (present > 0 ? row_start : 0);
  for (std::size_t column = static_cast<std::size_t>(std::max(first_column, 0)); column < columns;
       ++column) {
    // Cells past the end of the cells read are blanks.
    const std::uint16_t value = column < present ? values[column] : std::uint16_t{0x0720};
    const RowCell cell = cell_of(value);
    cells_[column] = cell;
    CellLines& lines = cell_lines_[column];
    lines.glyph = cell.glyph;
    lines.glyph_lines = cell.glyph_lines;
    lines.nine = nine_dots;
    lines.ninth_repeats = cell.ninth_repeats;
    lines.underline = paints_.underline(cell.attribute);
    // Points into the paints rather than copying, so the paints must stay in place while the row
    // is painted.
    lines.colours = &paints_.colours(cell.attribute);
  }
}

// Starts at the first column the fast painters left. A cell that begins inside the picture is
// painted even if its right part is cut off.
void TextRowPainter::paint_line_from(int column, int line, std::uint8_t* row) const {
  for (; column < frame_.columns && column * cell_pixels_ < image_.width(); ++column) {
    const RowCell& cell = cells_[static_cast<std::size_t>(column)];
    const ScreenCell& look = paints_.look(cell.attribute);
    put_cell_line_dot_by_dot(frame_, cell_dots(paints_, cell, line), look.foreground,
                             look.background, column * cell_pixels_, image_.width(), row);
  }
  // What the cells leave free at the right is border.
  const int cells_end = std::clamp(frame_.columns * cell_pixels_, 0, image_.width());
  for (int x = cells_end; x < image_.width(); ++x)
    put_rgb(row + 3 * x, frame_.border);
}

void TextRowPainter::paint_cursor_line(int row, std::uint8_t* out) const {
  const Rgb colour =
      paints_.cursor(static_cast<std::uint8_t>(cell_at(frame_, frame_.cursor.column, row) >> 8));
  // All nine dots are set and both colours are the same, so the cursor hides the glyph across the
  // cell's full width. The colour comes from the attribute of the cell under it.
  put_cell_line_dot_by_dot(frame_, 0x1FF, colour, colour, frame_.cursor.column * cell_pixels_,
                           image_.width(), out);
}

void paint_text_rows(const TextFrame& frame, const RenderOptions& options, int first_row,
                     int end_row, RgbImage& image) {
  // One painter serves all the rows, so the attribute paints are built once for each call.
  TextRowPainter painter(frame, options, image);
  for (int row = std::max(first_row, 0); row < std::min(end_row, painted_text_rows(frame)); ++row)
    painter.paint(row);
}

void paint_text_border(const TextFrame& frame, RgbImage& image) {
  if (image.empty()) return;
  const int display_height = std::clamp(frame.display_height, 0, image.height());
  for (int y = display_height; y < image.height(); ++y)
    image.fill_run(0, y, image.width(), frame.border);
}

RgbImage paint_text(const TextFrame& frame, const RenderOptions& options) {
  // The picture starts unpainted, so the rows and the border below have to cover it between them:
  // the rows down to the display height, the border from there on.
  RgbImage image = RgbImage::unpainted(frame.width, frame.height);
  paint_text_rows(frame, options, 0, painted_text_rows(frame), image);
  paint_text_border(frame, image);
  return image;
}

}  // namespace pcscreen::frontend
