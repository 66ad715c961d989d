// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "driver/driver.hpp"
#include "frontend/terminal/output/terminal_encoder.hpp"
#include "host/session.hpp"
#include "pc/core/machine.hpp"
#include "recovery_check.hpp"
#include "terminal/output/vterm_judge.hpp"

namespace pcscreen::frontend::terminal {
namespace {

using testing::draw_text_screen;
using testing::driver_text;
using testing::machine_of;
using testing::text_differences;

// Draws the sample screen through the driver in its graphics mode and checks that the encoder's
// output reproduces it in a terminal, for several grids and colour depths. One encoder and one
// judge serve the whole test: the first update paints the screen, the second must carry a small
// change, and the third must be empty. That order matters, since each update is judged against
// what the earlier ones left on the terminal.
struct GridCase {
  int rows;         // the rows the machine starts with
  int driver_rows;  // the rows the driver's graphics grid has
  ColourDepth depth;
};

class RecoveredDriverText : public ::testing::TestWithParam<GridCase> {};

TEST_P(RecoveredDriverText, EveryCellShowsTheDriversCharacterInItsColours) {
  const GridCase c = GetParam();
  host::Session session(machine_of(c.rows));
  ASSERT_EQ(session.client().init("G"), 0);
  draw_text_screen(session.client(), c.driver_rows);
  session.client().hide_cursor();
  const testing::DriverText text = driver_text(session);
  // The graphics grid can differ from the starting rows: a machine started with 50 rows gets 53.
  // The sample's status line was placed by driver_rows, so a mismatch ends the test here.
  ASSERT_EQ(text.rows, c.driver_rows);

  TerminalEncoder encoder(TerminalCaps{.colours = c.depth, .cols = 80, .rows = text.rows});
  VtermJudge judge(80, text.rows);
  judge.feed(encoder.update(session.machine()));
  EXPECT_EQ(text_differences(session, text, judge, c.depth), "");
  // The comparison above looks at dots, so these two cells pin the characters themselves. The q is
  // at column 16 because "The quick" starts at column 12.
  EXPECT_EQ(judge.cell(1, 0).ch, U'F');
  EXPECT_EQ(judge.cell(16, 3).ch, U'q');
  EXPECT_FALSE(judge.cursor_visible());

  // A change of one word is sent as that word.
  session.client().write_text(12, 3, "THE", 0x1E00);
  const std::string change = encoder.update(session.machine());
  judge.feed(change);
  // The driver's text is read again, as the copy in text still holds "The" where the screen now
  // has "THE".
  EXPECT_EQ(text_differences(session, driver_text(session), judge, c.depth), "");
  EXPECT_LT(change.size(), 80u);
  EXPECT_EQ(encoder.update(session.machine()), "");
}

INSTANTIATE_TEST_SUITE_P(Grids, RecoveredDriverText,
                         ::testing::Values(GridCase{25, 25, ColourDepth::kTrueColour},
                                           GridCase{25, 25, ColourDepth::k256},
                                           GridCase{25, 25, ColourDepth::k16},
                                           GridCase{28, 28, ColourDepth::kTrueColour},
                                           GridCase{50, 53, ColourDepth::kTrueColour},
                                           GridCase{50, 53, ColourDepth::k16}),
                         [](const ::testing::TestParamInfo<GridCase>& param_info) {
                           // The name joins the starting rows and the depth, as in 50Rows16; two
                           // cases that share both would clash, since test names must be unique.
                           return std::to_string(param_info.param.rows) + "Rows" +
                                  (param_info.param.depth == ColourDepth::kTrueColour ? "24Bit"
                                   : param_info.param.depth == ColourDepth::k256      ? "256"
                                                                                      : "16");
                         });

}  // namespace
}  // namespace pcscreen::frontend::terminal
