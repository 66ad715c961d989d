// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/render/frames/display_hardware.hpp"

namespace pcscreen::frontend {

// One font a program may draw text with: 256 glyphs of `height` lines, bit 7 the leftmost dot.
struct GlyphFont {
  int height = 0;
  bool loaded_by_program = false;  // the font interrupt 43h names, where it is no ROM font
  std::vector<std::uint8_t> glyphs;
  friend bool operator==(const GlyphFont&, const GlyphFont&) = default;
};

// The fonts text on a graphics screen may be drawn in: the font that interrupt 43h names (with
// the height the BIOS data records), when it differs from the ROM's, first; then the ROM's
// 8 x 16, 8 x 14 and 8 x 8 fonts. Only fonts of 1 to 16 lines are read.
std::vector<GlyphFont> glyph_fonts_of(const DisplayHardware& hardware);

}  // namespace pcscreen::frontend
