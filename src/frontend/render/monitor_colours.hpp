// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend {

// The monochrome monitor of the MDA, the Hercules card and the EGA's mono display: a green
// phosphor. Attribute intensity lights it brighter.
inline constexpr Rgb kPhosphorNormal{0x00, 0xAA, 0x00};
inline constexpr Rgb kPhosphorIntense{0x55, 0xFF, 0x55};
inline constexpr Rgb kPhosphorOff{0x00, 0x00, 0x00};

// The sixteen colours of a CGA-class (RGBI) monitor: the colour bits give AAh, intensity adds
// 55h, and the monitor turns dark yellow (colour 6) into brown.
std::array<Rgb, 16> rgbi_colours();
Rgb rgbi_colour(std::uint8_t index);

// An EGA palette value (6 bits) as each kind of monitor shows it:
// - the enhanced colour display reads rgbRGB (secondary bits 55h, primary AAh);
// - a 200-line colour monitor reads bits 0-2 as blue, green, red and bit 4 as intensity;
// - the monochrome display reads bit 3 as video and bit 4 as intensity (which alone stays
//   dark).
Rgb ega_colour_display(std::uint8_t palette_value);
Rgb ega_cga_monitor(std::uint8_t palette_value);
Rgb ega_mono_display(std::uint8_t palette_value);

// A 6-bit DAC component widened to 8 bits so that 63 gives 255.
constexpr std::uint8_t widen_dac(std::uint8_t component) {
  return static_cast<std::uint8_t>(((component & 0x3Fu) << 2) | ((component & 0x3Fu) >> 4));
}

}  // namespace pcscreen::frontend
