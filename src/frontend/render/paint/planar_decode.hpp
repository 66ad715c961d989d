// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "frontend/render/rgb_image.hpp"
#include "simd/simd_path.hpp"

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

// A decoder and the path it takes.
struct PlanarDecoderChoice {
  PlanarRowDecoder decode;
  simd::Path path;
};

// The fastest decoder within `path`: with SSSE3 byte shuffles 16 pixels at a time, with AVX2
// 32.
PlanarDecoderChoice planar_row_decoder_for(simd::Path path);
// The decoder of the path this run takes.
const PlanarDecoderChoice& planar_row_decoder();

}  // namespace pcscreen::frontend
