// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend::terminal {

// The symbols a picture cell may be drawn with: the two half blocks, the sixteen quadrant
// patterns, or the sixty-four sextant patterns (two columns of three), each in two colours.
enum class BlockSymbols { kHalves, kQuadrants, kSextants };

// A cell as a block symbol: `symbol` in `fg` over `bg` (a space shows only `bg`).
struct BlockCell {
  char32_t symbol = U' ';
  Rgb fg;
  Rgb bg;
  friend bool operator==(const BlockCell&, const BlockCell&) = default;
};

// How many regions across and down a cell the set divides.
constexpr int regions_across(BlockSymbols symbols) {
  return symbols == BlockSymbols::kHalves ? 1 : 2;
}
constexpr int regions_down(BlockSymbols symbols) {
  return symbols == BlockSymbols::kSextants ? 3 : 2;
}

// The dots of a cell summed by region (k = row * across + column): what the choice needs.
struct RegionSums {
  std::array<std::array<std::uint32_t, 3>, 6> rgb{};
  std::array<std::uint32_t, 6> count{};

  void add(int region, const std::uint8_t* dot) {
    auto& into = rgb[static_cast<std::size_t>(region)];
    into[0] += dot[0];
    into[1] += dot[1];
    into[2] += dot[2];
    ++count[static_cast<std::size_t>(region)];
  }
};

// The symbol of the set, and its two colours, closest to the dots (`width` x `height` of
// them, row by row): the sum of squared RGB differences over every dot is the least any
// symbol of the set gives, each part of the symbol taking the mean of the dots it covers.
//
// Since a symbol's parts are whole regions of the cell (halves, quadrants, sextants), that
// sum is the spread of the dots inside each region, the same for every symbol, plus each
// region's dots times its mean's distance from the colour it takes. So trying every pattern
// on the regions' means and dot counts finds the best one exactly. Of patterns equally close,
// the first (in the order of their numbers) wins, so a plain cell is a space.
BlockCell choose_block(const Rgb* dots, int width, int height, BlockSymbols symbols);
BlockCell choose_block(const RegionSums& sums, BlockSymbols symbols);

// The character that shows the regions of `pattern` (bit k region k, left to right, top to
// bottom) in the foreground: a space for none.
char32_t block_symbol(BlockSymbols symbols, unsigned pattern);

}  // namespace pcscreen::frontend::terminal
