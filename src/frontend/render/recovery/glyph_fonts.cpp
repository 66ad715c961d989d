// SPDX-License-Identifier: MIT
#include "frontend/render/recovery/glyph_fonts.hpp"

#include <algorithm>
#include <span>

#include "pc/video/bios/rom_fonts.hpp"

namespace pcscreen::frontend {
namespace {

// Collects the fonts that text on the screen may be matched against, copied out of emulated memory
// and the ROM images. The vector's far pointer and the height in the BIOS data area together
// locate a font of 256 glyphs. It goes ahead of the ROM fonts, because GlyphIndex keeps the first
// entry for a glyph it meets twice.
constexpr std::uint32_t kFontVector = 0x43 * 4;
constexpr std::uint32_t kCharHeight = 0x485;  // BIOS data: lines of the loaded font
constexpr int kTallestFont = 16;

GlyphFont rom(int height) {
  const std::span<const std::uint8_t> bytes = pc::rom_font(height);
  return GlyphFont{height, false, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

}  // namespace

std::vector<GlyphFont> glyph_fonts_of(const DisplayHardware& hardware) {
  std::vector<GlyphFont> fonts;
  const std::span<const std::uint8_t> vector = hardware.memory.const_span(kFontVector, 4);
  const std::span<const std::uint8_t> height_word = hardware.memory.const_span(kCharHeight, 2);
  const std::vector<GlyphFont> roms = {rom(16), rom(14), rom(8)};
  if (vector.size() == 4 && height_word.size() == 2) {
    const int height = height_word[0] | (height_word[1] << 8);
    const std::uint32_t offset = vector[0] | (vector[1] << 8);
    const std::uint32_t segment = vector[2] | (vector[3] << 8);
    if (height >= 1 && height <= kTallestFont) {
      const std::size_t size = std::size_t{256} * static_cast<std::size_t>(height);
      // Real-mode addressing: C000:1234 is read from 0xC1234.
      const std::span<const std::uint8_t> bytes =
          hardware.memory.const_span(segment * 16 + offset, size);
      // A span of any other length is dropped, since a GlyphFont must hold all 256 glyphs.
      if (bytes.size() == size) {
        GlyphFont named{height, true, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
        // Only the glyph bytes are compared; the whole structs would always differ in
        // loaded_by_program.
        const bool is_rom = std::any_of(roms.begin(), roms.end(), [&](const GlyphFont& font) {
          return font.glyphs == named.glyphs;
        });
        if (!is_rom) fonts.push_back(std::move(named));
      }
    }
  }
  fonts.insert(fonts.end(), roms.begin(), roms.end());
  return fonts;
}

}  // namespace pcscreen::frontend
