// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend {

// Eight pixels of RGB are 24 bytes, three 64-bit words. A row of eight dots (bit 7 the leftmost)
// becomes a mask over those bytes, all ones where a dot is set, so that painting it is a choice
// between two colours word by word, with no test per dot.
struct DotMask {
  std::array<std::uint64_t, 3> word{};
};

inline constexpr std::array<DotMask, 256> kDotMasks = [] {
  std::array<DotMask, 256> masks{};
  for (unsigned dots = 0; dots < 256; ++dots) {
    for (unsigned dot = 0; dot < 8; ++dot) {
      if (((dots >> (7 - dot)) & 1u) == 0) continue;
      for (unsigned byte = 3 * dot; byte < 3 * dot + 3; ++byte)
        masks[dots].word[byte / 8] |= std::uint64_t{0xFF} << (8 * (byte % 8));
    }
  }
  return masks;
}();

// One colour over eight pixels, as the three words a mask applies to.
struct ColourRun {
  std::array<std::uint64_t, 3> word{};
};

inline ColourRun colour_run(Rgb colour) {
  std::uint8_t bytes[24];
  for (int i = 0; i < 24; i += 3) {
    bytes[i] = colour.r;
    bytes[i + 1] = colour.g;
    bytes[i + 2] = colour.b;
  }
  ColourRun run;
  std::memcpy(run.word.data(), bytes, sizeof bytes);
  return run;
}

inline ColourRun difference_run(const ColourRun& a, const ColourRun& b) {
  ColourRun run;
  for (int k = 0; k < 3; ++k)
    run.word[static_cast<std::size_t>(k)] =
        a.word[static_cast<std::size_t>(k)] ^ b.word[static_cast<std::size_t>(k)];
  return run;
}

// Eight dots at `out`: the background, with the foreground where the dots are set (the
// difference is foreground ^ background).
inline void put_dots(std::uint8_t* out, std::uint8_t dots, const ColourRun& background,
                     const ColourRun& difference) {
  const DotMask& mask = kDotMasks[dots];
  for (std::size_t k = 0; k < 3; ++k) {
    const std::uint64_t word = background.word[k] ^ (difference.word[k] & mask.word[k]);
    std::memcpy(out + 8 * k, &word, sizeof word);
  }
}

}  // namespace pcscreen::frontend
