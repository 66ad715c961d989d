// SPDX-License-Identifier: MIT
// What the editor shows of the PC it runs on and how its pointer looks: the display's name in
// the status line on every adapter, and the mouse pointer's shape as the mouse driver holds it
// in the text view, in the graphics view and after a picture window came and went.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/edit/ui/window_memory.hpp"
#include "apps/edit/view/screen.hpp"
#include "edit_fixture.hpp"
#include "pc/mouse/mouse_driver.hpp"

namespace pcscreen::apps::edit {
namespace {

using testing::editor_machine;
using testing::EditRun;
using testing::run_editor;
using testing::TempFolder;
using testing::write_bytes;

struct DisplayCase {
  pc::Adapter adapter;
  const char* options;
  const char* shown;  // in the status line, with the columns and rows
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
  *os << c.shown;
}

class StatusLineDisplay : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(StatusLineDisplay, NamesTheDisplay) {
  const DisplayCase& c = GetParam();
  TempFolder folder;
  const std::string file = folder.file("d.txt");
  write_bytes(file, "x\n");
  const EditRun run = run_editor(file, "key End\n", c.options, editor_machine(c.adapter));
  ASSERT_TRUE(run.run.script_ended);
  const std::string status = run.session->machine().text_row(24);
  EXPECT_NE(status.find(std::string("  ") + c.shown + "  "), std::string::npos) << status;
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, StatusLineDisplay,
    ::testing::Values(DisplayCase{pc::Adapter::kMda, "", "MDA 80x25"},
                      DisplayCase{pc::Adapter::kHercules, "", "Hercules 80x25"},
                      DisplayCase{pc::Adapter::kCga, "", "CGA 80x25"},
                      DisplayCase{pc::Adapter::kCga, "P", "CGA b/w 80x25"},
                      DisplayCase{pc::Adapter::kEgaColour, "", "EGA 80x25"},
                      DisplayCase{pc::Adapter::kEgaColour, "P", "EGA b/w 80x25"},
                      DisplayCase{pc::Adapter::kEgaMono, "", "EGA mono 80x25"},
                      DisplayCase{pc::Adapter::kEgaCgaMonitor, "", "EGA 200-line 80x25"},
                      DisplayCase{pc::Adapter::kMcgaColour, "", "MCGA 80x25"},
                      DisplayCase{pc::Adapter::kMcgaColour, "P", "MCGA b/w 80x25"},
                      DisplayCase{pc::Adapter::kVgaColour, "", "VGA 80x25"},
                      DisplayCase{pc::Adapter::kVgaColour, "P", "VGA b/w 80x25"},
                      DisplayCase{pc::Adapter::kVgaMono, "", "VGA mono 80x25"}));

// The note of a new file tells what to do before the name, so that a name too long for the
// status line is what is cut; the fields stay, and the file's name comes back with the next key.
struct NoteCase {
  const char* name;
  const char* script;
  std::string status_starts;  // the status line's first characters
};

void PrintTo(const NoteCase& c, std::ostream* os) {
  *os << c.name << " after \"" << c.script << '"';
}

class StatusLineNote : public ::testing::TestWithParam<NoteCase> {};

TEST_P(StatusLineNote, SaysWhatToDoBeforeTheName) {
  const NoteCase& c = GetParam();
  TempFolder folder;
  // A name relative to the folder, so that the note's length does not depend on where it is.
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  const EditRun run = run_editor(c.name, c.script);
  std::filesystem::current_path(was);
  ASSERT_TRUE(run.run.script_ended);
  const std::string status = run.session->machine().text_row(24);
  EXPECT_EQ(status.substr(0, c.status_starts.size()), c.status_starts) << status;
}

constexpr const char* kLongName =
    "a-name-far-too-long-for-the-status-line-of-the-editor-and-then-some.txt";

INSTANTIATE_TEST_SUITE_P(
    Notes, StatusLineNote,
    ::testing::Values(
        NoteCase{"untitled.txt", "",
                 " Ln 1, Col 1      INS          VGA 80x25  New file (F2 saves it): untitled.txt"},
        NoteCase{kLongName, "",
                 " Ln 1, Col 1      INS          VGA 80x25  New file (F2 saves it): a-name-far"},
        NoteCase{"untitled.txt", "key Right\n",
                 " Ln 1, Col 1      INS          VGA 80x25  untitled.txt   "}));

// The editor's arrow, '#' where the pointer paints white, 'x' where it paints black, '.' where
// the screen shows through; its tip is the hot spot.
// clang-format off
constexpr const char* kEditorArrow[16] = {
    "xx..............",
    "x#x.............",
    "x##x............",
    "x###x...........",
    "x####x..........",
    "x#####x.........",
    "x######x........",
    "x#######x.......",
    "x########x......",
    "x#####xxxxx.....",
    "x##x##x.........",
    "x#x.x##x........",
    "xx..x##x........",
    ".....x##x.......",
    ".....x##x.......",
    "......xxxx......",
};
// clang-format on

pc::GraphicsCursorShape editor_arrow() {
  pc::GraphicsCursorShape shape;
  for (int row = 0; row < 16; ++row) {
    for (int col = 0; col < 16; ++col) {
      const auto bit = static_cast<std::uint16_t>(0x8000u >> col);
      const char c = kEditorArrow[row][col];
      if (c == '.') shape.screen_mask[static_cast<std::size_t>(row)] |= bit;
      if (c == '#') shape.cursor_mask[static_cast<std::size_t>(row)] |= bit;
    }
  }
  return shape;
}

std::string picture_of(const pc::GraphicsCursorShape& shape) {
  std::string text;
  for (std::size_t row = 0; row < 16; ++row) {
    for (int col = 0; col < 16; ++col) {
      const auto bit = static_cast<std::uint16_t>(0x8000u >> col);
      const bool screen = (shape.screen_mask[row] & bit) != 0;
      const bool cursor = (shape.cursor_mask[row] & bit) != 0;
      text += screen ? (cursor ? '~' : '.') : (cursor ? '#' : 'x');
    }
    text += '\n';
  }
  return text + "hot " + std::to_string(shape.hot_x) + "," + std::to_string(shape.hot_y) + "\n";
}

// In text the pointer is the cell under it, its character kept, its colours inverted.
void expect_inverted_cell(const pc::TextCursorMasks& masks) {
  for (const std::uint16_t cell : {0x1741, 0x0720, 0x70DB, 0x8F31}) {
    const auto shown = static_cast<std::uint16_t>((cell & masks.screen) ^ masks.cursor);
    EXPECT_EQ(shown & 0xFF, cell & 0xFF) << std::hex << cell;
    EXPECT_EQ(shown >> 8, ((cell >> 8) & 0x7F) ^ 0x77) << std::hex << cell;
  }
}

TEST(EditorPointer, IsTheArrowInGraphicsAndTheInvertedCellInText) {
  TempFolder folder;
  const std::string file = folder.file("p.txt");
  write_bytes(file, "pointer\n");
  const std::string expected = picture_of(editor_arrow());

  const EditRun graphics_view = run_editor(file, "move 3 3\n", "G");
  EXPECT_EQ(picture_of(graphics_view.session->machine().mouse().graphics_cursor()), expected);

  // The picture takes the text view into graphics, and closing it brings the text back.
  const EditRun picture = run_editor(file, "key Alt+V\nkey i\n");
  EXPECT_EQ(picture_of(picture.session->machine().mouse().graphics_cursor()), expected);
  const EditRun after_picture = run_editor(file, "key Alt+V\nkey i\nkey Esc\nkey Esc\nmove 2 2\n");
  ASSERT_TRUE(after_picture.picture().text.has_value()) << "back in text";
  expect_inverted_cell(after_picture.session->machine().mouse().text_cursor());

  const EditRun text_view = run_editor(file, "move 2 2\n");
  expect_inverted_cell(text_view.session->machine().mouse().text_cursor());
  const EditRun back_from_graphics = run_editor(file, "key Alt+V\nkey t\nmove 2 2\n", "G");
  ASSERT_TRUE(back_from_graphics.picture().text.has_value()) << "back in text";
  expect_inverted_cell(back_from_graphics.session->machine().mouse().text_cursor());
}

// The first call the driver refuses is kept with its function and status, for the message box;
// later ones do not replace it, and taking it clears it.
TEST(EditorScreen, KeepsTheFirstRefusedCallWithItsStatus) {
  host::Session session(editor_machine());
  Screen screen(session);
  screen.start("M");
  EXPECT_FALSE(screen.take_failure().has_value());
  // Suspended, the driver has no mouse to answer for.
  screen.suspend();
  screen.mouse_state();
  screen.mouse_click();
  const std::optional<std::string> failure = screen.take_failure();
  ASSERT_TRUE(failure.has_value());
  EXPECT_EQ(*failure, "FN_MOUSE_STATE failed with status -1");
  EXPECT_FALSE(screen.take_failure().has_value());
}

// The Shell clears the whole screen for DOS, its last row too, whatever the display keeps of
// its row count, and the editor's status line is gone from it.
TEST(EditorShell, ClearsTheScreenToItsLastRow) {
  TempFolder folder;
  const std::string file = folder.file("s.txt");
  std::string lines;
  for (int i = 0; i < 60; ++i)
    lines += "line " + std::to_string(i) + "\n";
  write_bytes(file, lines);
  const struct {
    pc::Adapter adapter;
    const char* before;
    int rows;
  } cases[] = {
      {pc::Adapter::kMda, "", 25},
      {pc::Adapter::kCga, "", 25},
      {pc::Adapter::kVgaColour, "", 25},
      {pc::Adapter::kVgaColour, "key Alt+V\nkey 5\n", 50},
      {pc::Adapter::kEgaColour, "key Alt+V\nkey 4\n", 43},
  };
  for (const auto& c : cases) {
    const EditRun run = run_editor(file, std::string(c.before) + "key Alt+F\nkey h\n", "",
                                   editor_machine(c.adapter));
    pc::Machine& machine = run.session->machine();
    ASSERT_EQ(machine.text_rows(), c.rows);
    EXPECT_NE(machine.text_row(0).find("FN_SUSPEND"), std::string::npos) << machine.text_row(0);
    for (int row = 4; row < c.rows; ++row) {
      EXPECT_EQ(machine.text_row(row).find_first_not_of(' '), std::string::npos)
          << "row " << row << " of " << c.rows << ": " << machine.text_row(row);
    }
  }
}

// The room for popups is a stack in the program's memory: pieces side by side inside it, none
// past its end, and what is given back is taken again.
TEST(PopupRoom, HandsOutWhatItHoldsAndNoMore) {
  host::Session session(editor_machine());
  WindowMemory room(session.host(), 4096);
  const FarPtr first = room.take(3000);
  ASSERT_FALSE(first.is_null());
  EXPECT_TRUE(room.take(2000).is_null()) << "more than is left";
  const FarPtr second = room.take(1000);
  ASSERT_FALSE(second.is_null());
  EXPECT_GE(second.linear(), first.linear() + 3000);
  EXPECT_LE(second.linear() + 1000, first.linear() + 4096);
  EXPECT_TRUE(room.take(200).is_null());
  room.give_back(second);
  EXPECT_EQ(room.take(1000).linear(), second.linear());
  room.give_back(first);
  EXPECT_EQ(room.in_use(), 0u);
  EXPECT_EQ(room.take(4096).linear(), first.linear());
}

// Ctrl+Backspace takes the word before the cursor away (or the selection, when there is one);
// a file whose first line is empty keeps its CRLF line endings when saved.
TEST(EditorKeys, CtrlBackspaceAndAFirstEmptyCrLfLine) {
  TempFolder folder;
  const struct {
    const char* bytes;
    const char* script;
    const char* saved;
  } cases[] = {
      {"one two three\n", "key End\nkey Ctrl+Backspace\nkey F2\n", "one two \n"},
      {"one two three\n", "key End\nkey Ctrl+Backspace\nkey Ctrl+Backspace\nkey F2\n", "one \n"},
      {"one two three\n", "key End\nkey Shift+Home\nkey Ctrl+Backspace\nkey F2\n", "\n"},
      {"\r\nsecond\r\n", "text !\nkey F2\n", "!\r\nsecond\r\n"},
  };
  for (const auto& c : cases) {
    const std::string file = folder.file("k.txt");
    write_bytes(file, c.bytes);
    const EditRun run = run_editor(file, c.script);
    EXPECT_TRUE(run.run.script_ended);
    EXPECT_EQ(testing::read_bytes(file), c.saved) << c.script;
  }
}

}  // namespace
}  // namespace pcscreen::apps::edit
