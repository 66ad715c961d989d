// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "input/key_codes.hpp"

namespace pcscreen::input {

// The key code of one key word from the keyboard BIOS (scan code high, character low).
KeyCode translate_key(std::uint16_t bios_key);

}  // namespace pcscreen::input
