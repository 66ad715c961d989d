/*
 * Turns a text frame's character and attribute words into resolved cells or into a finished
 * raster. Both results fetch words through cell_at and get their colours from resolve_cell, which
 * applies either the colour or the monochrome attribute rules. The raster then combines those
 * colours with the font's dots, the underline and the cursor, and scales each dot by the frame's
 * pixel repeats. Nothing is kept between calls, so the result depends on the arguments alone.
 */
#include "frontend/render/text_painter.hpp"

#include <algorithm>

namespace pcscreen::frontend {
namespace {

constexpr Rgb kBlack{0, 0, 0};

bool is_line_character(std::uint8_t code) {
  return code >= 0xC0 && code <= 0xDF;
}

ScreenCell resolve_colour(const TextFrame& frame, std::uint8_t attribute) {
  ScreenCell cell;
  const bool bit7 = (attribute & 0x80) != 0;
  // Bit 7 is either blink or the fourth background bit. Attribute 0x9F gives background 1 and
  // blinks with blink enabled, but gives a steady background 9 without it.
  const unsigned background = frame.blink_enabled ? (attribute >> 4) & 0x07u : attribute >> 4;
  cell.foreground = frame.colours[attribute & 0x0Fu];
  cell.background = frame.colours[background];
  cell.blink = frame.blink_enabled && bit7;
  // The mask ignores bits 7 and 3, so the underline needs foreground 1 or 9 on background 0 or 8.
  // A negative underline_line turns it off.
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
  // The mask drops bits 7 and 3, so 0x08, 0x80 and 0x88 are hidden as well as 0x00. This and the
  // reverse video test must come before the general case, which would give these attributes a
  // visible foreground.
  if ((attribute & 0x77) == 0x00) {
    cell.foreground = kBlack;  // non-display
  } else if ((attribute & 0x77) == 0x70) {
    cell.foreground = kBlack;  // reverse video
    cell.background = bright_background ? frame.mono_intense : frame.mono_normal;
  } else {
    cell.foreground = intense ? frame.mono_intense : frame.mono_normal;
    // Only the low three bits count here, so 0x01, 0x09 and 0x11 are all underlined, unlike under
    // the colour rule.
    cell.underline = frame.underline_line >= 0 && (attribute & 0x07) == 0x01;
  }
  return cell;
}

// The dots of one scan line of a glyph; bit 8 is the ninth column.
unsigned glyph_line(const TextFrame& frame, std::uint8_t code, int line) {
  if (line >= frame.glyph_height || frame.font.empty()) return 0;
  const std::size_t at =
      static_cast<std::size_t>(code) * static_cast<std::size_t>(frame.glyph_height) +
      static_cast<std::size_t>(line);
  if (at >= frame.font.size()) return 0;
  const unsigned dots = frame.font[at];
  const bool ninth =
      frame.cell_width == 9 && frame.line_graphics && is_line_character(code) && (dots & 1u);
  // The shift puts the leftmost dot in bit 8 and leaves bit 0 for the ninth column, which repeats
  // the eighth dot for line characters so that horizontal lines join between cells. A font byte of
  // 0x81 becomes 0x103 with the repeat and 0x102 without.
  return (dots << 1) | (ninth ? 1u : 0u);
}

bool cursor_covers(const TextCursor& cursor, int line) {
  if (cursor.first_line <= cursor.last_line) {
    return line >= cursor.first_line && line <= cursor.last_line;
  }
  return cursor.wraps && (line >= cursor.first_line || line <= cursor.last_line);
}

Rgb cursor_colour(const TextFrame& frame, std::uint8_t attribute, const ScreenCell& cell) {
  if (frame.style == AttributeStyle::kColour) return cell.foreground;
  // The monochrome cursor shows at the cell's intensity even where the character is hidden.
  return (attribute & 0x08) != 0 ? frame.mono_intense : frame.mono_normal;
}

void paint_cell(const TextFrame& frame, int column, int row, std::uint16_t value, bool with_cursor,
                RgbImage& image) {
  const auto code = static_cast<std::uint8_t>(value & 0xFF);
  const auto attribute = static_cast<std::uint8_t>(value >> 8);
  const ScreenCell cell = resolve_cell(frame, value);
  const Rgb cursor = cursor_colour(frame, attribute, cell);
  const int dot_pixels = frame.dot_width;
  const int line_pixels = frame.line_repeat;
  const int x0 = column * frame.cell_width * dot_pixels;
  const int y0 = row * frame.cell_height * line_pixels;
  for (int line = 0; line < frame.cell_height; ++line) {
    const bool solid = cell.underline && line == frame.underline_line;
    const bool cursor_line = with_cursor && cursor_covers(frame.cursor, line);
    const unsigned dots = glyph_line(frame, code, line);
    for (int dot = 0; dot < frame.cell_width; ++dot) {
      // Dot 0 reads bit 8 and dot 8 reads bit 0, so a cell must be at most nine dots wide or the
      // shift count would go negative.
      const bool on = solid || ((dots >> (8 - dot)) & 1u) != 0;
      // The cursor wins over glyph and underline and fills the whole width of its lines. The blink
      // flag is not consulted, so blinking characters are drawn steadily.
      const Rgb colour = cursor_line ? cursor : on ? cell.foreground : cell.background;
      image.fill_rect(x0 + dot * dot_pixels, y0 + line * line_pixels, dot_pixels, line_pixels,
                      colour);
    }
  }
}

std::uint16_t cell_at(const TextFrame& frame, int column, int row) {
  const std::size_t index =
      static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.columns) +
      static_cast<std::size_t>(column);
  // Cells beyond the captured words read as a space with attribute 0x07.
  return index < frame.cells.size() ? frame.cells[index] : 0x0720;
}

}  // namespace

ScreenCell resolve_cell(const TextFrame& frame, std::uint16_t value) {
  const auto attribute = static_cast<std::uint8_t>(value >> 8);
  ScreenCell cell = frame.style == AttributeStyle::kColour ? resolve_colour(frame, attribute)
                                                           : resolve_monochrome(frame, attribute);
  // The attribute rules leave the code at its default, so it is filled in here for both styles.
  cell.code = static_cast<std::uint8_t>(value & 0xFF);
  return cell;
}

TextScreen text_screen_of(const TextFrame& frame) {
  TextScreen screen(frame.columns, frame.rows);
  for (int row = 0; row < frame.rows; ++row) {
    for (int column = 0; column < frame.columns; ++column) {
      screen.at(column, row) = resolve_cell(frame, cell_at(frame, column, row));
    }
  }
  return screen;
}

RgbImage paint_text(const TextFrame& frame, const RenderOptions& options) {
  RgbImage image(frame.width, frame.height, frame.border);
  const int display_height = std::min(frame.display_height, frame.height);
  // At least 1, because the row count below divides by it.
  const int row_pixels = std::max(1, frame.cell_height * frame.line_repeat);
  // A display area that is not a whole number of rows shows the top of one more row.
  const int painted_rows = (display_height + row_pixels - 1) / row_pixels;
  // With 350 display lines and 16-line rows this is 365 / 16 = 22 rows, the last showing 14 lines.
  for (int row = 0; row < painted_rows; ++row) {
    for (int column = 0; column < frame.columns; ++column) {
      const bool with_cursor = options.cursor && frame.cursor.visible &&
                               frame.cursor.column == column && frame.cursor.row == row;
      paint_cell(frame, column, row, cell_at(frame, column, row), with_cursor, image);
    }
  }
  // A partly shown last row is painted at full height, so the border must be laid over its excess
  // afterwards.
  image.fill_rect(0, display_height, frame.width, frame.height - display_height, frame.border);
  return image;
}

}  // namespace pcscreen::frontend
