// SPDX-License-Identifier: MIT
// The editor's screens as the user sees them, after the key scripts in
// tests/apps/edit/golden/screens: the characters and their colours (golden/<name>.ansi, 24-bit ANSI
// text) in text views, the pixels (golden/<name>.png) in the graphics view. Menus opened by key and
// by mouse, dialogs, the help screen, finds at and past the end of a line, selections over several
// lines with the view scrolled down and sideways. tools/regenerate-goldens.sh writes them after a
// deliberate change; no test does.
#include <gtest/gtest.h>

#include <filesystem>

#include "edit_fixture.hpp"
#include "frontend/render/output/png_io.hpp"

namespace pcscreen::apps::edit {
namespace {

struct ScreenCase {
  const char* name;  // golden/<name>.keys is the script
  const char* options;
  bool graphics;  // golden/<name>.png rather than golden/<name>.ansi
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.name;
}

const std::filesystem::path kGolden =
    std::filesystem::path(PCSCREEN_SOURCE_DIR) / "tests" / "apps" / "edit" / "golden" / "screens";

// The cases of tools/regenerate-goldens.sh, which runs each on long.txt.
const ScreenCase kCases[] = {
    {"file_menu_by_key", "", false},
    {"edit_menu_by_mouse", "", false},
    {"search_menu_by_f10", "", false},
    {"view_menu_rows", "", false},
    {"about_box", "", false},
    {"help_screen", "", false},
    {"palette_dialog", "", false},
    {"palette_edges", "", false},
    {"go_to_line_dialog", "", false},
    {"find_at_line_end", "", false},
    {"find_across_line_end", "", false},
    {"selection_scrolled", "", false},
    {"selection_sideways", "", false},
    {"black_and_white", "", false},
    {"rows_50", "", false},
    {"graphics_selection", "G", true},
};

class EditScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(EditScreen, IsTheGoldenOne) {
  const ScreenCase& c = GetParam();
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(kGolden);  // the status line names the file as given
  testing::EditRun run;
  run.session = std::make_unique<host::Session>(testing::editor_machine());
  run.app = std::make_unique<EditorApp>(EditOptions{"long.txt", c.options});
  run.run = live::run_headless(*run.session, std::ref(*run.app),
                               live::read_key_script_file(std::string(c.name) + ".keys"));
  std::filesystem::current_path(saved);
  ASSERT_TRUE(run.run.script_ended);
  const frontend::ScreenPicture shown =
      frontend::render_display(frontend::display_hardware_of(run.session->machine()));
  if (c.graphics) {
    ASSERT_FALSE(shown.text.has_value());
    const frontend::RgbImage golden = frontend::read_png((kGolden / c.name).string() + ".png");
    ASSERT_EQ(shown.image.width(), golden.width());
    ASSERT_EQ(shown.image.height(), golden.height());
    int differing = 0;
    for (int y = 0; y < golden.height(); ++y) {
      for (int x = 0; x < golden.width(); ++x) {
        if (!(golden.at(x, y) == shown.image.at(x, y))) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "pixels that differ from " << c.name << ".png";
    return;
  }
  ASSERT_TRUE(shown.text.has_value());
  const std::string golden = testing::read_bytes((kGolden / c.name).string() + ".ansi");
  ASSERT_FALSE(golden.empty()) << c.name << ".ansi";
  const std::string screen = frontend::ansi_text(*shown.text, frontend::ColourDepth::kTrueColour);
  EXPECT_EQ(screen, golden) << "as plain text:\n" << frontend::plain_text(*shown.text);
}

INSTANTIATE_TEST_SUITE_P(Screens, EditScreen, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScreenCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace pcscreen::apps::edit
