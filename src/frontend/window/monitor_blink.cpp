// SPDX-License-Identifier: MIT
#include "frontend/window/monitor_blink.hpp"

#include <algorithm>

namespace pcscreen::frontend::window {

namespace {

// Works out the blinking characters and the cursor as coloured rectangles over a text picture
// drawn without them. blink_phase turns timer ticks into a phase and text_overlay turns that phase
// into fills. A caller takes overlay_lines to know which scan lines to redraw, and paint_overlay
// to put the fills on those lines.
bool cursor_covers(const TextCursor& cursor, int line) {
  if (cursor.first_line <= cursor.last_line) {
    return line >= cursor.first_line && line <= cursor.last_line;
  }
  return cursor.wraps && (line >= cursor.first_line || line <= cursor.last_line);
}

Rgb cursor_colour(const TextFrame& frame, const TextScreen& screen) {
  const TextCursor& cursor = frame.cursor;
  if (frame.style == AttributeStyle::kColour)
    return screen.at(cursor.column, cursor.row).foreground;
  // The monochrome cursor shows at the cell's intensity even where the character is hidden.
  const std::size_t index =
      static_cast<std::size_t>(cursor.row) * static_cast<std::size_t>(frame.columns) +
      static_cast<std::size_t>(cursor.column);
  // A cell beyond the end of the list counts as 0720h, whose intensity bit is clear, so the cursor
  // takes the normal shade.
  const std::uint16_t cell = index < frame.cells.size() ? frame.cells[index] : 0x0720;
  return (cell & 0x0800) != 0 ? frame.mono_intense : frame.mono_normal;
}

}  // namespace

BlinkPhase blink_phase(std::uint32_t ticks) {
  // At tick 6, 6 / 8 = 0 is even and characters show, while 6 / 4 = 1 is odd and the cursor is
  // off.
  return BlinkPhase{(ticks / kCharacterPhaseTicks) % 2 == 0, (ticks / kCursorPhaseTicks) % 2 == 0};
}

Overlay text_overlay(const TextFrame& frame, const TextScreen& screen, BlinkPhase phase) {
  Overlay overlay;
  const int cell_width = frame.cell_width * frame.dot_width;
  const int row_height = frame.cell_height * frame.line_repeat;
  const int bottom = std::min(frame.display_height, frame.height);
  const int rows = std::min(frame.rows, screen.rows());
  const int columns = std::min(frame.columns, screen.columns());
  if (cell_width <= 0 || row_height <= 0) return overlay;
  if (!phase.characters_shown) {
    for (int row = 0; row < rows && row * row_height < bottom; ++row) {
      const int y = row * row_height;
      for (int column = 0; column < columns; ++column) {
        const ScreenCell& cell = screen.at(column, row);
        const int x = column * cell_width;
        // A blinking space gets a fill too; it costs a rectangle but changes no pixel's meaning.
        if (!cell.blink || x >= frame.width) continue;
        overlay.push_back(Fill{x, y, std::min(cell_width, frame.width - x),
                               std::min(row_height, bottom - y), cell.background});
      }
    }
  }
  const TextCursor& cursor = frame.cursor;
  if (phase.cursor_shown && cursor.visible && cursor.column >= 0 && cursor.column < columns &&
      cursor.row >= 0 && cursor.row < rows) {
    const Rgb colour = cursor_colour(frame, screen);
    const int x = cursor.column * cell_width;
    for (int line = 0; line < frame.cell_height; ++line) {
      const int y = cursor.row * row_height + line * frame.line_repeat;
      if (y >= bottom || x >= frame.width) break;
      if (!cursor_covers(cursor, line)) continue;
      // Added after the character fills, so the cursor is painted on top of a hidden character.
      overlay.push_back(Fill{x, y, std::min(cell_width, frame.width - x),
                             std::min(frame.line_repeat, bottom - y), colour});
    }
  }
  return overlay;
}

LineBand overlay_lines(const Overlay& overlay) {
  if (overlay.empty()) return {};
  int first = overlay.front().y;
  int end = first;
  for (const Fill& fill : overlay) {
    first = std::min(first, fill.y);
    end = std::max(end, fill.y + fill.height);
  }
  return LineBand{first, end - first};
}

void paint_overlay(const Overlay& overlay, LineBand band, RgbImage& image) {
  const int band_end = band.first + band.count;
  for (const Fill& fill : overlay) {
    // The band limits the painting because the caller may have refreshed only those lines of the
    // image.
    const int top = std::max({fill.y, band.first, 0});
    const int end = std::min({fill.y + fill.height, band_end, image.height()});
    const int left = std::max(fill.x, 0);
    const int right = std::min(fill.x + fill.width, image.width());
    if (top >= end || left >= right) continue;
    image.fill_rect(left, top, right - left, end - top, fill.colour);
  }
}

}  // namespace pcscreen::frontend::window
