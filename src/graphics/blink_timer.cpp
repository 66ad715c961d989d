// SPDX-License-Identifier: MIT
#include "graphics/blink_timer.hpp"

#include "graphics/graphics_cursor.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::graphics {

namespace {

// Runs at interrupt time, between any two door operations of the host's calls. It leaves the
// cursor alone while the host's side has blinking disabled, which every routine that moves the
// VGA away from its rest state or moves pixels does for its whole run.
void blink_handler(driver::DriverState& state, platform::Regs& regs) {
  GraphicsState& graphics = state.graphics;
  // Reached after the unhook (through a handler that chained to it): graphics mode is over, so
  // there is neither a cursor to blink nor a saved handler to continue in.
  if (graphics.old_tick_vector.segment == 0) return;
  SoftwareCursor& cursor = graphics.cursor;
  if (cursor.blink_disabled == 0) {
    cursor.blink_countdown = static_cast<std::uint16_t>(cursor.blink_countdown - 1);
    if (cursor.blink_countdown == 0) {
      cursor.blink_countdown = kTicksPerToggle;
      graphics_cursor_toggle(state);
    }
  }
  // A chain, not a call: the previous handler ends the interrupt.
  state.pc.door.chain_interrupt(graphics.old_tick_vector, regs);
}

FarPtr blink_handler_address(driver::DriverState& state) {
  FarPtr& address = state.graphics.blink_handler_address;
  if (address.is_null()) {
    address = state.pc.door.bind_interrupt_routine(
        "blink handler", [&state](platform::Regs& regs) { blink_handler(state, regs); });
  }
  return address;
}

}  // namespace

void hook_blink_timer(driver::DriverState& state) {
  GraphicsState& graphics = state.graphics;
  if (graphics.old_tick_vector.segment != 0) return;
  const FarPtr handler = blink_handler_address(state);
  platform::Door& door = state.pc.door;
  door.disable_interrupts();
  graphics.old_tick_vector = state.pc.dos.get_vector(kTickVector);
  state.pc.dos.set_vector(kTickVector, handler);
  graphics.cursor.blink_disabled = 1;
  graphics.cursor.shown = 0;
  door.enable_interrupts();
}

void unhook_blink_timer(driver::DriverState& state) {
  GraphicsState& graphics = state.graphics;
  if (graphics.old_tick_vector.segment == 0) return;
  platform::Door& door = state.pc.door;
  door.disable_interrupts();
  state.pc.dos.set_vector(kTickVector, graphics.old_tick_vector);
  graphics.old_tick_vector.segment = 0;
  door.enable_interrupts();
  graphics.cursor.shown = 0;
}

}  // namespace pcscreen::graphics
