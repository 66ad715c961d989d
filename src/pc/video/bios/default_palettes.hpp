// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

namespace pcscreen::pc {

// One DAC colour register: 6-bit red, green and blue.
struct DacColour {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend constexpr bool operator==(const DacColour&, const DacColour&) = default;
};

using DacTable = std::array<DacColour, 256>;

// The DAC contents the video BIOS loads at a mode set:
// - 16-colour modes (text 0-3, graphics 12h): registers 0-63 hold the 64 EGA colours (bits 0-2
//   blue, green, red at two thirds; bits 3-5 the same at one third), 64-255 the upper part of
//   the 256-colour table;
// - monochrome text (mode 7): registers 0-63 grey by the video (bit 3) and intensity (bit 4)
//   bits, 64-255 as above;
// - the 256-colour table itself: the 16 CGA colours, 16 greys, 216 hues in three intensities and
//   three saturations, 8 black. The MCGA, which has no palette registers, uses it in every mode.
DacTable ega_dac_table();
DacTable mono_dac_table();
DacTable default_dac_table();

// The grey the BIOS gives a colour when it sums to grey scale: 30% red, 59% green and 11% blue,
// rounded to the nearest step.
constexpr std::uint8_t grey_of(DacColour c) {
  return static_cast<std::uint8_t>((30u * c.red + 59u * c.green + 11u * c.blue + 50u) / 100u);
}

}  // namespace pcscreen::pc
