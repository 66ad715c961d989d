// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "frontend/render/recovery/text_recovery.hpp"
#include "pc/video/bios/rom_fonts.hpp"

// One cell of a graphics screen read back as a character: a glyph in two colours is its
// character wherever on the cell's lines the dots lie; a dot of a third colour anywhere, the
// top line included, makes the cell a picture.
namespace pcscreen::frontend {
namespace {

constexpr int kHeight = 16;
constexpr std::uint8_t kInk = 15;
constexpr std::uint8_t kPaper = 1;
constexpr std::uint8_t kOther = 4;

struct CellCase {
  const char* what;
  std::uint8_t code;  // the glyph drawn in kInk on kPaper
  int odd_line;       // the line of one dot in kOther, or -1
  int odd_dot;
  RecoveredCell expected;
};

void PrintTo(const CellCase& c, std::ostream* os) {
  *os << c.what;
}

class CellMatch : public testing::TestWithParam<CellCase> {};

TEST_P(CellMatch, FindsTheGlyphOrAPicture) {
  const CellCase& c = GetParam();
  const std::span<const std::uint8_t> rom = pc::rom_font(kHeight);
  const GlyphIndex glyphs(
      std::vector<GlyphFont>{GlyphFont{kHeight, false, {rom.begin(), rom.end()}}});
  std::array<std::uint64_t, kHeight> lines{};
  for (int y = 0; y < kHeight; ++y) {
    const std::uint8_t row = rom[static_cast<std::size_t>(c.code * kHeight + y)];
    for (int dot = 0; dot < 8; ++dot) {
      std::uint8_t colour = (row & (0x80 >> dot)) != 0 ? kInk : kPaper;
      if (y == c.odd_line && dot == c.odd_dot) colour = kOther;
      lines[static_cast<std::size_t>(y)] |= std::uint64_t{colour} << (8 * dot);
    }
  }
  const RecoveredCell cell = match_cell(lines.data(), 1, TextGrid{kHeight, kHeight}, glyphs);
  EXPECT_EQ(cell.glyph, c.expected.glyph);
  EXPECT_EQ(cell.code, c.expected.code);
  EXPECT_EQ(cell.fg, c.expected.fg);
  EXPECT_EQ(cell.bg, c.expected.bg);
}

const RecoveredCell kPicture{};

INSTANTIATE_TEST_SUITE_P(
    Cells, CellMatch,
    testing::Values(CellCase{"q", 'q', -1, 0, {true, 'q', kInk, kPaper}},
                    CellCase{"blank", ' ', -1, 0, {true, ' ', kPaper, kPaper}},
                    CellCase{"q_with_a_dot_on_the_top_line", 'q', 0, 3, kPicture},
                    CellCase{"q_with_a_dot_inside", 'q', 7, 2, kPicture},
                    CellCase{"q_with_a_dot_on_the_last_line", 'q', kHeight - 1, 0, kPicture},
                    CellCase{"blank_with_a_dot_on_the_top_line", ' ', 0, 0, kPicture},
                    CellCase{"blank_with_a_dot_on_the_second_line", ' ', 1, 4, kPicture}),
    [](const testing::TestParamInfo<CellCase>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace pcscreen::frontend
