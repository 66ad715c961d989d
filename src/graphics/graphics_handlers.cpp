// SPDX-License-Identifier: MIT
#include "graphics/graphics_handlers.hpp"

#include "graphics/graphics_mode.hpp"
#include "graphics/pixel_operations.hpp"
#include "screen/presentation.hpp"

namespace pcscreen::graphics {

void fn_xor_band(driver::DriverState& state, driver::ArgCursor& args) {
  const std::uint16_t x = args.word();
  const std::uint16_t y = args.word();
  const std::uint16_t width = args.word();
  const std::uint16_t height = args.word();
  // The band is a graphics-screen operation: a text display has no pixels to invert.
  if (screen::graphics_active(state)) xor_band(state, x, y, width, height);
}

// The display changes only where leaving is allowed; status stays 0 either way.
void fn_leave_graphics(driver::DriverState& state, driver::ArgCursor&) {
  static_cast<void>(leave_graphics_if_possible(state));
}

}  // namespace pcscreen::graphics
