// SPDX-License-Identifier: MIT
#pragma once

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::graphics {

// The timer-tick interrupt 1Ch: while graphics mode is active the blink handler toggles the
// software cursor every 3 ticks and then chains to the handler it found.
inline constexpr unsigned char kTickVector = 0x1C;
inline constexpr unsigned short kTicksPerToggle = 3;

// Installs the blink handler unless it is installed already (the first saved vector is never
// overwritten). The cursor is off afterwards.
void hook_blink_timer(driver::DriverState& state);

// Puts the saved vector back, if the handler is installed. The cursor is not erased: the mode
// set that follows clears the screen.
void unhook_blink_timer(driver::DriverState& state);

}  // namespace pcscreen::graphics
