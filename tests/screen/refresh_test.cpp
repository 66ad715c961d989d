// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/refresh.hpp"
#include "screen/text_session.hpp"

namespace pcscreen::screen::testing {
namespace {

using Calls = std::vector<WriterCall>;

// A started VGA colour session whose screen is blank (spaces, attribute 07h) and displayed.
class Refresh : public ::testing::Test {
 protected:
  // The fill is drawn at once, so shadow, mirror and video all hold the same blank cells before a
  // test begins. Taking the writer calls afterwards empties the record, so a test sees only the
  // calls that it causes itself.
  void SetUp() override {
    s.start();
    ASSERT_EQ(s.client.fill_rect(0, 0, 80, 25, ' ', 0x0700), 0);
    s.take_writer_calls();
  }
  TextSession s;
};

// This starts its own session, because the fixture's fill would already have brought the mirror up
// to date. Runs do not join across row ends: 2000 changed cells that lie next to each other in
// memory still give 25 calls of 80 x 1, not one of 80 x 25.
TEST(FirstRefresh, DrawsEveryRowOfANewScreenAsOneRun) {
  TextSession s;
  s.start();
  s.client.fill_rect(0, 0, 80, 25, '.', 0x1700);
  Calls expected;
  for (std::uint16_t row = 0; row < 25; ++row)
    expected.push_back({0, row, 80, 1});
  EXPECT_EQ(s.take_writer_calls(), expected);
  EXPECT_TRUE(s.video_shows_shadow());
  EXPECT_EQ(s.mirror(), s.shadow());
}

TEST_F(Refresh, CellsThatAlreadyMatchTheMirrorReachNoWriter) {
  const std::uint16_t before = s.video_cell(5, 5);
  s.client.write_text(0, 5, std::string(80, ' '), 0x0700);
  s.client.fill_rect(10, 10, 20, 5, ' ', 0x0700);
  EXPECT_EQ(s.take_writer_calls(), Calls{});
  EXPECT_EQ(s.video_cell(5, 5), before);
}

// Five cells are written at columns 10 to 14, but the spaces around the X equal the mirror. Only
// column 10 + 2 = 12 is left to draw.
TEST_F(Refresh, OneChangedCellInTheMiddleOfARowIsOneCall) {
  s.client.write_text(10, 3, "  X  ", 0x0700);
  EXPECT_EQ(s.take_writer_calls(), (Calls{{12, 3, 1, 1}}));
  EXPECT_EQ(s.video_cell(12, 3), cell('X', 0x07));
  EXPECT_TRUE(s.video_shows_shadow());
}

struct RunCase {
  const char* name;
  std::string line;  // written over the blank row 5 with attribute 07h
  // Calls as {column, row, width, height}, in the order they are made: left to right along the
  // row.
  Calls expected;
};

// Refresh already derives from Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ChangedRuns : public Refresh, public ::testing::WithParamInterface<RunCase> {};

TEST_P(ChangedRuns, EachRunOfChangedCellsIsExactlyOneCall) {
  const RunCase& c = GetParam();
  s.client.write_text(0, 5, c.line, 0x0700);
  EXPECT_EQ(s.take_writer_calls(), c.expected);
  EXPECT_TRUE(s.video_shows_shadow());
  EXPECT_EQ(s.mirror(), s.shadow());
}

// Overwrites parts of an 80-cell blank line. Each piece replaces as many characters as it has, so
// the length stays 80 only while the pieces end at or before column 80; a longer one would make
// the line grow and spill into the next row.
std::string blank_with(std::initializer_list<std::pair<int, const char*>> pieces) {
  std::string line(80, ' ');
  for (const auto& [at, text] : pieces)
    line.replace(at, std::string(text).size(), text);
  return line;
}

// A single unchanged cell is enough to split a run: "a b c" at column 20 leaves the blanks at 21
// and 23 equal to the mirror, giving calls at 20, 22 and 24 and not one call of five cells.
INSTANTIATE_TEST_SUITE_P(Row, ChangedRuns,
                         ::testing::Values(RunCase{"three_runs",
                                                   blank_with({{3, "abc"}, {9, "d"}, {79, "e"}}),
                                                   {{3, 5, 3, 1}, {9, 5, 1, 1}, {79, 5, 1, 1}}},
                                           RunCase{"first_and_last_cell",
                                                   blank_with({{0, "<"}, {79, ">"}}),
                                                   {{0, 5, 1, 1}, {79, 5, 1, 1}}},
                                           RunCase{
                                               "whole_row", std::string(80, '#'), {{0, 5, 80, 1}}},
                                           RunCase{"runs_one_cell_apart",
                                                   blank_with({{20, "a b c"}}),
                                                   {{20, 5, 1, 1}, {22, 5, 1, 1}, {24, 5, 1, 1}}},
                                           RunCase{"nothing", std::string(80, ' '), {}}),
                         [](const auto& test) { return std::string(test.param.name); });

// The host changes cells of the shadow image directly, inside and outside a rectangle of
// columns 10-19 on rows 5-9, then refreshes that rectangle: exactly the changed runs inside it
// reach the writer, wherever the first and last changes of the images' span lie (before the
// rectangle's first row, between its rows, after its last cell).
struct RectangleCase {
  const char* name;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> changed;  // (col, row) cells
  // Compared in order, so the runs must be listed row by row and from left to right within a row,
  // whatever the order of the changed cells.
  Calls expected;
};

class ChangesAroundARectangle : public Refresh,
                                public ::testing::WithParamInterface<RectangleCase> {};

TEST_P(ChangesAroundARectangle, OnlyTheChangedRunsInsideReachTheWriter) {
  const RectangleCase& c = GetParam();
  // Setting shadow cells directly draws nothing and leaves no rectangle pending, so the refresh
  // below has only its own arguments to go by.
  for (const auto& [col, row] : c.changed)
    s.set_shadow_cell(col, row, cell('#', 0x1E));
  screen::refresh(s.state(), 10, 5, 10, 5);
  EXPECT_EQ(s.take_writer_calls(), c.expected);
  for (const auto& [col, row] : c.changed) {
    const bool inside = col >= 10 && col < 20 && row >= 5 && row < 10;
    // A changed cell outside must still show its old blank. The shadow and the video therefore
    // differ on purpose here, and video_shows_shadow() would not hold in every case.
    EXPECT_EQ(s.video_cell(col, row) == cell('#', 0x1E), inside) << col << "," << row;
  }
}

// With 80 cells to a row, the rectangle's span runs from index 5 x 80 + 10 = 410 to 9 x 80 + 19 =
// 739. Cell (40, 5) is index 440: within the span, yet outside the columns. Cells (79, 4) and (20,
// 9) are 399 and 740, the second just one past the end.
INSTANTIATE_TEST_SUITE_P(
    Span, ChangesAroundARectangle,
    ::testing::Values(
        RectangleCase{"one_inside", {{12, 6}}, {{12, 6, 1, 1}}},
        RectangleCase{"first_change_between_rows", {{40, 5}, {15, 7}}, {{15, 7, 1, 1}}},
        RectangleCase{"last_change_between_rows", {{15, 6}, {5, 8}}, {{15, 6, 1, 1}}},
        RectangleCase{"both_ends_outside", {{30, 5}, {11, 6}, {12, 6}, {0, 9}}, {{11, 6, 2, 1}}},
        RectangleCase{"only_outside", {{30, 5}, {0, 9}, {50, 7}}, {}},
        RectangleCase{"before_and_after_the_span",
                      {{79, 4}, {12, 5}, {19, 9}, {20, 9}},
                      {{12, 5, 1, 1}, {19, 9, 1, 1}}},
        RectangleCase{"first_and_last_cells", {{10, 5}, {19, 9}}, {{10, 5, 1, 1}, {19, 9, 1, 1}}},
        RectangleCase{"runs_on_every_row",
                      {{10, 5}, {11, 5}, {19, 6}, {14, 7}, {15, 7}, {16, 7}, {10, 9}, {19, 9}},
                      {{10, 5, 2, 1}, {19, 6, 1, 1}, {14, 7, 3, 1}, {10, 9, 1, 1}, {19, 9, 1, 1}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Refresh, AnAttributeChangeAloneIsAChange) {
  s.client.set_rect_attr(4, 7, 3, 2, 0x1E00);
  EXPECT_EQ(s.take_writer_calls(), (Calls{{4, 7, 3, 1}, {4, 8, 3, 1}}));
  EXPECT_EQ(s.video_cell(5, 8), cell(' ', 0x1E));
}

// The right and bottom edges are exclusive: B at column 60, row 10 gives 61 and 11. The union is
// 59 x 9 cells, of which two differ from the mirror.
TEST_F(Refresh, DeferredDrawingReachesTheDisplayAsOneRefreshOfTheUnion) {
  s.client.begin_update();
  s.client.write_text(2, 2, "A", 0x0700);
  s.client.write_text(60, 10, "B", 0x0700);
  EXPECT_EQ(s.take_writer_calls(), Calls{});
  EXPECT_EQ(s.video_cell(2, 2), cell(' ', 0x07));
  const DirtyRect& pending = s.state().screen.pending;
  EXPECT_FALSE(pending.rect_empty);
  EXPECT_EQ(pending.left, 2);
  EXPECT_EQ(pending.top, 2);
  EXPECT_EQ(pending.right, 61);
  EXPECT_EQ(pending.bottom, 11);

  s.client.end_update();
  // Only the differing runs inside the union are written.
  EXPECT_EQ(s.take_writer_calls(), (Calls{{2, 2, 1, 1}, {60, 10, 1, 1}}));
  EXPECT_TRUE(s.state().screen.pending.rect_empty);
  EXPECT_TRUE(s.video_shows_shadow());
}

// The depth must not move off zero, or later drawing would no longer be immediate; the write that
// follows checks this.
TEST_F(Refresh, EndUpdateAtDepthZeroDoesNothing) {
  s.client.end_update();
  EXPECT_EQ(s.state().screen.update_depth, 0);
  s.client.write_text(1, 1, "x", 0x0700);  // still drawn at once
  EXPECT_EQ(s.take_writer_calls(), (Calls{{1, 1, 1, 1}}));
}

// Only the call that brings the depth from 1 to 0 draws; those from 3 to 2 and from 2 to 1 leave
// the text pending.
TEST_F(Refresh, EndUpdateAtDepthThreeLowersItAndDrawsNothing) {
  for (int k = 0; k < 3; ++k)
    s.client.begin_update();
  s.client.write_text(1, 1, "x", 0x0700);
  s.client.end_update();
  EXPECT_EQ(s.state().screen.update_depth, 2);
  s.client.end_update();
  EXPECT_EQ(s.take_writer_calls(), Calls{});
  s.client.end_update();
  EXPECT_EQ(s.state().screen.update_depth, 0);
  EXPECT_EQ(s.take_writer_calls(), (Calls{{1, 1, 1, 1}}));
}

// One flush takes the depth from 2 straight to 0, so the two begin_update calls need no matching
// end_update.
TEST_F(Refresh, FlushInsideADeferredBlockEndsTheDeferralCompletely) {
  s.client.begin_update();
  s.client.begin_update();
  s.client.write_text(7, 8, "yz", 0x0700);
  s.client.flush();
  EXPECT_EQ(s.state().screen.update_depth, 0);
  EXPECT_EQ(s.take_writer_calls(), (Calls{{7, 8, 2, 1}}));
  s.client.write_text(7, 9, "w", 0x0700);  // no longer deferred
  EXPECT_EQ(s.take_writer_calls(), (Calls{{7, 9, 1, 1}}));
}

TEST_F(Refresh, InvalidateThenFlushCopiesTheWholeScreenWithoutComparing) {
  s.client.begin_update();
  s.client.invalidate();
  EXPECT_EQ(s.state().screen.update_depth, 0);
  EXPECT_EQ(s.mirror(), std::vector<std::uint16_t>(s.image_cells(), 0));
  EXPECT_EQ(s.take_writer_calls(), Calls{});  // nothing until the next refresh

  s.client.flush();
  // One call of 80 x 25 is the mark of the full copy; a comparing refresh would have made a call
  // for each row.
  EXPECT_EQ(s.take_writer_calls(), (Calls{{0, 0, 80, 25}}));
  EXPECT_EQ(s.mirror(), s.shadow());
  EXPECT_TRUE(s.video_shows_shadow());
  EXPECT_FALSE(s.state().screen.force_full);

  s.client.write_text(40, 12, "!", 0x0700);  // comparing again
  EXPECT_EQ(s.take_writer_calls(), (Calls{{40, 12, 1, 1}}));
}

// The empty text adds no cells of its own but still runs a refresh, which draws what the
// invalidation left pending. Compare the fill of width zero below, which does not refresh.
TEST_F(Refresh, WriteTextOfNoCharactersStillDrawsThePendingRectangle) {
  s.client.invalidate();
  s.client.write_text(3, 3, "", 0x0700);
  EXPECT_EQ(s.take_writer_calls(), (Calls{{0, 0, 80, 25}}));
  EXPECT_TRUE(s.state().screen.pending.rect_empty);
}

// The invalidated screen stays pending and waits for a later refresh.
TEST_F(Refresh, FillOfWidthZeroTouchesAndDrawsNothing) {
  s.client.invalidate();
  s.client.fill_rect(0, 0, 0, 5, 'Z', 0x0700);
  EXPECT_EQ(s.take_writer_calls(), Calls{});
  EXPECT_FALSE(s.state().screen.pending.rect_empty);
  EXPECT_EQ(s.shadow_cell(0, 0), cell(' ', 0x07));
}

// Cell (0, 1) is index 80 in the shadow but 1 x 40 + 0 = 40 in video memory. The writer call keeps
// to column and row, so it is the same for either width.
TEST_F(Refresh, VideoRowsHoldColumnsCellsWhileTheImageKeepsItsStride) {
  // A presentation narrower than the image: the host may write ScreenInfo columns.
  s.set_info_word(display::ScreenInfo::kColumns, 40);
  s.client.write_text(0, 1, "AB", 0x0700);
  EXPECT_EQ(s.take_writer_calls(), (Calls{{0, 1, 2, 1}}));
  EXPECT_EQ(s.shadow_cell(0, 1), cell('A', 0x07));
  EXPECT_EQ(s.word_at(s.state().life.video_buffer, 40), cell('A', 0x07));
  EXPECT_EQ(s.word_at(s.state().life.video_buffer, 41), cell('B', 0x07));
}

TEST_F(Refresh, HideCursorPutsTheBiosCursorOneRowBelowTheScreen) {
  // Tracing starts only now, so that interrupts from the session's start are not among the events
  // counted.
  s.machine.trace().enable();
  s.client.hide_cursor();
  const auto& events = s.machine.trace().events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].vector, 0x10);
  EXPECT_EQ(events[0].in.ah(), 0x02);
  EXPECT_EQ(events[0].in.bh(), 0);
  // Rows count from 0, so row 25 is the first one past the last visible row, 24.
  EXPECT_EQ(events[0].in.dh(), 25);
  EXPECT_EQ(events[0].in.dl(), 0);
}

// Both calls read the columns and rows afresh: the full copy shrinks to 40 x 20, and the hidden
// cursor goes to row 20, column 0.
TEST_F(Refresh, InvalidateAndHideCursorTakeTheGeometryTheHostLeftInScreenInfo) {
  s.set_info_word(display::ScreenInfo::kColumns, 40);
  s.set_info_word(display::ScreenInfo::kRows, 20);
  s.client.invalidate();
  s.client.flush();
  EXPECT_EQ(s.take_writer_calls(), (Calls{{0, 0, 40, 20}}));
  s.machine.trace().enable();
  s.client.hide_cursor();
  const auto& events = s.machine.trace().events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].in.dx, 20 << 8);
}

TEST_F(Refresh, SetCursorMovesTheBiosCursorOnPageZero) {
  s.machine.trace().enable();
  s.client.set_cursor(7, 12);
  const auto& events = s.machine.trace().events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].in.ah(), 0x02);
  EXPECT_EQ(events[0].in.bh(), 0);
  // DX holds the row in its high byte and the column in its low byte: row 12 is 0Ch and column 7
  // is 07h.
  EXPECT_EQ(events[0].in.dx, 0x0C07);
}

}  // namespace
}  // namespace pcscreen::screen::testing
