// SPDX-License-Identifier: MIT
#include "frontend/render/renderer.hpp"

#include <algorithm>
#include <cstring>

#include "frontend/render/frames/frame_reader.hpp"
#include "frontend/render/paint/planar_painter.hpp"
#include "frontend/render/paint/text_painter.hpp"

namespace pcscreen::frontend {
namespace {

// Turns the display hardware's state into a picture, repainting only what differs from the frame
// before. Each call to render reads a text frame, or else a planar one, or else falls back to a
// blank picture. The matching method compares the new frame with the kept one, paints the whole
// image or just the changed rows or lines, and records the touched range through mark. The new
// frame then replaces the kept one, and shown_ says which kind the picture holds, so a change of
// kind forces a full repaint.
bool ega_class(const DisplayHardware& hardware) {
  return pc::is_ega_class(hardware.traits.family) && hardware.vga != nullptr;
}

std::optional<TextFrame> read_text_frame(const DisplayHardware& hardware) {
  return ega_class(hardware) ? read_ega_vga_text(hardware) : read_6845_text(hardware);
}

// Everything of two text frames but their cells and cursor is the same: the picture of one
// can be brought to the other row by row.
bool same_text_layout(const TextFrame& a, const TextFrame& b) {
  // Equal cell counts matter beyond the layout: same_cells bounds its read by the first frame and
  // applies the same range to the second.
  return a.columns == b.columns && a.rows == b.rows && a.cell_width == b.cell_width &&
         a.cell_height == b.cell_height && a.dot_width == b.dot_width &&
         a.line_repeat == b.line_repeat && a.width == b.width && a.height == b.height &&
         a.display_height == b.display_height && a.font.data() == b.font.data() &&
         a.font.size() == b.font.size() && a.glyph_height == b.glyph_height &&
         a.line_graphics == b.line_graphics && a.style == b.style &&
         a.blink_enabled == b.blink_enabled && a.colours == b.colours &&
         a.mono_normal == b.mono_normal && a.mono_intense == b.mono_intense &&
         a.underline_line == b.underline_line && a.border == b.border &&
         a.cells.size() == b.cells.size();
}

// Kept apart from the layout test so that a moved or blinking cursor costs two rows at most, not a
// full repaint.
bool same_cursor(const TextCursor& a, const TextCursor& b) {
  return a.visible == b.visible && a.column == b.column && a.row == b.row &&
         a.first_line == b.first_line && a.last_line == b.last_line && a.wraps == b.wraps;
}

// The palette and border are included, so a colour change repaints every line even though the
// plane words are unchanged.
bool same_planar_layout(const PlanarFrame& a, const PlanarFrame& b) {
  return a.width == b.width && a.height == b.height && a.display_height == b.display_height &&
         a.words_per_line == b.words_per_line && a.dot_width == b.dot_width &&
         a.lines_per_memory_line == b.lines_per_memory_line && a.colours == b.colours &&
         a.border == b.border && a.words.size() == b.words.size();
}

bool same_cells(const TextFrame& a, const TextFrame& b, int row) {
  const std::size_t first = static_cast<std::size_t>(row) * static_cast<std::size_t>(a.columns);
  // A row wholly past the stored cells has nothing to compare and counts as unchanged.
  if (first >= a.cells.size()) return true;
  // The last row may be short: with 80 columns and 1990 cells, row 24 starts at 1920 and compares
  // 70.
  const std::size_t count = std::min(static_cast<std::size_t>(a.columns), a.cells.size() - first);
  return std::memcmp(a.cells.data() + first, b.cells.data() + first,
                     count * sizeof(std::uint16_t)) == 0;
}

}  // namespace

// The changed range starts empty on every call and describes this call alone. The returned
// reference is to the renderer's own picture, which the next render alters in place.
const ScreenPicture& Renderer::render(const DisplayHardware& hardware) {
  changed_ = {};
  if (std::optional<TextFrame> text = read_text_frame(hardware)) {
    render_text(std::move(*text));
  } else if (std::optional<PlanarFrame> planar =
                 ega_class(hardware) ? read_planar_frame(hardware, std::move(spare_words_))
                                     : std::nullopt) {
    render_planar(std::move(*planar));
  } else {
    render_blank(hardware);
  }
  return picture_;
}

ScreenPicture Renderer::take_picture() {
  // With the picture gone there is nothing to update in place, so the next render must paint
  // everything.
  shown_ = Shown::kNothing;
  ScreenPicture picture = std::move(picture_);
  picture_ = {};
  return picture;
}

void Renderer::mark(int first_line, int end_line) {
  end_line = std::min(end_line, picture_.image.height());
  if (end_line <= first_line) return;
  if (changed_.empty()) {
    changed_ = {first_line, end_line - first_line};
    return;
  }
  const int first = std::min(changed_.first, first_line);
  const int end = std::max(changed_.first + changed_.count, end_line);
  changed_ = {first, end - first};
}

// An image of the right size is kept with its old pixels, so callers paint the full frame and its
// border after this.
void Renderer::ensure_image(int width, int height) {
  if (picture_.image.width() != width || picture_.image.height() != height) {
    picture_.image = RgbImage::unpainted(width, height);
  }
}

void Renderer::render_text(TextFrame frame) {
  const int rows = painted_text_rows(frame);
  const int row_pixels = std::max(1, frame.cell_height * frame.line_repeat);
  // shown_ is tested first, so text_ is compared only when it is the frame on the picture. The
  // text screen must exist too, because the row-by-row branch writes into it.
  const bool whole = shown_ != Shown::kText || !same_text_layout(text_, frame) ||
                     picture_.image.width() != frame.width ||
                     picture_.image.height() != frame.height || !picture_.text;
  // A renderer moved from has handed its kept colours on; it starts afresh.
  if (!paints_) paints_ = std::make_unique<AttributePaints>();
  // The paints must match the new frame before either the painter or fill_text_rows uses them.
  paints_->update(frame);
  if (whole) {
    ensure_image(frame.width, frame.height);
    TextRowPainter painter(frame, options_, picture_.image, *paints_);
    for (int row = 0; row < rows; ++row)
      painter.paint(row);
    paint_text_border(frame, picture_.image);
    // The text screen of the last frame is filled again in place when it has the same size.
    if (!picture_.text || picture_.text->columns() != frame.columns ||
        picture_.text->rows() != frame.rows)
      picture_.text = TextScreen(frame.columns, frame.rows);
    fill_text_rows(frame, *paints_, 0, frame.rows, *picture_.text);
    mark(0, frame.height);
  } else {
    std::vector<bool> dirty(static_cast<std::size_t>(std::max(rows, 0)), false);
    for (int row = 0; row < rows; ++row)
      dirty[static_cast<std::size_t>(row)] = !same_cells(text_, frame, row);
    // Both the old and the new cursor row are repainted, one to remove the cursor and one to draw
    // it. Without the cursor option its movement dirties nothing.
    if (options_.cursor && !same_cursor(text_.cursor, frame.cursor)) {
      for (const TextCursor* cursor : {&text_.cursor, &frame.cursor}) {
        if (cursor->row >= 0 && cursor->row < rows)
          dirty[static_cast<std::size_t>(cursor->row)] = true;
      }
    }
    // No painter is set up when no row changed, and the changed range stays empty.
    if (std::find(dirty.begin(), dirty.end(), true) != dirty.end()) {
      TextRowPainter painter(frame, options_, picture_.image, *paints_);
      for (int row = 0; row < rows; ++row) {
        if (!dirty[static_cast<std::size_t>(row)]) continue;
        painter.paint(row);
        fill_text_rows(frame, *paints_, row, row + 1, *picture_.text);
        // Rows are marked in image lines: with 16-line cells repeated twice, row 3 covers 96 to
        // 128, cut off where the display area ends.
        mark(row * row_pixels, std::min((row + 1) * row_pixels, frame.display_height));
      }
    }
  }
  // The kept frame is replaced only now, since the comparisons above need the old cells and
  // cursor.
  text_ = std::move(frame);
  shown_ = Shown::kText;
}

void Renderer::render_planar(PlanarFrame frame) {
  const bool whole = shown_ != Shown::kPlanar || !same_planar_layout(planar_, frame) ||
                     picture_.image.width() != frame.width ||
                     picture_.image.height() != frame.height;
  // The colour tables are built again only when the palette or the DAC has changed them
  // (the tables as first constructed are those of sixteen black colours).
  if (planar_colours_.rgb != frame.colours) {
    planar_colours_ = PlanarColours(frame.colours);
  }
  // A graphics picture carries no text screen, so one left from a text mode is dropped.
  picture_.text.reset();
  if (whole) {
    ensure_image(frame.width, frame.height);
    paint_planar_lines(frame, planar_colours_, 0, frame.memory_lines(), picture_.image);
    paint_planar_border(frame, picture_.image);
    mark(0, frame.height);
  } else {
    const std::size_t line_bytes =
        static_cast<std::size_t>(frame.words_per_line) * sizeof(std::uint32_t);
    const int lines = frame.memory_lines();
    int line = 0;
    while (line < lines) {
      // The layouts are equal here, so both frames have this line and it is equally long in each.
      if (std::memcmp(planar_.line_words(line), frame.line_words(line), line_bytes) == 0) {
        ++line;
        continue;
      }
      int end = line + 1;
      while (end < lines &&
             std::memcmp(planar_.line_words(end), frame.line_words(end), line_bytes) != 0)
        ++end;
      paint_planar_lines(frame, planar_colours_, line, end, picture_.image);
      mark(line * frame.lines_per_memory_line,
           std::min(end * frame.lines_per_memory_line, frame.display_height));
      line = end;
    }
  }
  // The words of the frame before are kept as storage for the next one.
  spare_words_ = std::move(planar_.words);
  planar_ = std::move(frame);
  shown_ = Shown::kPlanar;
}

// The picture is replaced outright and marked in full; no frame is kept, so whatever is shown next
// is painted whole.
void Renderer::render_blank(const DisplayHardware& hardware) {
  picture_ = {blank_picture(hardware), std::nullopt};
  mark(0, picture_.image.height());
  shown_ = Shown::kBlank;
}

ScreenPicture render_display(const DisplayHardware& hardware, const RenderOptions& options) {
  Renderer renderer(options);
  renderer.render(hardware);
  // The picture is moved out because the reference from render would dangle once the local
  // renderer is destroyed.
  return renderer.take_picture();
}

// Uses the same frame reader as render but paints nothing; an empty result tells screen_text to
// try the graphics screen.
std::optional<TextScreen> read_display_text(const DisplayHardware& hardware) {
  const std::optional<TextFrame> frame = read_text_frame(hardware);
  if (!frame) return std::nullopt;
  return text_screen_of(*frame);
}

}  // namespace pcscreen::frontend
