// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "state/driver_state.hpp"

namespace pcscreen::sound {

// The palette table: the sixteen attribute colours' palette registers, then the border's
// (overscan) register. Each entry is the number of the DAC register that colour shows.
inline constexpr std::uint16_t kPaletteEntries = 17;
inline constexpr std::uint16_t kBorderIndex = 16;

// The colour indexes the host may name; any other index names no colour.
constexpr bool is_colour_index(std::uint16_t index) {
  return index < kPaletteEntries;
}

// A DAC intensity (0 to 63) as the host's 16-bit component: the intensity in bits 10 to 15,
// so 63 is FC00h and bits 0 to 9 are 0.
constexpr std::uint16_t component_of(std::uint8_t intensity) {
  return static_cast<std::uint16_t>(intensity << 10);
}
// The host's component as a DAC intensity: bits 0 to 9 are dropped.
constexpr std::uint8_t intensity_of(std::uint16_t component) {
  return static_cast<std::uint8_t>(component >> 10);
}

// Copies the palette registers and the overscan register into the palette table (video BIOS
// 1009h) and marks the table loaded.
void read_palette(driver::DriverState& state);

// The DAC register that colour `index` (0 to 16) uses, from the palette table; the first call
// in the driver's life reads the palette registers.
std::uint16_t dac_register_of(driver::DriverState& state, std::uint16_t index);

}  // namespace pcscreen::sound
