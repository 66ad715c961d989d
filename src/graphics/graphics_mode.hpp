// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::graphics {

// Mode 12h with the blink handler installed; the video mode found is kept for the way back.
// The software cursor is off until the next move.
void enter_graphics_mode(driver::DriverState& state);

// The blink handler removed, the mode found at entry set again and its ROM font reloaded.
void leave_graphics_mode(driver::DriverState& state);

// True when the tables a graphics screen needs have been built by a probe.
bool graphics_possible(const driver::DriverState& state);

// For a window that needs pixels: 1 when graphics is (or now becomes) the presentation, 0 on a
// display without graphics. Entering only marks the whole screen for the next refresh.
std::uint16_t enter_graphics_if_possible(driver::DriverState& state);

// For FN_LEAVE_GRAPHICS and the close of the last graphics window: back to the text
// presentation, redrawn at once, unless graphics must stay (graphics kind 5, or graphics
// entered at start-up). 0 when graphics stays, 1 otherwise.
std::uint16_t leave_graphics_if_possible(driver::DriverState& state);

}  // namespace pcscreen::graphics
