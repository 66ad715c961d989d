// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/graphics/block_symbols.hpp"

#include <array>
#include <limits>

namespace pcscreen::frontend::terminal {
namespace {

// Picks, for one cell of dots, the block character and two colours with the least squared colour
// error. The dot overload of choose_block sorts each dot into a region of a RegionSums and hands
// that to the other overload, which averages the regions, scores the candidate patterns and gets
// the winner's character from block_symbol. A pattern is a bit mask over the regions, and this
// table is indexed by it directly: entry 6 has bits 1 and 2 set, upper right and lower left, so it
// holds U+259E.
constexpr std::array<char32_t, 16> kQuadrants = {
    U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

struct Mean {
  std::array<double, 3> rgb{};
  double count = 0;
};

// The cast truncates, so adding 0.5 first rounds to the nearest value; a mean of 8-bit values is
// at most 255, and 255.5 still truncates to 255.
Rgb rounded(const std::array<double, 3>& rgb) {
  return Rgb{static_cast<std::uint8_t>(rgb[0] + 0.5), static_cast<std::uint8_t>(rgb[1] + 0.5),
             static_cast<std::uint8_t>(rgb[2] + 0.5)};
}

}  // namespace

char32_t block_symbol(BlockSymbols symbols, unsigned pattern) {
  switch (symbols) {
    case BlockSymbols::kHalves:
      return pattern == 0 ? U' ' : pattern == 1 ? U'\u2580' : pattern == 2 ? U'\u2584' : U'\u2588';
    case BlockSymbols::kQuadrants:
      return kQuadrants[pattern & 15u];
    case BlockSymbols::kSextants:
      pattern &= 63u;
      if (pattern == 0) return U' ';
      if (pattern == 63) return U'\u2588';
      if (pattern == 21) return U'\u258C';  // the left column: the left half block
      if (pattern == 42) return U'\u2590';
      // The sextant characters run on from U+1FB00 for pattern 1 but leave out 21 and 42, which
      // are the half blocks above, so each one passed moves the rest down by one: pattern 22 is
      // U+1FB14 and 62 is U+1FB3B.
      return static_cast<char32_t>(0x1FB00 + pattern - 1 - (pattern > 21 ? 1 : 0) -
                                   (pattern > 42 ? 1 : 0));
  }
  return U' ';
}

BlockCell choose_block(const Rgb* dots, int width, int height, BlockSymbols symbols) {
  const int across = regions_across(symbols);
  const int down = regions_down(symbols);
  RegionSums sums;
  for (int y = 0; y < height; ++y) {
    // As y stays below height, r stays below down. Uneven heights share out the rest: 8 rows over
    // 3 regions give rows 0-2, 3-5 and 6-7.
    const int r = y * down / height;
    for (int x = 0; x < width; ++x) {
      const Rgb dot = dots[y * width + x];
      const std::uint8_t rgb[3] = {dot.r, dot.g, dot.b};
      sums.add(r * across + x * across / width, rgb);
    }
  }
  return choose_block(sums, symbols);
}

BlockCell choose_block(const RegionSums& sums, BlockSymbols symbols) {
  const int regions = regions_across(symbols) * regions_down(symbols);
  std::array<Mean, 6> mean{};
  for (int k = 0; k < regions; ++k) {
    const auto from = static_cast<std::size_t>(k);
    Mean& m = mean[from];
    m.count = sums.count[from];
    for (std::size_t c = 0; c < 3; ++c)
      m.rgb[c] = sums.count[from] == 0 ? 0.0 : double(sums.rgb[from][c]) / sums.count[from];
  }

  double best_error = std::numeric_limits<double>::max();
  BlockCell best;
  // A pattern and its complement are one picture with the colours swapped: region 0 is always
  // background, so each picture is tried once, the space (pattern 0) among them.
  const unsigned patterns = 1u << regions;
  // For the halves this leaves patterns 0 and 2, the space and the lower half block.
  for (unsigned pattern = 0; pattern < patterns; pattern += 2) {
    std::array<Mean, 2> side{};  // [0] background, [1] foreground
    for (int k = 0; k < regions; ++k) {
      Mean& into = side[(pattern >> k) & 1u];
      const Mean& m = mean[static_cast<std::size_t>(k)];
      // Mean times count gives back the region's sum, so a region with more dots pulls its side's
      // colour harder.
      for (int c = 0; c < 3; ++c)
        into.rgb[static_cast<std::size_t>(c)] += m.rgb[static_cast<std::size_t>(c)] * m.count;
      into.count += m.count;
    }
    for (Mean& s : side) {
      // Pattern 0 has no foreground regions, so that side's count is 0 and must not be divided by.
      for (double& c : s.rgb)
        c = s.count == 0 ? 0.0 : c / s.count;
    }
    double error = 0;
    for (int k = 0; k < regions; ++k) {
      const Mean& m = mean[static_cast<std::size_t>(k)];
      const Mean& to = side[(pattern >> k) & 1u];
      for (int c = 0; c < 3; ++c) {
        const double d = m.rgb[static_cast<std::size_t>(c)] - to.rgb[static_cast<std::size_t>(c)];
        error += d * d * m.count;
      }
    }
    if (error < best_error) {
      best_error = error;
      best = BlockCell{block_symbol(symbols, pattern), rounded(side[1].rgb), rounded(side[0].rgb)};
      // No dot sets a space's foreground; giving it the background colour keeps that unused field
      // from holding an unrelated black.
      if (pattern == 0) best.fg = best.bg;
    }
  }
  return best;
}

}  // namespace pcscreen::frontend::terminal
