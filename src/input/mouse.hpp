// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "input/mouse_hooks.hpp"
#include "pcscreen/far_ptr.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::input {

// The key code of a click, as a key wait returns it.
inline constexpr std::uint16_t kMouseClick = 0x1000;

// Resets the mouse driver and, when it answers, leaves its cursor hidden until the mouse moves,
// with the default shape of the active presentation.
void mouse_start(driver::DriverState& state, FarPtr info, FarPtr buffer);
// mouse_hide, then keeps the cursor hidden until the mouse is moved during a key wait.
void mouse_hide_and_lock(driver::DriverState& state);
// Reads buttons and position (in units of 8) from the mouse driver.
void mouse_read_state(driver::DriverState& state);
// Places the mouse at (col x 8, row x 8); the last reading keeps its position.
void mouse_set_position(driver::DriverState& state, std::uint16_t col, std::uint16_t row);
// Polls until a key waits (0) or a button is newly pressed (kMouseClick, the click kept).
// Shows the cursor once the mouse has moved. Returns 0 at once without a mouse.
std::uint16_t mouse_wait(driver::DriverState& state);

}  // namespace pcscreen::input
