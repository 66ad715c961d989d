#include "screen/cursor.hpp"

#include "driver/driver_state.hpp"
#include "screen/presentation.hpp"

namespace pcscreen::screen {

// The graphics presentation has a software cursor of its own; graphics mode plugs its cursor
// routines in here (move for set_cursor, hide for hide_cursor) when it is built. Until then the
// text presentation is the only one a start-up selects.

void set_cursor(driver::DriverState& state, std::uint16_t col, std::uint16_t row) {
  if (graphics_active(state)) return;
  state.pc.video.set_cursor_position(static_cast<std::uint8_t>(row),
                                     static_cast<std::uint8_t>(col));
}

void hide_cursor(driver::DriverState& state) {
  if (graphics_active(state)) return;
  state.pc.video.set_cursor_position(static_cast<std::uint8_t>(state.info.rows()), 0);
}

}  // namespace pcscreen::screen
