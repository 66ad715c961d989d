#pragma once

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::input {

// The points where the screen driver meets the mouse module. Until the mouse module is built
// no mouse is ever started, so there is no mouse cursor to hide, show or shut down, and these
// do nothing.

// Before and after the refresh writes to the display: keeps the mouse cursor out of the way.
void mouse_hide(driver::DriverState& state);
void mouse_show(driver::DriverState& state);
// Start-up with option M, and every shutdown.
void mouse_start(driver::DriverState& state);
void mouse_shutdown(driver::DriverState& state);

}  // namespace pcscreen::input
