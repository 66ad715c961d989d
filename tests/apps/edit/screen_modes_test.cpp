// SPDX-License-Identifier: MIT
// The View menu's screen modes, each a new start-up of the driver, and the Shell, a suspend
// and a new start-up: the editor comes back with the same text on a screen of the new shape.
#include <gtest/gtest.h>

#include "edit_fixture.hpp"

namespace pcscreen::apps::edit {
namespace {

using testing::editor_machine;
using testing::EditRun;
using testing::run_editor;
using testing::same_screen;
using testing::TempFolder;
using testing::write_bytes;

// Starts the editor on a chosen display adapter, plays the menu keys of one case, and reads back
// the screen of the emulated machine. The table-driven test checks the row count, the place of the
// text and the status line. The plain tests cover the graphics view, the shell and the modes a
// display refuses; where a screen must come back, they compare it with that of a run with an empty
// script. Each run starts the editor afresh, so nothing on the screen carries over from one to the
// next.
struct ModeCase {
  const char* name;
  pc::Adapter adapter;
  const char* script;
  int rows;            // the rows the display then shows
  const char* status;  // in the status line
};

// GoogleTest finds this by its name and argument type, and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.name;
}

class ScreenModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ScreenModes, TheEditorComesBackInTheNewMode) {
  const ModeCase& c = GetParam();
  TempFolder folder;
  const std::string file = folder.file("m.txt");
  write_bytes(file, "the text stays\n");
  const EditRun run = run_editor(file, c.script, "", editor_machine(c.adapter));
  ASSERT_TRUE(run.run.script_ended);
  EXPECT_EQ(run.session->machine().text_rows(), c.rows);
  const std::string screen = run.text();
  // The text must begin right after the first newline, at the left edge of the second row. Text
  // that is missing fails too: find then gives npos, which is not the position after a newline.
  EXPECT_EQ(screen.find("the text stays"), screen.find('\n') + 1) << screen;
  // Rows count from 0, so the status line of a 50-row screen is row 49.
  const std::string status = run.session->machine().text_row(c.rows - 1);
  EXPECT_NE(status.find(c.status), std::string::npos) << status;
}

// The cases with two menu visits check a change made from a mode that was itself switched to. The
// monochrome case opens no menu: it types a character and takes it back, so the text is as before.
// The names become parts of test names, so they must differ and hold no spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(
    Modes, ScreenModes,
    ::testing::Values(
        ModeCase{"Vga50", pc::Adapter::kVgaColour, "key Alt+V\nkey 5\n", 50, "VGA 80x50"},
        ModeCase{"Vga43", pc::Adapter::kVgaColour, "key Alt+V\nkey 4\n", 43, "VGA 80x43"},
        ModeCase{"Vga28", pc::Adapter::kVgaColour, "key Alt+V\nkey 8\n", 28, "VGA 80x28"},
        ModeCase{"Vga50Then25", pc::Adapter::kVgaColour, "key Alt+V\nkey 5\nkey Alt+V\nkey 2\n", 25,
                 "VGA 80x25"},
        ModeCase{"Ega43", pc::Adapter::kEgaColour, "key Alt+V\nkey 4\n", 43, "EGA 80x43"},
        ModeCase{"BlackAndWhite", pc::Adapter::kVgaColour, "key Alt+V\nkey b\n", 25,
                 "VGA b/w 80x25"},
        ModeCase{"BackToColours", pc::Adapter::kVgaColour, "key Alt+V\nkey b\nkey Alt+V\nkey c\n",
                 25, "VGA 80x25"},
        ModeCase{"Monochrome", pc::Adapter::kMda, "text x\nkey Backspace\n", 25, "MDA 80x25"}),
    [](const ::testing::TestParamInfo<ModeCase>& param_info) { return param_info.param.name; });

TEST(ScreenModes, TheGraphicsViewAndBack) {
  TempFolder folder;
  const std::string file = folder.file("g.txt");
  write_bytes(file, "text\n");
  // This script stops while the graphics view is on; the next one plays the same keys and then
  // goes back to text.
  const EditRun graphics = run_editor(file, "key Alt+V\nkey g\n");
  EXPECT_FALSE(graphics.picture().text.has_value()) << "mode 12h shows no text";
  const EditRun back = run_editor(file, "key Alt+V\nkey g\nkey Alt+V\nkey t\n");
  const EditRun plain = run_editor(file, "");
  EXPECT_TRUE(same_screen(plain.picture(), back.picture()));
}

TEST(ScreenModes, AShellSuspendsTheDriverAndTheScreenComesBack) {
  TempFolder folder;
  const std::string file = folder.file("s.txt");
  write_bytes(file, "before the shell\n");
  // The script ends inside the shell, so the picture is the shell's own screen. The second run
  // adds one more key, which brings the editor back.
  const EditRun in_shell = run_editor(file, "key Alt+F\nkey h\n");
  EXPECT_NE(in_shell.text().find("FN_SUSPEND"), std::string::npos) << in_shell.text();
  const EditRun back = run_editor(file, "key Alt+F\nkey h\nkey a\n");
  const EditRun plain = run_editor(file, "");
  EXPECT_TRUE(same_screen(plain.picture(), back.picture()));
}

TEST(ScreenModes, WhatADisplayLacksIsReportedWithABeep) {
  TempFolder folder;
  const std::string file = folder.file("n.txt");
  write_bytes(file, "x\n");
  struct Case {
    pc::Adapter adapter;
    const char* script;
    const char* message;
  };
  // Both adapters are asked for the same mode and must give the same message.
  for (const Case& c : {Case{pc::Adapter::kEgaColour, "key Alt+V\nkey p\n", "need a VGA or MCGA"},
                        Case{pc::Adapter::kMda, "key Alt+V\nkey p\n", "need a VGA or MCGA"}}) {
    const EditRun run = run_editor(file, c.script, "", editor_machine(c.adapter));
    EXPECT_NE(run.text().find(c.message), std::string::npos) << run.text();
    // Only that some tone was recorded is checked, not its pitch or length.
    EXPECT_GT(run.session->machine().speaker().tones().size(), 0u) << "an error beeps";
  }
}

}  // namespace
}  // namespace pcscreen::apps::edit
