// SPDX-License-Identifier: MIT
#pragma once

#include "state/handler.hpp"

namespace pcscreen::input {

// Keyboard and mouse.
void fn_get_key(driver::DriverState& state, driver::ArgCursor& args);
void fn_key_ready(driver::DriverState& state, driver::ArgCursor& args);
void fn_flush_keys(driver::DriverState& state, driver::ArgCursor& args);
// Without a mouse, this and the three functions below set the status to -1 and leave the argument
// cursor where it was.
void fn_mouse_state(driver::DriverState& state, driver::ArgCursor& args);
void fn_mouse_click(driver::DriverState& state, driver::ArgCursor& args);
// Column and row are taken in that order, only with a mouse present.
void fn_mouse_move(driver::DriverState& state, driver::ArgCursor& args);
void fn_mouse_shape(driver::DriverState& state, driver::ArgCursor& args);

}  // namespace pcscreen::input
