// SPDX-License-Identifier: MIT
#include "frontend/cli/demo_run.hpp"

#include <gtest/gtest.h>

#include <string>

#include "frontend/cli/demo_screen.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/output/text_dump.hpp"
#include "frontend/render/recovery/screen_text.hpp"
#include "frontend/render/renderer.hpp"
#include "host/session.hpp"

namespace pcscreen::frontend {
namespace {

// The demo's screen on the default machine, as the monitor shows it.
constexpr const char* kVgaScreen =
    R"( File  Edit  Search  View  Options  Help                          pcscreen demo
╔═════════════════════════════════ NOTES.TXT ══════════════════════════════════╗
║ Project notes                                                                ║
║ ─────────────                                                                ║
║ The driver keeps a shadow image of the screen and compares it with a         ║
║ mirror, so only the cells that changed reach video memory.                   ║
║                                                                              ║
║   • Logical attributes map onto mono, colour and black-and-white screens.    ║
║   • Popup windows save what lies under them and put it back.                 ║
║   • Keys, the mouse, the palette and the beep share one entry point.         ║
║                                                                              ║
║ ┌──────────┬─────────┬──────────┐                                            ║
║ │ Adapter  │ Rows    │ Cell     │                                            ║
║ ├──────────┼─────────┼──────────┤                                            ║
║ │ MDA      │ 25      │ 9 x 14   │                                            ║
║ │ CGA      │ 25      │ 8 x 8    │                                            ║
║ │ EGA      │ 25, 43  │ 8 x 14   │                                            ║
║ │ VGA      │ 25 - 50 │ 9 x 16   │                                            ║
║ └──────────┴─────────┴──────────┘                                            ║
║ See also: docs/ARCHITECTURE.md                                               ║
║  Unsaved changes                                                             ║
║                                                                              ║
║                                                                              ║
╚══════════════════════════════════════════════════════════════════════════════╝
 F1 Help  F2 Save  F3 Open  F10 Menu          │ Ln 4, Col 59 │ VGA colour 80x25
)";

// Takes the adapter's usual profile and changes only the row count. The result is meant for the
// Session constructor, so that the machine starts with that many rows.
pc::MachineConfig machine_of(pc::Adapter adapter, int rows) {
  pc::MachineConfig config = pc::MachineConfig::profile(adapter);
  config.text_rows = rows;
  return config;
}

// Renders what the session's machine shows and returns the text part of the picture. It suits text
// modes only, as a graphics picture has no text part. A fatal gtest check cannot be used in a
// function that returns a value, so a missing text part is recorded as a failure and a default
// TextScreen is returned to let the caller finish.
TextScreen monitor_text(host::Session& session) {
  const ScreenPicture picture = render_display(display_hardware_of(session.machine()));
  EXPECT_TRUE(picture.text.has_value());
  return picture.text.value_or(TextScreen());
}

// Returns the last line that is not empty, without its newline. For "ab\ncd\n", end is 4 and start
// is 2, so the result is the two characters from index 3, "cd". Text made only of newlines gives
// an empty string: end is npos, and substr starts at the very end of the text.
std::string last_line(const std::string& text) {
  const std::size_t end = text.find_last_not_of('\n');
  // Searching back from end skips the trailing newlines. npos here means there is no earlier line,
  // so the result starts at index 0.
  const std::size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

TEST(DemoApplication, LeavesTheApplicationScreenOnTheDefaultMachine) {
  host::Session session;
  run_demo_application(session, "");
  // The expected screen is a raw string, so each line break in it counts, the one after the status
  // line included.
  EXPECT_EQ(plain_text(monitor_text(session)), kVgaScreen);
}

// In the graphics mode the driver draws the same cells as dots: read back from the dots, the
// screen is the text mode's, row for row (the table's ruled line under its header included).
// The picture is painted as the PNG is, with the text cursor.
TEST(DemoApplication, TheGraphicsScreenReadsBackAsTheTextScreen) {
  host::Session session(pc::MachineConfig::profile(pc::Adapter::kVgaColour));
  run_demo_application(session, "G");
  const DisplayHardware hardware = display_hardware_of(session.machine());
  // Without this check the demo could stay in text mode and the comparison below would still pass,
  // proving nothing about the dots.
  ASSERT_FALSE(render_display(hardware).text.has_value()) << "the demo is in the graphics mode";
  const std::optional<TextScreen> text = screen_text(hardware);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(plain_text(*text), kVgaScreen);
  // The colours too: the frame's, the heading's and the selected table row's.
  host::Session text_mode;
  // A second session in text mode supplies the expected colours, so the two modes are held to each
  // other and not to fixed values.
  run_demo_application(text_mode, "");
  const TextScreen expected = monitor_text(text_mode);
  // Each pair is a column and a row, both from zero: the frame's top left corner, the P of
  // "Project notes", the line under the table's header, the G of the VGA row and the U of "Unsaved
  // changes".
  for (const auto& [col, row] :
       {std::pair{0, 1}, std::pair{2, 2}, std::pair{4, 13}, std::pair{5, 17}, std::pair{3, 20}}) {
    EXPECT_EQ(text->at(col, row).foreground, expected.at(col, row).foreground) << col << "," << row;
    EXPECT_EQ(text->at(col, row).background, expected.at(col, row).background) << col << "," << row;
  }
}

// One run of the demo and the whole bottom line it must leave. Rows and adapter configure the
// machine; the options go to the demo, where "P" on a colour VGA makes the line say "VGA b/w".
struct StatusCase {
  pc::Adapter adapter;
  int rows;
  const char* options;
  const char* status_line;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
  *os << pc::adapter_name(c.adapter) << " " << c.rows << " rows options '" << c.options << "'";
}

class DemoStatusLine : public testing::TestWithParam<StatusCase> {};

TEST_P(DemoStatusLine, NamesTheDisplayTheDriverFound) {
  const StatusCase c = GetParam();
  host::Session session(machine_of(c.adapter, c.rows));
  const DemoDisplay display = run_demo_application(session, c.options);
  // The row count is checked twice: here as the demo reports it, and below as the rendered screen
  // has it.
  EXPECT_EQ(display.rows, c.rows);
  const TextScreen text = monitor_text(session);
  EXPECT_EQ(text.rows(), c.rows);
  EXPECT_EQ(last_line(plain_text(text)), c.status_line);
}

// The display's name sits at the right, so a longer one pushes the cursor position to the left.
// "EGA mono 80x25" is five characters longer than "MDA 80x25", and its line has 12 blanks after
// "F10 Menu" where the MDA line has 17. A change to a name therefore changes the padding expected
// here.
INSTANTIATE_TEST_SUITE_P(
    Displays, DemoStatusLine,
    testing::Values(
        StatusCase{
            pc::Adapter::kMda, 25, "",
            " F1 Help  F2 Save  F3 Open  F10 Menu                 │ Ln 4, Col 59 │ MDA 80x25"},
        StatusCase{
            pc::Adapter::kCga, 25, "",
            " F1 Help  F2 Save  F3 Open  F10 Menu                 │ Ln 4, Col 59 │ CGA 80x25"},
        StatusCase{
            pc::Adapter::kEgaMono, 25, "",
            " F1 Help  F2 Save  F3 Open  F10 Menu            │ Ln 4, Col 59 │ EGA mono 80x25"},
        StatusCase{
            pc::Adapter::kVgaColour, 50, "",
            " F1 Help  F2 Save  F3 Open  F10 Menu          │ Ln 4, Col 59 │ VGA colour 80x50"},
        StatusCase{
            pc::Adapter::kVgaColour, 25, "P",
            " F1 Help  F2 Save  F3 Open  F10 Menu             │ Ln 4, Col 59 │ VGA b/w 80x25"}));

TEST(DemoApplication, DrawsInSeveralAttributesWithBrightBackgrounds) {
  host::Session session;
  run_demo_application(session, "");
  const TextScreen text = monitor_text(session);
  // These are the standard 16-colour values: AAh for a channel that is on, with 55h added to all
  // three channels for a bright colour. Light red is thus AA0000h plus 555555h, or FF5555h.
  const Rgb black{0, 0, 0};
  const Rgb grey{0xAA, 0xAA, 0xAA};
  const Rgb blue{0, 0, 0xAA};
  const Rgb light_red{0xFF, 0x55, 0x55};
  EXPECT_EQ(text.at(2, 0).foreground, black) << "menu bar";
  EXPECT_EQ(text.at(2, 0).background, grey);
  EXPECT_EQ(text.at(1, 0).foreground, (Rgb{0xAA, 0, 0})) << "hotkey letter";
  EXPECT_EQ(text.at(2, 5).background, blue) << "work area";
  // Bit 7 of a text attribute means either blinking or a bright background. With blinking enabled
  // this cell would have a plain red background and blink, so the two checks together pin down the
  // mode.
  EXPECT_EQ(text.at(3, 20).background, light_red) << "a bright background, blink off";
  EXPECT_FALSE(text.at(3, 20).blink);
}

TEST(DemoApplication, UnderlinesTheLinkOnAMonochromeDisplay) {
  host::Session session(machine_of(pc::Adapter::kMda, 25));
  run_demo_application(session, "");
  const TextScreen text = monitor_text(session);
  // Column 12 is the d of "docs", and column 2 in the next check is the S of "See also:". Testing
  // both shows that the underline belongs to the link and not to the whole row.
  EXPECT_TRUE(text.at(12, 19).underline) << "docs/ARCHITECTURE.md";
  EXPECT_FALSE(text.at(2, 19).underline) << "See also:";
}

// Calls the drawing steps one at a time, so that the screen can be captured both before and after
// the dialog. The driver is initialised first, and the display read after that is passed to both
// drawing calls and to the box calculation.
TEST(DemoApplication, TheDialogCoversTheWorkAreaAndCastsAShadow) {
  host::Session session;
  ASSERT_EQ(session.client().init(""), 0);
  const DemoDisplay display = read_screen_info(session);
  draw_application(session.client(), display);
  const TextScreen before = monitor_text(session);
  const DialogBox box = dialog_box(display);
  draw_dialog(session.client(), display, box);
  const TextScreen shown = monitor_text(session);

  const std::string text = plain_text(shown);
  // The dialog's top border cuts into the "Popup windows" line after "windo", which puts its
  // corner at column 17 of row 8. Matching the text on both sides of the cut checks the position
  // and the title at once.
  EXPECT_NE(text.find("║   • Popup windo╔══════════════ Save changes? ═══════════════╗"),
            std::string::npos)
      << text;
  // The shadow keeps the characters under it and darkens them.
  const int shadow_col = box.col + box.width;
  const int shadow_row = box.row + 2;
  // The character is compared with the earlier capture, so this check holds whatever text the demo
  // puts there.
  EXPECT_EQ(shown.at(shadow_col, shadow_row).code, before.at(shadow_col, shadow_row).code);
  EXPECT_EQ(shown.at(shadow_col, shadow_row).background, (Rgb{0, 0, 0}));
  EXPECT_EQ(shown.at(shadow_col, shadow_row).foreground, (Rgb{0x55, 0x55, 0x55}));
}

TEST(DemoApplication, TerminatingTheDriverLeavesAnEmptyScreen) {
  host::Session session;
  run_demo_application(session, "");
  ASSERT_EQ(session.client().terminate(), 0);
  // plain_text leaves out the blanks at the end of a row and ends each row with a newline, so 25
  // empty rows come out as 25 newlines.
  EXPECT_EQ(plain_text(monitor_text(session)), std::string(25, '\n'));
}

}  // namespace
}  // namespace pcscreen::frontend
