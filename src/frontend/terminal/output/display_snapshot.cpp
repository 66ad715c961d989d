#include "frontend/terminal/output/display_snapshot.hpp"

#include "frontend/render/cp437.hpp"
#include "frontend/render/display_hardware.hpp"
#include "frontend/render/frame_reader.hpp"
#include "frontend/render/renderer.hpp"
#include "frontend/render/text_painter.hpp"
#include "pc/machine.hpp"

namespace pcscreen::frontend::terminal {
namespace {

bool ega_class(const DisplayHardware& hardware) {
  return pc::is_ega_class(hardware.traits.family) && hardware.vga != nullptr;
}

}  // namespace

CursorShape cursor_shape_of(const TextCursor& cursor, int cell_height) {
  if (cursor.first_line > cursor.last_line) return CursorShape::kBlock;
  const int covered = cursor.last_line - cursor.first_line + 1;
  return covered * 2 >= cell_height ? CursorShape::kBlock : CursorShape::kUnderline;
}

void DisplayReader::update_styles(const TextFrame& frame) {
  StyleKey key;
  key.colours = frame.colours;
  key.mono_normal = frame.mono_normal;
  key.mono_intense = frame.mono_intense;
  key.blink_enabled = frame.blink_enabled;
  key.monochrome = frame.style == AttributeStyle::kMonochrome;
  key.underline = frame.underline_line >= 0;
  if (key_ && *key_ == key) return;
  key_ = key;
  for (int attribute = 0; attribute < 256; ++attribute) {
    const ScreenCell cell = resolve_cell(frame, static_cast<std::uint16_t>(attribute << 8));
    styles_[static_cast<std::size_t>(attribute)] =
        Style{term_colour(cell.foreground, depth_), term_colour(cell.background, depth_),
              cell.underline, cell.blink};
  }
}

bool DisplayReader::read_text(const pc::Machine& machine, TextSnapshot& out) {
  const DisplayHardware hardware = display_hardware_of(machine);
  const std::optional<TextFrame> frame =
      ega_class(hardware) ? read_ega_vga_text(hardware) : read_6845_text(hardware);
  if (!frame) return false;
  update_styles(*frame);

  if (out.grid.cols != frame->columns || out.grid.rows != frame->rows) {
    out.grid = CellGrid(frame->columns, frame->rows, blank_cell(kDefaultColour));
  }
  const std::size_t count = std::min(out.grid.cells.size(), frame->cells.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint16_t value = frame->cells[i];
    const Style& style = styles_[value >> 8];
    out.grid.cells[i] = make_cell(cp437_to_unicode(static_cast<std::uint8_t>(value & 0xFF)),
                                  style.fg, style.bg, style.underline, style.blink);
  }

  const TextCursor& cursor = frame->cursor;
  // The cursor shows where its scan lines fall inside the cell, or wrap round on a 6845.
  const bool lines_show =
      cursor.first_line <= cursor.last_line ? cursor.first_line < frame->cell_height : cursor.wraps;
  out.cursor.visible = cursor.visible && lines_show;
  out.cursor.row = cursor.row;
  out.cursor.col = cursor.column;
  out.cursor.shape = cursor_shape_of(cursor, frame->cell_height);
  return true;
}

RgbImage DisplayReader::read_picture(const pc::Machine& machine) {
  return render_display(display_hardware_of(machine), RenderOptions{.cursor = false}).image;
}

}  // namespace pcscreen::frontend::terminal
