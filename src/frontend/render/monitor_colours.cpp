// SPDX-License-Identifier: MIT
#include "frontend/render/monitor_colours.hpp"

namespace pcscreen::frontend {

// Turns colour indexes and EGA palette values into the RGB of one kind of monitor, by bit
// arithmetic alone and with no shared state.
Rgb rgbi_colour(std::uint8_t index) {
  const auto level = [index](unsigned bit) {
    return static_cast<std::uint8_t>(((index >> bit) & 1u) * 0xAA + ((index >> 3) & 1u) * 0x55);
  };
  Rgb colour{level(2), level(1), level(0)};
  // Index 6 would otherwise give AAh, AAh, 00h. Index 14 has bit 3 set, so it misses this test and
  // stays bright yellow.
  if ((index & 0x0F) == 6) colour.g = 0x55;  // brown
  return colour;
}

std::array<Rgb, 16> rgbi_colours() {
  std::array<Rgb, 16> colours{};
  for (std::uint8_t i = 0; i < 16; ++i)
    colours[i] = rgbi_colour(i);
  return colours;
}

Rgb ega_colour_display(std::uint8_t palette_value) {
  const auto level = [palette_value](unsigned primary_bit) {
    return static_cast<std::uint8_t>(((palette_value >> primary_bit) & 1u) * 0xAA +
                                     ((palette_value >> (primary_bit + 3)) & 1u) * 0x55);
  };
  return {level(2), level(1), level(0)};
}

Rgb ega_cga_monitor(std::uint8_t palette_value) {
  // Bit 4 moves down to bit 3, the intensity bit of the index, and bits 3 and 5 are dropped: 14h
  // becomes 0Ch, bright red.
  return rgbi_colour(
      static_cast<std::uint8_t>((palette_value & 0x07) | ((palette_value >> 1) & 0x08)));
}

Rgb ega_mono_display(std::uint8_t palette_value) {
  const bool video = (palette_value & 0x08) != 0;
  const bool intensity = (palette_value & 0x10) != 0;
  // Intensity without video stays dark, as attribute 08h does on the MDA.
  if (!video) return kPhosphorOff;
  return intensity ? kPhosphorIntense : kPhosphorNormal;
}

}  // namespace pcscreen::frontend
