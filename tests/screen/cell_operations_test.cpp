// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/text_session.hpp"

namespace pcscreen::screen::testing {
namespace {

// A started session with a known pattern in the shadow image: cell (c, r) holds the letter
// 'a' + (c + r) % 26 in attribute 07h, and it is on the display.
class CellOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    s.start();
    for (std::uint16_t row = 0; row < 25; ++row) {
      std::string line;
      for (int col = 0; col < 80; ++col)
        line += pattern_char(col, row);
      s.client.write_text(0, row, line, 0x0700);
    }
    s.take_writer_calls();
  }
  static char pattern_char(int col, int row) { return static_cast<char>('a' + (col + row) % 26); }
  static std::uint16_t pattern(int col, int row) { return cell(pattern_char(col, row), 0x07); }

  TextSession s;
};

TEST_F(CellOperations, WriteTextMapsTheAttributeAndStoresEachCharacter) {
  s.client.write_text(5, 2, "Hi!", 0x1E00);
  EXPECT_EQ(s.shadow_cell(5, 2), cell('H', 0x1E));
  EXPECT_EQ(s.shadow_cell(6, 2), cell('i', 0x1E));
  EXPECT_EQ(s.shadow_cell(7, 2), cell('!', 0x1E));
  EXPECT_EQ(s.shadow_cell(8, 2), pattern(8, 2));
  EXPECT_TRUE(s.video_shows_shadow());
}

TEST_F(CellOperations, WriteTextPastTheEndOfARowContinuesOnTheNextImageRow) {
  s.client.write_text(78, 3, "WXYZ", 0x0700);
  EXPECT_EQ(s.shadow_cell(78, 3), cell('W', 0x07));
  EXPECT_EQ(s.shadow_cell(79, 3), cell('X', 0x07));
  EXPECT_EQ(s.shadow_cell(0, 4), cell('Y', 0x07));
  EXPECT_EQ(s.shadow_cell(1, 4), cell('Z', 0x07));
  EXPECT_TRUE(s.video_shows_shadow());
}

TEST_F(CellOperations, ReadTextReturnsTheWrittenBytesWhateverTheAttribute) {
  s.client.write_text(10, 20, "mixed", 0x4F00);
  EXPECT_EQ(s.client.read_text(10, 20, 5), "mixed");
  // A read past the end of a row goes on with the next image row.
  const std::string expected{pattern_char(78, 0), pattern_char(79, 0), pattern_char(0, 1)};
  EXPECT_EQ(s.client.read_text(78, 0, 3), expected);
}

TEST_F(CellOperations, ReadTextNeitherRefreshesNorChangesTheImage) {
  const auto before = s.shadow();
  s.client.read_text(0, 0, 80);
  EXPECT_EQ(s.shadow(), before);
  EXPECT_TRUE(s.take_writer_calls().empty());
}

TEST_F(CellOperations, FillUsesOnlyTheLowByteOfTheCharacter) {
  s.client.fill_rect(2, 3, 4, 2, 0x1241, 0x2100);
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      const bool inside = col >= 2 && col < 6 && row >= 3 && row < 5;
      ASSERT_EQ(s.shadow_cell(col, row), inside ? cell('A', 0x21) : pattern(col, row))
          << col << "," << row;
    }
  }
  EXPECT_TRUE(s.video_shows_shadow());
}

TEST_F(CellOperations, ScrollUpMovesRowsUpAndFillsTheLastRow) {
  s.client.scroll_up(10, 4, 5, 3, 0x7F00 | '-', 0x0700);  // only the low byte is the character
  for (int col = 9; col <= 15; ++col) {
    const bool inside = col >= 10 && col < 15;
    EXPECT_EQ(s.shadow_cell(col, 4), inside ? pattern(col, 5) : pattern(col, 4));
    EXPECT_EQ(s.shadow_cell(col, 5), inside ? pattern(col, 6) : pattern(col, 5));
    EXPECT_EQ(s.shadow_cell(col, 6), inside ? cell('-', 0x07) : pattern(col, 6));
  }
  EXPECT_EQ(s.shadow_cell(10, 3), pattern(10, 3));
  EXPECT_EQ(s.shadow_cell(10, 7), pattern(10, 7));
  EXPECT_TRUE(s.video_shows_shadow());
}

TEST_F(CellOperations, ScrollDownMovesRowsDownAndFillsTheFirstRow) {
  s.client.scroll_down(10, 4, 5, 3, 0x1E00 | '=', 0x0700);
  for (int col = 9; col <= 15; ++col) {
    const bool inside = col >= 10 && col < 15;
    EXPECT_EQ(s.shadow_cell(col, 4), inside ? cell('=', 0x07) : pattern(col, 4));
    EXPECT_EQ(s.shadow_cell(col, 5), inside ? pattern(col, 4) : pattern(col, 5));
    EXPECT_EQ(s.shadow_cell(col, 6), inside ? pattern(col, 5) : pattern(col, 6));
  }
  EXPECT_EQ(s.shadow_cell(10, 7), pattern(10, 7));
  EXPECT_TRUE(s.video_shows_shadow());
}

TEST_F(CellOperations, ScrollingARectangleOfOneRowOnlyFillsIt) {
  s.client.scroll_up(0, 9, 3, 1, '*', 0x0700);
  s.client.scroll_down(0, 10, 3, 1, '+', 0x0700);
  EXPECT_EQ(s.shadow_cell(1, 9), cell('*', 0x07));
  EXPECT_EQ(s.shadow_cell(1, 10), cell('+', 0x07));
  EXPECT_EQ(s.shadow_cell(1, 11), pattern(1, 11));
  EXPECT_EQ(s.shadow_cell(1, 8), pattern(1, 8));
}

TEST_F(CellOperations, RectangleRowsWiderThanTheImageRowScrollWithoutSmearing) {
  // Rectangle row k covers image indexes [80k, 80k + 100), so neighbouring rows overlap; each
  // row moves as a whole, as if through a copy. Row 1 moves to row 2 first, then row 0 to
  // row 1, then row 0 is filled.
  s.client.scroll_down(0, 0, 100, 3, '.', 0x0700);
  auto old = [](int index) { return pattern(index % 80, index / 80); };
  for (int index = 0; index < 260; ++index) {
    // Indexes 100..179 hold row 0's cells 20..99; 180..259 row 1's cells 20..99, where a
    // forward copy would have smeared row 1's own first cells.
    const std::uint16_t expected = index < 100 ? cell('.', 0x07) : old(index - 80);
    ASSERT_EQ(s.shadow_cell(index % 80, index / 80), expected) << index;
  }
  EXPECT_EQ(s.shadow_cell(20, 3), pattern(20, 3));  // index 260, past the rectangle
}

TEST_F(CellOperations, SetRectAttrKeepsEveryCharacter) {
  s.client.set_rect_attr(30, 10, 10, 3, 0x7100);
  for (int row = 9; row <= 13; ++row) {
    for (int col = 29; col <= 40; ++col) {
      const bool inside = col >= 30 && col < 40 && row >= 10 && row < 13;
      EXPECT_EQ(s.shadow_cell(col, row),
                inside ? cell(pattern_char(col, row), 0x71) : pattern(col, row));
    }
  }
}

TEST_F(CellOperations, RectangleCallsWithANonPositiveSizeChangeNothing) {
  const auto before = s.shadow();
  s.client.fill_rect(0, 0, 5, 0, 'x', 0x0700);
  s.client.fill_rect(0, 0, 0xFFFF, 5, 'x', 0x0700);  // width -1
  s.client.scroll_up(0, 0, 5, 0xFFFE, 'x', 0x0700);
  s.client.scroll_down(0, 0, 0, 3, 'x', 0x0700);
  s.client.set_rect_attr(0, 0, 3, 0, 0x7100);
  s.client.write_text(0, 0, 0xFFFF, s.host.services(), 0x0700);  // count -1
  EXPECT_EQ(s.shadow(), before);
  EXPECT_TRUE(s.take_writer_calls().empty());
}

TEST(CellOperationsMono, AttributesGoThroughTheMonochromeMapper) {
  TextSession s(pc::MachineConfig::profile(pc::Adapter::kMda));
  s.start();
  s.client.write_text(0, 0, "ab", 0x0200);      // bright on black
  s.client.fill_rect(0, 1, 2, 1, 'c', 0x1008);  // normal on white
  EXPECT_EQ(s.shadow_cell(0, 0), cell('a', 0x0F));
  EXPECT_EQ(s.shadow_cell(0, 1), cell('c', 0x70));
  EXPECT_EQ(s.video_cell(0, 0), cell('a', 0x0F));
  EXPECT_EQ(s.state().life.video_buffer, (FarPtr{0x0000, 0xB000}));
}

}  // namespace
}  // namespace pcscreen::screen::testing
