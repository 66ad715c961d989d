// SPDX-License-Identifier: MIT
#include "input/mouse.hpp"

#include "input/keyboard.hpp"
#include "input/mouse_shape.hpp"

namespace pcscreen::input {

namespace {

constexpr std::uint16_t kUnitsPerCell = 8;

}  // namespace

namespace detail {

void hide_mouse_cursor(driver::DriverState& state) {
  state.pc.mouse.hide_cursor();
  state.input.mouse.hidden = true;
}

void show_mouse_cursor(driver::DriverState& state) {
  state.pc.mouse.show_cursor();
  state.input.mouse.hidden = false;
}

}  // namespace detail

void mouse_start(driver::DriverState& state) {
  mouse_start(state, state.info.address(), state.life.video_buffer);
}

void mouse_start(driver::DriverState& state, FarPtr info, FarPtr buffer) {
  MouseModuleState& mouse = state.input.mouse;
  mouse.kept_info = info;
  mouse.kept_buffer = buffer;
  mouse.col = 0;
  mouse.row = 0;
  const platform::Regs answer = state.pc.mouse.reset();
  mouse.present = answer.ax != 0 ? 1 : 0;
  if (mouse.present == 0) return;
  mouse.button_count = answer.bx;
  // The reset leaves the mouse driver's cursor hidden; it stays so until the mouse moves.
  mouse.locked = true;
  mouse.hidden = true;
  mouse_set_default_shape(state);
}

void mouse_shutdown(driver::DriverState& state) {
  MouseModuleState& mouse = state.input.mouse;
  if (mouse.present == 0) return;
  mouse_hide(state);
  // A second reset hides the cursor and puts the default shape back; the flags stay hidden and
  // locked, so no call reaches the mouse driver until the next start.
  mouse_start(state, mouse.kept_info, mouse.kept_buffer);
  mouse.present = 0;
}

void mouse_hide_and_lock(driver::DriverState& state) {
  mouse_hide(state);
  state.input.mouse.locked = true;
}

void mouse_read_state(driver::DriverState& state) {
  MouseModuleState& mouse = state.input.mouse;
  const platform::Regs answer = state.pc.mouse.read_state();
  mouse.buttons = answer.bx;
  mouse.col = static_cast<std::uint16_t>(answer.cx / kUnitsPerCell);
  mouse.row = static_cast<std::uint16_t>(answer.dx / kUnitsPerCell);
}

void mouse_set_position(driver::DriverState& state, std::uint16_t col, std::uint16_t row) {
  state.pc.mouse.set_position(static_cast<std::uint16_t>(col * kUnitsPerCell),
                              static_cast<std::uint16_t>(row * kUnitsPerCell));
}

std::uint16_t mouse_wait(driver::DriverState& state) {
  MouseModuleState& mouse = state.input.mouse;
  if (mouse.present == 0) return 0;
  for (;;) {
    mouse_show(state);
    if (bios_key_ready(state)) return 0;  // a waiting key wins
    const std::uint16_t previous_buttons = mouse.buttons;
    const std::uint16_t previous_col = mouse.col;
    const std::uint16_t previous_row = mouse.row;
    mouse_read_state(state);
    if (mouse.locked && (mouse.col != previous_col || mouse.row != previous_row)) {
      mouse.locked = false;
      mouse_show(state);
    }
    // Buttons down now that were up at the previous reading, whoever made it.
    const auto pressed =
        static_cast<std::uint16_t>((previous_buttons ^ mouse.buttons) & mouse.buttons);
    if (pressed == 0) continue;
    mouse.click_button = static_cast<std::uint16_t>(pressed & (~pressed + 1));  // lowest bit
    mouse.click_col = mouse.col;
    mouse.click_row = mouse.row;
    return kMouseClick;
  }
}

}  // namespace pcscreen::input
