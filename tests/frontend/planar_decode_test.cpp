// SPDX-License-Identifier: MIT
#include "frontend/render/paint/planar_decode.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace pcscreen::frontend {
namespace {

// Sixteen colours that differ in every component, so that a mixed-up component shows.
std::array<Rgb, 16> distinct_colours() {
  std::array<Rgb, 16> colours{};
  for (unsigned i = 0; i < 16; ++i) {
    colours[i] = {static_cast<std::uint8_t>(i * 16 + 1), static_cast<std::uint8_t>(255 - i * 7),
                  static_cast<std::uint8_t>(i * 3 + 100)};
  }
  return colours;
}

// The picture of the words as the planes define it, pixel by pixel.
std::vector<std::uint8_t> reference(const std::vector<std::uint32_t>& words,
                                    const std::array<Rgb, 16>& colours) {
  std::vector<std::uint8_t> out;
  for (const std::uint32_t packed : words) {
    for (int pixel = 0; pixel < 8; ++pixel) {
      unsigned number = 0;
      for (unsigned plane = 0; plane < 4; ++plane)
        number |= ((packed >> (8 * plane + 7 - static_cast<unsigned>(pixel))) & 1u) << plane;
      out.push_back(colours[number].r);
      out.push_back(colours[number].g);
      out.push_back(colours[number].b);
    }
  }
  return out;
}

std::vector<std::uint8_t> decoded(PlanarRowDecoder decode, const std::vector<std::uint32_t>& words,
                                  const PlanarColours& colours) {
  // One guard byte past the row: a decoder must not write beyond its pixels.
  std::vector<std::uint8_t> out(words.size() * 24 + 1, 0xEE);
  decode(words.data(), static_cast<int>(words.size()), colours, out.data());
  EXPECT_EQ(out.back(), 0xEE) << "wrote past the row";
  out.pop_back();
  return out;
}

class PlanarDecode : public testing::TestWithParam<int> {};

TEST_P(PlanarDecode, EveryPathAgreesWithThePlanes) {
  const int count = GetParam();
  std::mt19937 random(static_cast<unsigned>(count));
  std::vector<std::uint32_t> words(static_cast<std::size_t>(count));
  for (std::uint32_t& word : words)
    word = static_cast<std::uint32_t>(random());
  if (!words.empty()) words.front() = 0x80402010u;  // one pixel in each plane, different pixels
  const std::array<Rgb, 16> rgb = distinct_colours();
  const PlanarColours colours(rgb);
  const std::vector<std::uint8_t> expected = reference(words, rgb);

  EXPECT_EQ(decoded(decode_planar_row_portable, words, colours), expected);
  // Every path this processor runs, whichever PCSCREEN_SIMD chose for the run.
  for (const simd::Path path : simd::kAllPaths) {
    if (path > simd::best_path_of_processor()) break;
    const PlanarDecoderChoice choice = planar_row_decoder_for(path);
    EXPECT_LE(choice.path, path);
    EXPECT_EQ(decoded(choice.decode, words, colours), expected) << simd::path_name(path);
  }
  EXPECT_EQ(decoded(planar_row_decoder().decode, words, colours), expected);
}

// Counts that leave one to three words after the pairs or fours the vector decoders take; 80 is
// a 640-pixel line.
INSTANTIATE_TEST_SUITE_P(Counts, PlanarDecode, testing::Values(1, 2, 3, 4, 5, 7, 8, 80, 81, 83));

}  // namespace
}  // namespace pcscreen::frontend
