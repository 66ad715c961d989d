// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/display_snapshot.hpp"

#include <gtest/gtest.h>

#include "frontend/render/cp437.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "host/session.hpp"

namespace pcscreen::frontend::terminal {
namespace {

// The snapshot's cells against the renderer's text screen.
bool same_as_renderer(host::Session& session, const TextSnapshot& snapshot, ColourDepth depth) {
  const ScreenPicture picture = render_display(display_hardware_of(session.machine()));
  if (!picture.text || picture.text->columns() != snapshot.grid.cols ||
      picture.text->rows() != snapshot.grid.rows) {
    return false;
  }
  for (int row = 0; row < snapshot.grid.rows; ++row) {
    for (int col = 0; col < snapshot.grid.cols; ++col) {
      const ScreenCell& cell = picture.text->at(col, row);
      const TermCell want =
          make_cell(cp437_to_unicode(cell.code), term_colour(cell.foreground, depth),
                    term_colour(cell.background, depth), cell.underline, cell.blink);
      if (!(snapshot.grid.at(col, row) == want)) return false;
    }
  }
  return true;
}

class StraightRead : public testing::TestWithParam<pc::Adapter> {};

// Text memory read straight gives the frame reader's cells on every adapter, after changes
// to the cells, the start address and the palette, and marks only the rows that changed.
TEST_P(StraightRead, AgreesWithTheFrameReaderAndMarksChangedRows) {
  host::Session session(pc::MachineConfig::profile(GetParam()));
  ASSERT_EQ(session.client().init(""), 0);
  DisplayReader reader(ColourDepth::kTrueColour);
  TextSnapshot snapshot;
  ASSERT_TRUE(reader.read_text(session.machine(), snapshot));
  EXPECT_TRUE(snapshot.all_changed);

  session.client().write_text(3, 7, "row seven", 0x1E00);
  ASSERT_TRUE(reader.read_text(session.machine(), snapshot));
  EXPECT_FALSE(snapshot.all_changed);
  for (int row = 0; row < snapshot.grid.rows; ++row) {
    EXPECT_EQ(snapshot.row_changed(row), row == 7) << row;
  }
  EXPECT_TRUE(same_as_renderer(session, snapshot, ColourDepth::kTrueColour));

  session.client().scroll_up(0, 0, 80, static_cast<std::uint16_t>(snapshot.grid.rows), ' ', 0x1700);
  ASSERT_TRUE(reader.read_text(session.machine(), snapshot));
  EXPECT_TRUE(same_as_renderer(session, snapshot, ColourDepth::kTrueColour));
  EXPECT_TRUE(reader.reads_memory_straight());
}

INSTANTIATE_TEST_SUITE_P(Adapters, StraightRead,
                         testing::Values(pc::Adapter::kMda, pc::Adapter::kHercules,
                                         pc::Adapter::kCga, pc::Adapter::kEgaColour,
                                         pc::Adapter::kEgaMono, pc::Adapter::kMcgaColour,
                                         pc::Adapter::kVgaColour, pc::Adapter::kVgaMono));

TEST(CursorShape, IsABlockWhenItCoversHalfTheCell) {
  struct Case {
    int first;
    int last;
    int height;
    CursorShape shape;
  };
  for (const Case& c :
       {Case{14, 15, 16, CursorShape::kUnderline}, Case{0, 15, 16, CursorShape::kBlock},
        Case{8, 15, 16, CursorShape::kBlock}, Case{9, 15, 16, CursorShape::kUnderline},
        Case{6, 7, 8, CursorShape::kUnderline}, Case{4, 7, 8, CursorShape::kBlock},
        Case{11, 12, 14, CursorShape::kUnderline}, Case{7, 2, 8, CursorShape::kBlock}}) {
    TextCursor cursor;
    cursor.first_line = c.first;
    cursor.last_line = c.last;
    cursor.wraps = c.first > c.last;
    EXPECT_EQ(cursor_shape_of(cursor, c.height), c.shape)
        << c.first << "-" << c.last << " of " << c.height;
  }
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
