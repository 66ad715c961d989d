#include "screen/cursor.hpp"

#include "graphics/graphics_cursor.hpp"
#include "screen/presentation.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::screen {

// The graphics presentation has a software cursor of its own, blinked by the timer tick; the
// text presentation uses the BIOS cursor of page 0.

void set_cursor(driver::DriverState& state, std::uint16_t col, std::uint16_t row) {
  if (graphics_active(state)) {
    graphics::graphics_cursor_move(state, col, row);
    return;
  }
  state.pc.video.set_cursor_position(static_cast<std::uint8_t>(row),
                                     static_cast<std::uint8_t>(col));
}

void hide_cursor(driver::DriverState& state) {
  if (graphics_active(state)) {
    graphics::graphics_cursor_hide(state);
    return;
  }
  state.pc.video.set_cursor_position(static_cast<std::uint8_t>(state.info.rows()), 0);
}

}  // namespace pcscreen::screen
