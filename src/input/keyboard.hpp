// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "input/key_codes.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::input {

// Whether a key waits in the BIOS buffer (interrupt 16h, 01h); the key stays there.
bool bios_key_ready(driver::DriverState& state);
// Waits for a key and takes it from the BIOS buffer (interrupt 16h, 00h): scan code high,
// character low.
std::uint16_t bios_read_key(driver::DriverState& state);

// The next key, or a mouse click while a mouse is in use; waits until there is one. The mouse
// cursor is hidden from the key on until the mouse moves.
KeyCode get_key(driver::DriverState& state);
// The most keys a BIOS buffer can hold: 64 KiB of two-byte words in the BIOS's data segment.
inline constexpr std::uint32_t kMostBufferedKeys = 0x8000;

// Takes every waiting key from the BIOS buffer, reading at most kMostBufferedKeys.
void flush_keys(driver::DriverState& state);

}  // namespace pcscreen::input
