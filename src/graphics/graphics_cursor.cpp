// SPDX-License-Identifier: MIT
#include "graphics/graphics_cursor.hpp"

#include "graphics/vga_registers.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::graphics {

void graphics_cursor_toggle(driver::DriverState& state) {
  const GraphicsTables& tables = state.graphics.tables;
  SoftwareCursor& cursor = state.graphics.cursor;
  platform::DisplayPorts& ports = state.pc.ports;
  platform::Door& door = state.pc.door;
  ports.write_graphics_controller(kFunctionSelect, kFunctionXor);
  ports.write_graphics_controller(kColourDontCare, 0x00);
  // Switches between 0 and FFFFh, so non-zero means shown.
  cursor.shown = static_cast<std::uint16_t>(~cursor.shown);
  // The read loads the latches; writing FFh with XOR inverts every plane of the byte.
  for (std::uint16_t j = 0; j < tables.cell_lines; ++j) {
    const std::uint16_t line = static_cast<std::uint16_t>(cursor.line + j);
    if (line >= kScreenLines) break;
    const FarPtr at = video_byte(std::uint32_t{tables.line_offset[line]} + cursor.col);
    static_cast<void>(door.read8(at));
    door.write8(at, 0xFF);
  }
  ports.write_graphics_controller(kFunctionSelect, kFunctionReplace);
  ports.write_graphics_controller(kColourDontCare, kCareAllPlanes);
}

void graphics_cursor_hide(driver::DriverState& state) {
  SoftwareCursor& cursor = state.graphics.cursor;
  cursor.blink_disabled = 1;  // first: the blink handler stays out from here on
  if (cursor.shown != 0) graphics_cursor_toggle(state);
}

void graphics_cursor_move(driver::DriverState& state, std::uint16_t col, std::uint16_t row) {
  graphics_cursor_hide(state);
  const GraphicsTables& tables = state.graphics.tables;
  if (row >= tables.row_starts || col >= kBytesPerLine) return;
  SoftwareCursor& cursor = state.graphics.cursor;
  cursor.line = tables.row_line[row];
  cursor.col = col;
  // The next tick counts this down to 0 and toggles, so the cursor appears without a full blink
  // delay.
  cursor.blink_countdown = 1;
  cursor.blink_disabled = 0;  // last: the handler may toggle the new place from now on
}

// The old value is saved before hiding sets it to 1, so guards can nest.
CursorOutOfTheWay::CursorOutOfTheWay(driver::DriverState& state)
    : state_(state), saved_blink_disabled_(state.graphics.cursor.blink_disabled) {
  graphics_cursor_hide(state_);
}

CursorOutOfTheWay::~CursorOutOfTheWay() {
  state_.graphics.cursor.blink_disabled = saved_blink_disabled_;
}

}  // namespace pcscreen::graphics
