// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/graphics/block_symbols.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace pcscreen::frontend::terminal {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kGrey{170, 170, 170};

// The colour of each dot of an 8 x 16 cell, by its place.
using Dots = std::function<Rgb(int x, int y)>;

// A cell of two colours: `fg` where the region (of `across` x `down`) is in `pattern`.
Dots regions(unsigned pattern, int across, int down, Rgb fg, Rgb bg) {
  return [=](int x, int y) {
    const int k = (y * down / 16) * across + x * across / 8;
    return ((pattern >> k) & 1u) != 0 ? fg : bg;
  };
}

struct ChoiceCase {
  const char* name;
  BlockSymbols symbols;
  Dots dots;
  BlockCell best;
};

std::string shown(const BlockCell& cell) {
  // Appended piece by piece: `"(" + std::string` is an insert GCC 12 misreads (-Wrestrict).
  const auto rgb = [](Rgb c) {
    std::string text("(");
    text.append(std::to_string(c.r)).append(",").append(std::to_string(c.g)).append(",");
    return text.append(std::to_string(c.b)).append(")");
  };
  std::string text("U+");
  text.append(std::to_string(static_cast<unsigned>(cell.symbol))).append(" ");
  return text.append(rgb(cell.fg)).append(" on ").append(rgb(cell.bg));
}

TEST(BlockSymbols, EachCellTakesTheClosestSymbolAndColours) {
  const std::vector<ChoiceCase> cases = {
      {"a plain cell is a space",
       BlockSymbols::kQuadrants,
       [](int, int) { return kGrey; },
       {U' ', kGrey, kGrey}},
      {"a plain cell is a space among sextants",
       BlockSymbols::kSextants,
       [](int, int) { return kBlue; },
       {U' ', kBlue, kBlue}},
      // The top left region is always the background: a lower half block, not an upper one.
      {"two halves",
       BlockSymbols::kHalves,
       regions(2, 1, 2, kBlue, kRed),
       {U'\u2584', kBlue, kRed}},
      {"one line over the middle takes the mean",
       BlockSymbols::kHalves,
       [](int, int y) { return y < 9 ? kRed : kBlue; },
       {U'\u2584', Rgb{32, 0, 223}, kRed}},
      {"a quadrant in the top left is its complement",
       BlockSymbols::kQuadrants,
       regions(1, 2, 2, kWhite, kBlack),
       {U'\u259F', kBlack, kWhite}},
      {"a diagonal",
       BlockSymbols::kQuadrants,
       regions(6, 2, 2, kWhite, kBlack),
       {U'\u259E', kWhite, kBlack}},
      {"the lower right quadrant",
       BlockSymbols::kQuadrants,
       regions(8, 2, 2, kYellow, kBlue),
       {U'\u2597', kYellow, kBlue}},
      {"three colours: the two nearest share a side",
       BlockSymbols::kQuadrants,
       [](int x, int y) { return y < 8   ? kRed
                                 : x < 4 ? kGreen
                                         : kBlue; },
       {U'\u2584', Rgb{0, 128, 128}, kRed}},
      // The top left region weighs in too: black there and blue in the opposite corner make
      // one side, the red diagonal the other.
      {"three colours: the diagonal of one colour against both others",
       BlockSymbols::kQuadrants,
       [](int x, int y) { return (x < 4) != (y < 8) ? kRed
                                 : x < 4            ? kBlack
                                                    : kBlue; },
       {U'\u259E', kRed, Rgb{0, 0, 128}}},
      {"quadrants are not in the halves set",
       BlockSymbols::kHalves,
       regions(8, 2, 2, kWhite, kBlack),
       {U'\u2584', Rgb{128, 128, 128}, kBlack}},
      {"the middle right sextant",
       BlockSymbols::kSextants,
       regions(8, 2, 3, kYellow, kBlue),
       {U'\U0001FB07', kYellow, kBlue}},
      {"the right column of sextants is the right half block",
       BlockSymbols::kSextants,
       regions(42, 2, 3, kGreen, kBlack),
       {U'\u2590', kGreen, kBlack}},
      {"all sextants but the first",
       BlockSymbols::kSextants,
       regions(62, 2, 3, kRed, kWhite),
       {U'\U0001FB3B', kRed, kWhite}},
      {"the lower two sextants, past the left column's gap",
       BlockSymbols::kSextants,
       regions(48, 2, 3, kWhite, kBlue),
       {U'\U0001FB2D', kWhite, kBlue}},
  };
  for (const ChoiceCase& c : cases) {
    std::vector<Rgb> dots(8 * 16);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 8; ++x)
        dots[static_cast<std::size_t>(y * 8 + x)] = c.dots(x, y);
    }
    const BlockCell chosen = choose_block(dots.data(), 8, 16, c.symbols);
    EXPECT_EQ(shown(chosen), shown(c.best)) << c.name;
  }
}

// Every pattern of a set is a distinct character, and a pattern's symbol covers what it says:
// sextant characters skip the two that are half blocks.
TEST(BlockSymbols, EveryPatternHasItsOwnCharacter) {
  struct SetCase {
    BlockSymbols symbols;
    unsigned patterns;
  };
  for (const SetCase set :
       {SetCase{BlockSymbols::kHalves, 4}, SetCase{BlockSymbols::kQuadrants, 16},
        SetCase{BlockSymbols::kSextants, 64}}) {
    std::vector<char32_t> seen;
    for (unsigned pattern = 0; pattern < set.patterns; ++pattern) {
      const char32_t symbol = block_symbol(set.symbols, pattern);
      EXPECT_EQ(std::count(seen.begin(), seen.end(), symbol), 0) << pattern;
      seen.push_back(symbol);
    }
  }
  EXPECT_EQ(block_symbol(BlockSymbols::kSextants, 20), U'\U0001FB13');
  EXPECT_EQ(block_symbol(BlockSymbols::kSextants, 21), U'\u258C');
  EXPECT_EQ(block_symbol(BlockSymbols::kSextants, 22), U'\U0001FB14');
  EXPECT_EQ(block_symbol(BlockSymbols::kSextants, 43), U'\U0001FB28');
  EXPECT_EQ(block_symbol(BlockSymbols::kSextants, 63), U'\u2588');
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
