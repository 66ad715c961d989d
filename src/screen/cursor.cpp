// SPDX-License-Identifier: MIT
#include "screen/cursor.hpp"

#include "state/driver_state.hpp"

namespace pcscreen::screen {

// The graphics presentation has a software cursor of its own, blinked by the timer tick, which
// it names in the presentation; the text presentation uses the BIOS cursor of page 0.

void set_cursor(driver::DriverState& state, std::uint16_t col, std::uint16_t row) {
  const Presentation& presentation = state.screen.presentation;
  if (presentation.move_cursor != nullptr) {
    presentation.move_cursor(state, col, row);
    return;
  }
  state.pc.video.set_cursor_position(static_cast<std::uint8_t>(row),
                                     static_cast<std::uint8_t>(col));
}

void hide_cursor(driver::DriverState& state) {
  const Presentation& presentation = state.screen.presentation;
  if (presentation.hide_cursor != nullptr) {
    presentation.hide_cursor(state);
    return;
  }
  state.pc.video.set_cursor_position(static_cast<std::uint8_t>(state.info.rows()), 0);
}

}  // namespace pcscreen::screen
