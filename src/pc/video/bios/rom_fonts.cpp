// SPDX-License-Identifier: MIT
#include "pc/video/bios/rom_fonts.hpp"

namespace pcscreen::pc {

// Picks the built-in font table for a cell height, returning a view of it rather than a copy.
std::span<const std::uint8_t> rom_font(int height) {
  switch (height) {
    case 8:
      return rom_font_data::kFont8x8;
    case 14:
      return rom_font_data::kFont8x14;
    case 16:
      return rom_font_data::kFont8x16;
    default:
      return {};
  }
}

}  // namespace pcscreen::pc
