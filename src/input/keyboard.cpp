// SPDX-License-Identifier: MIT
#include "input/keyboard.hpp"

#include "input/key_translation.hpp"
#include "input/mouse.hpp"

namespace pcscreen::input {

bool bios_key_ready(driver::DriverState& state) {
  return state.pc.keyboard.peek_key().has_value();
}

std::uint16_t bios_read_key(driver::DriverState& state) {
  return state.pc.keyboard.read_key();
}

KeyCode get_key(driver::DriverState& state) {
  // A click ends the wait without taking a key or touching the cursor.
  if (const std::uint16_t click = mouse_wait(state); click != 0) return click;
  mouse_hide_and_lock(state);
  return translate_key(bios_read_key(state));
}

void flush_keys(driver::DriverState& state) {
  // No buffer in the BIOS's data segment holds more keys than this. A buffer whose pointers the
  // host overwrote (a head that can never reach the tail) always has a key ready: the flush
  // stops after as many reads as the largest buffer would take.
  for (std::uint32_t reads = 0; reads < kMostBufferedKeys && bios_key_ready(state); ++reads)
    bios_read_key(state);
}

}  // namespace pcscreen::input
