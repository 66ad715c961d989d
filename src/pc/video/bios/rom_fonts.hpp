// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pcscreen::pc {

// 256 glyphs in code page 437 order, `height` bytes each, bit 7 the leftmost pixel.
// height is 8, 14 or 16; any other height gives an empty span.
std::span<const std::uint8_t> rom_font(int height);

// The tables behind rom_font(), generated into rom_font_data.cpp by tools/fontgen/fontgen.py.
// Declared here so the generated definitions are checked against these sizes; read them through
// rom_font().
namespace rom_font_data {
inline constexpr std::size_t kGlyphCount = 256;
extern const std::array<std::uint8_t, kGlyphCount * 8> kFont8x8;
extern const std::array<std::uint8_t, kGlyphCount * 14> kFont8x14;
extern const std::array<std::uint8_t, kGlyphCount * 16> kFont8x16;
}  // namespace rom_font_data

}  // namespace pcscreen::pc
