// SPDX-License-Identifier: MIT
// Menus, dialogs and picture windows are popup windows: closing them gives back exactly the
// screen they covered, in text and in the graphics mode.
#include <gtest/gtest.h>

#include "apps/edit/ui/popup.hpp"
#include "apps/edit/ui/window_memory.hpp"
#include "apps/edit/view/picture.hpp"
#include "apps/edit/view/screen.hpp"
#include "edit_fixture.hpp"
#include "frontend/render/recovery/screen_text.hpp"
#include "host/host_memory.hpp"

namespace pcscreen::apps::edit {
namespace {

using testing::EditRun;
using testing::run_editor;
using testing::same_screen;
using testing::TempFolder;
using testing::write_bytes;

// One case: open and close are key scripts appended to the same opening script, so each step in
// them must end with a newline.
struct PopupCase {
  const char* name;
  const char* options;
  const char* open;   // leaves the popup on the screen
  const char* close;  // takes it away again
};

// GoogleTest finds this by argument lookup and names the case in its messages; without it the
// struct would be printed as raw bytes.
void PrintTo(const PopupCase& c, std::ostream* os) {
  *os << c.name;
}

class PopupRestore : public ::testing::TestWithParam<PopupCase> {};

// The blinking cursor of the graphics mode is switched off, so that only the screen counts.
frontend::ScreenPicture still_picture(const EditRun& run) {
  // This changes the run's machine although the run is const, because the session is held through
  // a pointer. It must come before the picture is taken.
  run.session->client().hide_cursor();
  return run.picture();
}

// Three separate editor runs share one file and one opening script: one stops there, one goes on
// to open the popup, and one also closes it. The first and last must look alike.
TEST_P(PopupRestore, ClosingGivesBackTheScreenUnderIt) {
  TempFolder folder;
  const std::string file = folder.file("under.txt");
  std::string text;
  for (int i = 0; i < 40; ++i) {
    // Each line carries its own number, so rows given back one line too high or too low would
    // differ.
    text += "line " + std::to_string(i) + ": the screen under a popup must come back\n";
  }
  write_bytes(file, text);
  // The typed text also leaves the document changed, which the UnsavedChangesQuestion case needs:
  // otherwise Alt+X would end the editor at once.
  const std::string before = "key Down\nkey Down\ntext typed \n";
  const EditRun plain = run_editor(file, before, GetParam().options);
  const EditRun open = run_editor(file, before + GetParam().open, GetParam().options);
  const EditRun closed =
      run_editor(file, before + GetParam().open + GetParam().close, GetParam().options);
  const frontend::ScreenPicture expected = still_picture(plain);
  // Without this check a script that opened no popup would pass the next one for nothing.
  EXPECT_FALSE(same_screen(expected, still_picture(open))) << "the popup was not shown";
  EXPECT_TRUE(same_screen(expected, still_picture(closed)));
  EXPECT_TRUE(closed.session->host().errors().empty());
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. In EveryMenuInTurn F10 opens File and three Rights lead to View; the closing script
// steps on to Help before Esc, so each menu has to clear away the one before it. In MenuByMouse
// column 18 lies on the Search title, and the second click lands away from the menu.
INSTANTIATE_TEST_SUITE_P(
    Popups, PopupRestore,
    ::testing::Values(
        PopupCase{"FileMenu", "", "key Alt+F\n", "key Esc\n"},
        PopupCase{"EveryMenuInTurn", "", "key F10\nkey Right\nkey Right\nkey Right\n",
                  "key Right\nkey Esc\n"},
        PopupCase{"MenuByMouse", "", "move 18 0\ndown left\nup left\n",
                  // Typing hides the mouse pointer again.
                  "move 60 20\ndown left\nup left\ntext x\nkey Backspace\n"},
        PopupCase{"FindDialog", "", "key F5\ntext abc\n", "key Esc\n"},
        PopupCase{"OpenDialog", "", "key F4\n", "key Esc\n"},
        PopupCase{"GoToLineDialog", "", "key F6\n", "key Esc\n"},
        PopupCase{"SaveAsDialog", "", "key Alt+F\nkey a\n", "key Esc\n"},
        PopupCase{"Help", "", "key F1\n", "key Esc\n"},
        PopupCase{"About", "", "key Alt+H\nkey a\n", "key Enter\n"},
        PopupCase{"UnsavedChangesQuestion", "", "key Alt+X\n", "key Esc\n"},
        PopupCase{"NotFoundMessage", "", "key F5\ntext nowhere\nkey Enter\n", "key Enter\n"},
        PopupCase{"Palette", "", "key Alt+V\nkey p\nkey Down\nkey +\nkey +\n", "key Esc\n"},
        PopupCase{"PictureFromText", "", "key Alt+V\nkey i\n", "key a\n"},
        PopupCase{"GraphicsViewMenu", "G", "key Alt+E\n", "key Esc\n"},
        PopupCase{"GraphicsViewDialog", "G", "key F5\ntext abc\n", "key Esc\n"},
        PopupCase{"GraphicsViewPicture", "G", "key Alt+V\nkey i\n", "key a\n"},
        PopupCase{"BlackAndWhiteMenu", "P", "key Alt+S\n", "key Esc\n"}),
    [](const ::testing::TestParamInfo<PopupCase>& param_info) { return param_info.param.name; });

// This works on Screen, WindowMemory and Popup directly, without the editor, so that the test
// itself decides when each window closes.
TEST(PictureWindow, TheNoteOverThePictureSavesThePixelsUnderIt) {
  host::Session session(testing::editor_machine());
  Screen screen(session);
  screen.start("G");
  screen.fill(0, 0, 80, 25, '.', 0x1700);
  // The picture's bytes are taken from this memory too, beside the windows' records, so it is much
  // larger than in the test of a full memory below.
  WindowMemory memory(session.host(), 40000);
  const Rect rect{20, 6, 30, 8};
  Popup picture(screen, memory, rect, 0x7000, 4);
  ASSERT_TRUE(picture.shown());
  ASSERT_TRUE(screen.graphics());
  // The border takes one cell on each side, so the 30 by 8 window has 28 by 6 cells inside. The
  // picture's pixel rows are 6 times the cell height of the graphics mode.
  const int width = rect.width - 2;
  const std::vector<std::uint8_t> pixels =
      logo_pixels(width, (rect.height - 2) * screen.facts().graphics_cell_height);
  // The image is drawn through a far pointer, so the pixels must first be copied into the emulated
  // machine's memory.
  const FarPtr image = memory.take(static_cast<std::uint32_t>(pixels.size()));
  host::copy_into_memory(session.machine().memory(), image.linear(), pixels);
  screen.draw_image(0, 0, width, rect.height - 2, image);
  // A cursor left on would be part of the shots and could make them differ.
  screen.hide_cursor();
  const auto shot = [&] {
    return frontend::render_display(frontend::display_hardware_of(session.machine()));
  };
  const frontend::ScreenPicture with_picture = shot();
  {
    // The note covers rows 11 to 15 and the picture window rows 6 to 13, so it lies partly over
    // the picture and partly over the dots below. Leaving the block destroys it, and that gives
    // back both.
    Popup note(screen, memory, Rect{24, 11, 22, 5}, 0x7000);
    draw_frame(screen, note.rect(), 0x7000, "note");
    screen.hide_cursor();
    EXPECT_FALSE(same_screen(with_picture, shot()));
  }
  EXPECT_TRUE(same_screen(with_picture, shot()));
  // The pixels must come back from what the note saved, with the image not marked as lost on the
  // way.
  EXPECT_FALSE(screen.image_lost());
  EXPECT_FALSE(screen.take_failure().has_value());
}

struct PictureKeyCase {
  const char* name;
  const char* options;
  bool no_handles;  // the note over the picture can keep no pixels, so the driver loses them
};

void PrintTo(const PictureKeyCase& c, std::ostream* os) {
  *os << c.name;
}

class PictureKey : public ::testing::TestWithParam<PictureKeyCase> {};

// "Press a key." means one key: it takes the note and the picture away together, and the
// next key is the editor's again. Picture is the View menu's last item, reached with Up.
TEST_P(PictureKey, OneKeyClosesTheNoteAndThePicture) {
  TempFolder folder;
  const std::string file = folder.file("p.txt");
  write_bytes(file, "under the picture\n");
  host::HostConfig host_config;
  // Only the runs that open the picture get this host; the plain run keeps the usual one, so the
  // expected screen does not depend on the shortage.
  if (GetParam().no_handles) host_config.handle_count = 0;
  const std::string open = "key Alt+V\nkey Up\nkey Enter\n";
  const EditRun plain = run_editor(file, "", GetParam().options);
  const EditRun closed = run_editor(file, open + "key a\n", GetParam().options,
                                    testing::editor_machine(), host_config);
  EXPECT_TRUE(same_screen(still_picture(plain), still_picture(closed)));
  EXPECT_TRUE(closed.run.script_ended);

  // If the first key closed the note alone, Alt+X would go to the picture and the editor would run
  // on. If that key reached the text, the document would be changed and Alt+X would stop at a
  // question.
  const EditRun quit = run_editor(file, open + "key a\nkey Alt+X\n", GetParam().options,
                                  testing::editor_machine(), host_config);
  EXPECT_TRUE(quit.run.exit_status.has_value()) << "the editor still runs after Alt+X";
  // Nothing is left of the script, so the editor ended on Alt+X and not on an earlier key.
  EXPECT_EQ(quit.run.unplayed, 0u);
}

INSTANTIATE_TEST_SUITE_P(Views, PictureKey,
                         ::testing::Values(PictureKeyCase{"TextView", "", false},
                                           PictureKeyCase{"GraphicsView", "G", false},
                                           PictureKeyCase{"NoteKeepsNoPixels", "G", true}),
                         [](const ::testing::TestParamInfo<PictureKeyCase>& param_info) {
                           return param_info.param.name;
                         });

// The text dump of the graphics screen reads the note back as text; the picture's cells, which
// are no glyph, come out as spaces in the colour of their top left dot.
TEST(PictureWindow, ItsNoteReadsBackAsTextAndThePictureAsSpaces) {
  TempFolder folder;
  const std::string file = folder.file("p.txt");
  write_bytes(file, "under the picture\n");
  const EditRun run = run_editor(file, "key Alt+V\nkey i\n");
  const frontend::DisplayHardware hardware = frontend::display_hardware_of(run.session->machine());
  // The display has no character cells in this mode, so the text below has to be recovered from
  // the pixels.
  ASSERT_FALSE(run.picture().text.has_value()) << "the picture is in the graphics mode";
  const std::optional<frontend::TextScreen> text = frontend::screen_text(hardware);
  ASSERT_TRUE(text.has_value());
  const std::string plain = frontend::plain_text(*text);
  EXPECT_NE(plain.find("FN_DRAW_IMAGE"), std::string::npos) << plain;
  EXPECT_NE(plain.find("Press a key."), std::string::npos) << plain;
  // The middle of the logo, above the note: rings of colour, no character.
  const frontend::ScreenCell& logo = text->at(40, 9);
  EXPECT_EQ(logo.code, 0x20);
  // A space shows no foreground dots, so the cell's single colour is reported as both.
  EXPECT_EQ(logo.foreground, logo.background);
  EXPECT_NE(logo.background, text->at(0, 9).background) << "the logo's colour, not the page's";
}

TEST(PopupWindow, WithoutRoomForItsRecordItShowsNothingAndSaysSo) {
  host::Session session(testing::editor_machine());
  Screen screen(session);
  screen.start("");
  screen.fill(0, 0, 80, 25, 'x', 0x1700);
  // 256 bytes are too few for the record of the 40 by 10 window below, so opening it has to fail.
  WindowMemory memory(session.host(), 256);
  const auto shot = [&] {
    return frontend::render_display(frontend::display_hardware_of(session.machine()));
  };
  const frontend::ScreenPicture before = shot();
  {
    const Popup popup(screen, memory, Rect{10, 5, 40, 10}, 0x7000);
    // A popup that could not open is still an object whose destructor runs, so the screen is
    // compared only after the block, when closing has had its chance to do harm.
    EXPECT_FALSE(popup.shown());
  }
  EXPECT_TRUE(same_screen(before, shot()));
  // The constructor returns no error: the reason waits in the screen until it is taken, and
  // shown() tells only that the window failed.
  const auto failure = screen.take_failure();
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->find("no room for a window record"), std::string::npos) << *failure;
  // The refused window must leave no part of its record behind in the memory.
  EXPECT_EQ(memory.in_use(), 0u);
}

}  // namespace
}  // namespace pcscreen::apps::edit
