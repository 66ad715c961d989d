// SPDX-License-Identifier: MIT
#include <cstdint>

#include "pc/mouse_driver_test_fixture.hpp"

namespace pcscreen::pc {
namespace {

using testing::MouseFixture;

// Checks how the mouse driver draws its text cursor, by reading cell words straight from video
// memory. Each test starts from a driver reset and a colour screen filled with a known letter
// pattern, moves the cursor, shows or hides it through interrupt 33h, and compares cells with that
// pattern. A cell under the cursor should hold (cell AND screen mask) XOR cursor mask, and should
// get its old word back when the cursor leaves.
class MouseTextCursorTest : public MouseFixture {
 protected:
  void SetUp() override {
    int33(0x0000);
    for (int row = 0; row < 25; ++row) {
      for (int col = 0; col < 80; ++col)
        set_cell(col, row, background(col, row));
    }
  }
  // Cells side by side or above each other get different letters, so a word restored one cell off
  // is noticed. Cell (79, 24) gives 103 % 26 = 25, the letter z, and the word 0x077A.
  static std::uint16_t background(int col, int row) {
    return static_cast<std::uint16_t>(0x0700 | ((col + row) % 26 + 'a'));
  }
  // Every cell but the one given holds its background.
  void expect_background_except(int except_col, int except_row) {
    for (int row = 0; row < 25; ++row) {
      for (int col = 0; col < 80; ++col) {
        if (col == except_col && row == except_row) continue;
        ASSERT_EQ(cell(col, row), background(col, row)) << col << "," << row;
      }
    }
  }
};

TEST_F(MouseTextCursorTest, MasksAreAppliedToTheCellWord) {
  struct Case {
    std::uint16_t screen_mask, cursor_mask, cell, expected;
  };
  const Case cases[] = {
      // The cell's own character in inverted colours; the blink bit is dropped.
      {0x7FFF, 0x7700, 0x1E78, 0x6978},
      {0x7FFF, 0x7700, 0x9E78, 0x6978},
      {0x7FFF, 0x7700, 0x0720, 0x7020},
      // Character 41h in the cell's inverted colours.
      {0x7F00, 0x7741, 0x1E78, 0x6941},
      {0x7F00, 0x7741, 0x9E78, 0x6941},
      {0x7F00, 0x7741, 0x0720, 0x7041},
      // The reset's masks keep the blink bit.
      {0xFFFF, 0x7700, 0x9E78, 0xE978},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << std::hex << c.screen_mask << "/" << c.cursor_mask << " on " << c.cell);
    set_cell(12, 7, c.cell);
    // The screen mask is ANDed first and the cursor mask XORed after it: 0x1E78 & 0x7FFF stays
    // 0x1E78, and XOR 0x7700 makes it 0x6978.
    int33(0x000A, 0, c.screen_mask, c.cursor_mask);
    mouse->move_to_cell(12, 7);
    int33(0x0001);
    EXPECT_EQ(cell(12, 7), c.expected);
    // Hiding also balances the show above, so the next case starts with a hidden cursor and can
    // write its own cell.
    int33(0x0002);
    EXPECT_EQ(cell(12, 7), c.cell) << "hiding puts the cell back";
  }
}

TEST_F(MouseTextCursorTest, MovingRestoresTheOldCellAndDrawsOnlyTheNewOne) {
  int33(0x000A, 0, 0x7FFF, 0x7700);
  mouse->move_to_cell(0, 0);
  int33(0x0001);
  const int path[][2] = {{1, 0}, {79, 0}, {79, 24}, {40, 12}, {0, 24}, {41, 12}};
  for (const auto& p : path) {
    mouse->move_to_cell(p[0], p[1]);
    EXPECT_EQ(cell(p[0], p[1]), (background(p[0], p[1]) & 0x7FFF) ^ 0x7700);
    expect_background_except(p[0], p[1]);
  }
  int33(0x0002);
  // No cell has column -1, so this call checks the whole screen.
  expect_background_except(-1, -1);
}

TEST_F(MouseTextCursorTest, NewMasksWhileShownLeaveNoResidue) {
  mouse->move_to_cell(5, 5);
  int33(0x0001);
  // The new masks must work on the saved word, not on the drawn one. Cell (5, 5) holds 0x076B and
  // is shown as 0x706B; from the saved word the result is 0x7041, from the drawn one it would be
  // 0x0741.
  int33(0x000A, 0, 0x7F00, 0x7741);
  EXPECT_EQ(cell(5, 5), (background(5, 5) & 0x7F00) ^ 0x7741);
  int33(0x0002);
  expect_background_except(-1, -1);
}

TEST_F(MouseTextCursorTest, HiddenCursorMovesWithoutTouchingTheScreen) {
  mouse->move_to_cell(30, 3);
  // Function 4 takes pixels, eight to a cell, so this asks for cell (31, 4).
  int33(0x0004, 0, 8 * 31, 8 * 4);
  expect_background_except(-1, -1);
}

TEST_F(MouseTextCursorTest, MonochromeModeDrawsIntoB000) {
  set_text_mode(0x07, 80, 25);
  set_cell(2, 3, 0x0741, kMonoText);
  mouse->move_to_cell(2, 3);
  int33(0x0001);
  EXPECT_EQ(cell(2, 3, kMonoText), 0x7041);
  // The colour screen still holds the pattern from SetUp, so a cursor drawn at the wrong base
  // would show here.
  expect_background_except(-1, -1);
  int33(0x0002);
  EXPECT_EQ(cell(2, 3, kMonoText), 0x0741);
}

TEST_F(MouseTextCursorTest, CursorIsDrawnOnTheDisplayedPage) {
  core.memory().write16(0x44E, 0x1000);  // page 1 of 80 x 25
  const std::uint32_t page1 = kColourText + 0x1000;
  set_cell(4, 2, 0x1E78, page1);
  mouse->move_to_cell(4, 2);
  int33(0x0001);
  EXPECT_EQ(cell(4, 2, page1), 0x6978);
  expect_background_except(-1, -1);
}

TEST_F(MouseTextCursorTest, HidingAfterAModeChangeLeavesTheNewScreenAlone) {
  mouse->move_to_cell(8, 8);
  int33(0x0001);
  // A mode set replaces the screen while the cursor is shown.
  set_text_mode(0x01, 40, 25);
  // With the stride of 80 this is the very address the cursor was drawn at before the mode change.
  // Putting back the saved 0x0771 would overwrite the 0x0720 written here.
  set_cell(8, 8, 0x0720);
  int33(0x0002);
  EXPECT_EQ(cell(8, 8), 0x0720);
}

}  // namespace
}  // namespace pcscreen::pc
