// SPDX-License-Identifier: MIT
#pragma once

#include "state/driver_state.hpp"

namespace pcscreen::input {

// The points where the rest of the driver meets the mouse module.

namespace detail {
void hide_mouse_cursor(driver::DriverState& state);
void show_mouse_cursor(driver::DriverState& state);
}  // namespace detail

// Before and after the refresh writes to the display: keeps the mouse cursor out of the way.
// They act only on a change, so the mouse driver gets hides and shows strictly in turn. Every
// refresh calls both; without a started mouse the cursor counts as hidden and locked, and each
// costs one test.
inline void mouse_hide(driver::DriverState& state) {
  if (!state.input.mouse.hidden) detail::hide_mouse_cursor(state);
}
inline void mouse_show(driver::DriverState& state) {
  const MouseModuleState& mouse = state.input.mouse;
  if (mouse.hidden && !mouse.locked) detail::show_mouse_cursor(state);
}

// Start-up with option M, with the ScreenInfo record and the video buffer of the start-up.
void mouse_start(driver::DriverState& state);
// First step of every shutdown; does nothing without a mouse.
void mouse_shutdown(driver::DriverState& state);

}  // namespace pcscreen::input
