// SPDX-License-Identifier: MIT
#pragma once

#include "state/driver_state.hpp"

namespace pcscreen::driver {

// Interrupts 1Bh (BIOS Ctrl-Break) and 23h (DOS Ctrl-C), trapped while the driver is started.
inline constexpr std::uint8_t kBreakVector = 0x1B;
inline constexpr std::uint8_t kCtrlCVector = 0x23;

// Points each of the two vectors that is not hooked yet at the break handler, keeping the
// previous routine. The handler writes 1 into the host's break word, so the key press goes no
// further; it is bound to its code address once, at the first hook, and is reached only
// through the vectors.
void hook_break_vectors(DriverState& state);

// Gives each hooked vector its previous routine back.
void unhook_break_vectors(DriverState& state);

}  // namespace pcscreen::driver
