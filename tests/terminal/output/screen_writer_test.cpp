// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/screen_writer.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "display_check.hpp"
#include "vterm_judge.hpp"

namespace pcscreen::frontend::terminal {
namespace {

constexpr int kCols = 40;
constexpr int kRows = 12;

// What the judge shows, as the writer would keep it: character and background (every cell
// written here has the one foreground).
bool judge_shows(const VtermJudge& judge, const CellGrid& grid, std::string& where) {
  // Only the grid's own cells are compared, so on a taller terminal the rows below the view are
  // not looked at. The position is filled in only on failure.
  for (int row = 0; row < grid.rows; ++row) {
    for (int col = 0; col < grid.cols; ++col) {
      const TermCell& want = grid.at(col, row);
      const VtermJudge::Cell got = judge.cell(col, row);
      if (got.ch != want.ch || got.bg != static_cast<std::int64_t>(want.bg)) {
        where = "cell " + std::to_string(col) + "," + std::to_string(row);
        return false;
      }
    }
  }
  return true;
}

CellGrid random_grid(std::mt19937& random) {
  CellGrid grid(kCols, kRows, blank_cell(4));
  for (int row = 0; row < kRows; ++row) {
    // One background per row, from 1 to 3, makes a misplaced row show up by colour as well as by
    // letters.
    const auto bg = static_cast<TermColour>(random() % 3 + 1);
    for (int col = 0; col < kCols; ++col) {
      const char32_t ch = random() % 3 == 0 ? U' ' : static_cast<char32_t>(U'a' + random() % 26);
      grid.at(col, row) = make_cell(ch, 7, bg, false, false);
    }
  }
  return grid;
}

// Scrolls of either form (a scroll region, or lines deleted and inserted), from cursors
// anywhere, leave the terminal as the writer takes it to be.
TEST(ScreenWriter, ScrollsLeaveTheTerminalAsTheWriterKeepsIt) {
  // With SU and SD, and without them (the Linux console), on a terminal as tall as the view
  // and on a taller one.
  for (const int term_rows : {kRows, kRows + 3, -kRows, -kRows - 3}) {
    // The sign of term_rows says whether SU and SD may be used and its size is the terminal's
    // height. The seeds come out as 112, 115, 88 and 85, so each run can be repeated.
    std::mt19937 random(static_cast<unsigned>(term_rows + 100));
    const bool scroll_up_down = term_rows > 0;
    ScreenWriter writer(ScreenWriter::Options{.depth = ColourDepth::k256,
                                              .repeat = scroll_up_down,
                                              .scroll_up_down = scroll_up_down,
                                              .term_cols = kCols});
    VtermJudge judge(kCols, std::abs(term_rows));
    writer.clear(kCols, kRows, 4);
    for (int step = 0; step < 200; ++step) {
      const CellGrid want = random_grid(random);
      for (int row = 0; row < kRows; ++row)
        writer.paint_row(row, want.row(row));
      writer.place_cursor(CursorState{true, static_cast<int>(random() % kRows),
                                      static_cast<int>(random() % kCols), CursorShape::kBlock});
      // top is 0 to 10 and bottom lies from top + 1 to 11, so a region has at least two rows. The
      // amount is at most one less than the span, either way, so some row always survives: rows
      // 10-11 can move only by 1 or -1.
      const int top = static_cast<int>(random() % (kRows - 1));
      const int bottom =
          top + 1 + static_cast<int>(random() % static_cast<unsigned>(kRows - 1 - top));
      const int span = bottom - top + 1;
      const int amount =
          (1 + static_cast<int>(random() % static_cast<unsigned>(span - 1 > 0 ? span - 1 : 1))) *
          (random() % 2 == 0 ? 1 : -1);
      writer.scroll(top, bottom, amount, static_cast<TermColour>(random() % 3 + 1),
                    std::abs(term_rows));
      judge.feed(writer.out());
      // The buffer keeps growing until it is cleared, and the judge must not get the same bytes
      // twice.
      writer.out().clear();
      std::string where;
      // The comparison is with the writer's own record, as the painted grid is out of date once
      // the scroll has moved its rows.
      ASSERT_TRUE(judge_shows(judge, writer.shown(), where))
          << where << " after scrolling rows " << top << "-" << bottom << " by " << amount << " on "
          << term_rows << " rows";
    }
  }
}

// Between two changes on a row, the cells already shown are written again where that is
// shorter than moving the cursor over them (CUF, three bytes and more); from the row's first
// column as from any other.
// A writer whose row `index` shows the letters a, b, c, ... with the cursor at `cursor` and
// nothing sent yet: what a test's change to the row then costs in bytes.
struct LetteredRow {
  LetteredRow(int index_, int cursor) : index(index_), row(kCols) {
    writer.clear(kCols, kRows, 4);
    for (int col = 0; col < kCols; ++col)
      set(col, static_cast<char32_t>(U'a' + col % 26));
    writer.paint_row(index, row.data());
    writer.place_cursor(CursorState{true, index, cursor, CursorShape::kBlock});
    writer.out().clear();
  }
  void set(int col, char32_t code) {
    row[static_cast<std::size_t>(col)] = make_cell(code, 7, 4, false, false);
  }
  const std::string& paint() {
    writer.paint_row(index, row.data());
    return writer.out();
  }

  ScreenWriter writer{ScreenWriter::Options{.depth = ColourDepth::k256, .term_cols = kCols}};
  int index;
  std::vector<TermCell> row;
};

struct GapCase {
  int cursor;                // the cursor's column before the row is painted
  std::vector<int> changed;  // the columns that change to 'X'
  std::string bytes;         // what the writer sends
};

TEST(ScreenWriter, WritesAGapThroughWhereThatIsShorterThanAMove) {
  const GapCase cases[] = {
      {0, {2}, "abX"},       // from the first column
      {0, {4}, "\x1b[4CX"},  // four cells cost what CUF 4 does
      {5, {6}, "fX"},        // one cell against CUF's three bytes
      {5, {7}, "fgX"},
      {5, {8}, "fghX"},  // three cells against CUF 3's four bytes
      {5, {9}, "\x1b[4CX"},
      {5, {16}, "\x1b[11CX"},
      {5,
       {5, 9},
       "Xghi"
       "X"},  // the gap between two changes: three cells
      {5, {5, 10}, "X\x1b[4CX"},
      {5, {5, 20}, "X\x1b[14CX"},
      {1, {3, 6, 12}, "bcXefX\x1b[5CX"},
  };
  for (const GapCase& c : cases) {
    LetteredRow screen(3, c.cursor);
    for (const int col : c.changed)
      screen.set(col, U'X');
    EXPECT_EQ(escaped(screen.paint()), escaped(c.bytes))
        << "cursor at " << c.cursor << ", first change at " << c.changed.front();
  }
}

// A run of blanks is erased (EL to the right edge, ECH and a move past it inside the row)
// where that is shorter than writing the spaces.
struct BlankRunCase {
  int first;          // the first column that becomes blank
  int count;          // how many
  std::string bytes;  // what the writer sends, from the cursor at `first`
};

TEST(ScreenWriter, ErasesARunOfBlanksWhereThatIsShorterThanWritingIt) {
  const BlankRunCase cases[] = {
      {kCols - 2, 2, "  "},       {kCols - 3, 3, "   "},  // EL's three bytes are no shorter
      {kCols - 4, 4, "\x1b[K"},   {kCols - 12, 12, "\x1b[K"},
      {10, 8, "        X"},  // ECH 8 and CUF 8 take eight bytes
      {10, 9, "\x1b[9X\x1b[9CX"}, {10, 12, "\x1b[12X\x1b[12CX"},
  };
  for (const BlankRunCase& c : cases) {
    LetteredRow screen(5, c.first);
    for (int col = c.first; col < c.first + c.count; ++col)
      screen.set(col, U' ');
    // A run inside the row ends before a change, which the cursor must then reach.
    if (c.first + c.count < kCols) screen.set(c.first + c.count, U'X');
    EXPECT_EQ(escaped(screen.paint()), escaped(c.bytes))
        << c.count << " blanks from column " << c.first;
  }
}

// Rows that move are scrolled by the shorter of the two ways: a region (DECSTBM, SU or SD,
// and the reset), or lines deleted at one edge of the region and inserted at the other (DL,
// IL) after the moves to their rows; on a tie the lines. From every place of the cursor.
TEST(ScreenWriter, ScrollsTheShorterWayFromAnyCursor) {
  constexpr int kTermRows = 25;
  int ties = 0;
  int one_longer = 0;
  for (const auto& [top, bottom] : {std::pair{2, 21}, std::pair{0, 9}, std::pair{9, 12}}) {
    for (const int amount : {1, -1, 3}) {
      const int lines = std::abs(amount);
      const std::string region =
          "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r\x1b[" +
          (lines > 1 ? std::to_string(lines) : "") + (amount > 0 ? "S" : "T") + "\x1b[r";
      const std::string count = lines > 1 ? std::to_string(lines) : "";
      for (int cursor_row = 0; cursor_row < kTermRows; ++cursor_row) {
        for (const int cursor_col : {0, 1, 5, 79}) {
          ScreenWriter writer(ScreenWriter::Options{.depth = ColourDepth::k256, .term_cols = 80});
          writer.clear(80, kTermRows, 4);
          writer.place_cursor(CursorState{true, cursor_row, cursor_col, CursorShape::kBlock});
          writer.out().clear();
          writer.scroll(top, bottom, amount, 4, kTermRows);
          // Up: delete at the top, insert at the bottom; down: the other way round.
          const int first_row = amount > 0 ? top : bottom - lines + 1;
          const int second_row = amount > 0 ? bottom - lines + 1 : top;
          std::string by_lines;
          append_cheapest_move(by_lines, CursorPlace{cursor_row, cursor_col}, first_row,
                               cursor_col);
          by_lines += "\x1b[" + count + "M";
          append_cheapest_move(by_lines, CursorPlace{first_row, -1}, second_row, 0);
          by_lines += "\x1b[" + count + "L";
          ties += by_lines.size() == region.size() ? 1 : 0;
          one_longer += by_lines.size() == region.size() + 1 ? 1 : 0;
          const std::string& shorter = by_lines.size() <= region.size() ? by_lines : region;
          EXPECT_EQ(escaped(writer.out()), escaped(shorter))
              << "rows " << top << "-" << bottom << " by " << amount << ", cursor at " << cursor_row
              << "," << cursor_col;
        }
      }
    }
  }
  // The places include the edges of the choice.
  EXPECT_GT(ties, 0);
  EXPECT_GT(one_longer, 0);
}

TEST(ScreenWriter, DeletesAndInsertsLinesWhereThatIsShorterThanARegion) {
  ScreenWriter writer(ScreenWriter::Options{.depth = ColourDepth::k256, .term_cols = 80});
  writer.clear(80, 25, 4);
  writer.place_cursor(CursorState{true, 2, 5, CursorShape::kBlock});
  writer.out().clear();
  // With the cursor already on row 2, deleting there and inserting at row 21 takes 3 + 5 + 3 = 11
  // bytes, against 13 for setting a region, scrolling and resetting it. The insert puts the rows
  // below 21 back in place.
  writer.scroll(2, 21, 1, 4, 25);
  EXPECT_EQ(escaped(writer.out()), escaped("\x1b[M\x1b[22H\x1b[L"));

  writer.out().clear();
  writer.place_cursor(CursorState{true, 24, 70, CursorShape::kBlock});
  writer.out().clear();
  // From row 24 the delete would first need the 4 bytes of ESC [ 3 H, making 15, so the region's
  // 13 win.
  writer.scroll(2, 21, 1, 4, 25);
  EXPECT_EQ(escaped(writer.out()), escaped("\x1b[3;22r\x1b[S\x1b[r"));

  // A region that reaches the bottom needs the delete alone.
  writer.out().clear();
  writer.scroll(10, 24, 2, 4, 25);
  EXPECT_EQ(escaped(writer.out()), escaped("\x1b[11H\x1b[2M"));
}

TEST(ScreenWriter, ScrollsTheWholeScreenWithoutSuWhereTheTerminalLacksIt) {
  ScreenWriter writer(ScreenWriter::Options{
      .depth = ColourDepth::k16, .repeat = false, .scroll_up_down = false, .term_cols = 80});
  writer.clear(80, 25, 1);
  writer.place_cursor(CursorState{true, 0, 0, CursorShape::kBlock});
  writer.out().clear();
  // Deleting a line at the top of the screen moves everything up by one, as SU would. A negative
  // amount moves the rows down, by inserting lines there instead.
  writer.scroll(0, 24, 1, 1, 25);
  EXPECT_EQ(escaped(writer.out()), escaped("\x1b[M"));
  writer.out().clear();
  writer.scroll(0, 24, -3, 1, 25);
  EXPECT_EQ(escaped(writer.out()), escaped("\x1b[3L"));
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
