// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "apps/edit/edit_fixture.hpp"
#include "frontend/terminal/output/terminal_encoder.hpp"
#include "recovery_check.hpp"
#include "terminal/output/vterm_judge.hpp"

namespace pcscreen::frontend::terminal {
namespace {

// Runs the editor on a scripted set of keys in the graphics mode and checks that a terminal fed by
// the encoder shows the same screen as the driver's own text. The driver's text is read first,
// because its row count sizes both the encoder and the judge. The encoder's first update then goes
// to the judge, whose cells are compared with that text. Two plain searches follow, for the menu
// bar and for the file's first line, so that a wrong screen on which both sides agree would still
// fail.
struct EditorCase {
  const char* name;
  const char* script;
  int rows;
  ColourDepth depth;
  bool text_shows = true;  // no popup covers the file's first line
};

class RecoveredEditor : public ::testing::TestWithParam<EditorCase> {};

// The editor's graphics view, read back from the dots, is the editor's own text cell for cell:
// its menu bar, menus, dialogs, the file's text and the status line.
TEST_P(RecoveredEditor, ShowsTheDriversTextCellForCell) {
  const EditorCase c = GetParam();
  apps::edit::testing::TempFolder folder;
  const std::string file = folder.file("notes.txt");
  apps::edit::testing::write_bytes(file, "First line of the notes\nsecond line\n");
  apps::edit::testing::EditRun run = apps::edit::testing::run_editor(
      file, c.script, "G", apps::edit::testing::editor_machine(pc::Adapter::kVgaColour, c.rows));
  const testing::DriverText text = testing::driver_text(*run.session);

  TerminalEncoder encoder(TerminalCaps{.colours = c.depth, .cols = 80, .rows = text.rows});
  VtermJudge judge(80, text.rows);
  judge.feed(encoder.update(run.session->machine()));
  EXPECT_EQ(testing::text_differences(*run.session, text, judge, c.depth), "");
  const auto row_text = [&](int row) {
    std::string shown;
    // A character with no code page 437 code becomes a space, so the string stays one byte per
    // column.
    for (int col = 0; col < 80; ++col)
      shown += static_cast<char>(testing::cp437_of(judge.cell(col, row).ch));
    return shown;
  };
  EXPECT_NE(row_text(0).find("File"), std::string::npos) << row_text(0);
  bool first_line = false;
  // The search works row by row, so the phrase counts only when it stands unbroken on one row; a
  // popup over part of it is enough to hide it. Where text_shows is false the phrase must be
  // missing, which proves that the menu really opened.
  for (int row = 1; row < text.rows; ++row)
    first_line = first_line || row_text(row).find("First line of the notes") != std::string::npos;
  EXPECT_EQ(first_line, c.text_shows);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, RecoveredEditor,
    ::testing::Values(EditorCase{"Text", "", 25, ColourDepth::kTrueColour},
                      EditorCase{"Text256", "", 25, ColourDepth::k256},
                      EditorCase{"Text16", "", 25, ColourDepth::k16},
                      EditorCase{"FileMenu", "key Alt+F\n", 25, ColourDepth::kTrueColour, false},
                      EditorCase{"FindDialog", "key F5\ntext abc\n", 25, ColourDepth::k256},
                      EditorCase{"Help", "key F1\n", 25, ColourDepth::k16},
                      EditorCase{"Rows28", "key Alt+E\n", 28, ColourDepth::kTrueColour, false},
                      EditorCase{"Rows50", "key F5\n", 50, ColourDepth::kTrueColour}),
    [](const ::testing::TestParamInfo<EditorCase>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace pcscreen::frontend::terminal
