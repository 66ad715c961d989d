// SPDX-License-Identifier: MIT
#pragma once

#include "state/handler.hpp"

namespace pcscreen::windows {

// Popup windows and images.
void fn_measure_window(driver::DriverState& state, driver::ArgCursor& args);
// Works from the plan of the last fn_measure_window, so that call comes first.
void fn_open_window(driver::DriverState& state, driver::ArgCursor& args);
// The same call shows a window and, made again, takes it off.
void fn_swap_window(driver::DriverState& state, driver::ArgCursor& args);
void fn_close_window(driver::DriverState& state, driver::ArgCursor& args);
void fn_draw_image(driver::DriverState& state, driver::ArgCursor& args);
// Reading leaves the flag as it is.
void fn_image_lost(driver::DriverState& state, driver::ArgCursor& args);

}  // namespace pcscreen::windows
