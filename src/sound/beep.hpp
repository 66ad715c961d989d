// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "state/driver_state.hpp"

namespace pcscreen::sound {

// 1193182 Hz / 1616: about 738 Hz.
inline constexpr std::uint16_t kBeepDivisor = 0x0650;
// The tone and the pause after it, in steps of the busy-wait.
inline constexpr std::uint16_t kToneSteps = 0x7530;   // 30000
inline constexpr std::uint16_t kPauseSteps = 0x0320;  // 800

// Sounds the fixed tone on the speaker through counter 2 of the interval timer, then pauses.
// Interrupts stay as the host left them; the system control port ends as it was found, and
// counter 2 stays programmed with the divisor.
void beep(driver::DriverState& state);

}  // namespace pcscreen::sound
