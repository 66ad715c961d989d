// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend {

// The sixteen colours of a planar picture, in the forms the row decoders use. Built from the
// colours once, and again only when they change.
struct PlanarColours {
  std::array<Rgb, 16> rgb{};
  // Two neighbouring pixels (the left one's colour number in the low nibble) as their six
  // RGB bytes, in the low bytes of a word.
  std::array<std::uint64_t, 256> pairs{};
  // Each component of the sixteen colours, for a byte shuffle.
  std::array<std::uint8_t, 16> red{}, green{}, blue{};

  PlanarColours() = default;
  explicit PlanarColours(const std::array<Rgb, 16>& colours);
};

// Decodes `words` packed plane words (byte i of a word is plane i, bit 7 of a byte the
// leftmost pixel, plane i bit i of the colour number) into 8 x `words` RGB pixels at `out`.
using PlanarRowDecoder = void (*)(const std::uint32_t* words, int count,
                                  const PlanarColours& colours, std::uint8_t* out);

// Plain C++, for every machine.
void decode_planar_row_portable(const std::uint32_t* words, int count, const PlanarColours& colours,
                                std::uint8_t* out);
// With SSSE3 byte shuffles where the processor has them, or null.
PlanarRowDecoder simd_planar_row_decoder();
// The fastest decoder this processor runs.
PlanarRowDecoder planar_row_decoder();

}  // namespace pcscreen::frontend
