// The editor's screens after the key scripts in tests/apps/edit/golden, compared pixel for
// pixel with the PNGs there. tools/regenerate-goldens.sh writes new ones after a deliberate
// change (no test ever does); look at them before committing them.
#include <gtest/gtest.h>

#include <filesystem>

#include "edit_fixture.hpp"
#include "frontend/render/output/png_io.hpp"

namespace pcscreen::apps::edit {
namespace {

struct GoldenCase {
  const char* name;  // golden/<name>.keys is the script, golden/<name>.png the picture
  const char* png;
  const char* options;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.name;
}

const std::filesystem::path kGolden =
    std::filesystem::path(PCSCREEN_SOURCE_DIR) / "tests" / "apps" / "edit" / "golden";

// The command line runs in the golden folder and names the sample by its own name, which the
// status line shows: so does the test.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

class EditGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(EditGolden, MatchesThePicture) {
  const GoldenCase& c = GetParam();
  const InFolder here(kGolden);
  testing::EditRun run;
  run.session = std::make_unique<host::Session>(testing::editor_machine());
  run.app = std::make_unique<EditorApp>(EditOptions{"sample.txt", c.options});
  run.run = live::run_headless(*run.session, std::ref(*run.app),
                               live::read_key_script_file(std::string(c.name) + ".keys"));
  ASSERT_TRUE(run.run.script_ended);
  // As the command line renders it (the cursor included).
  const frontend::ScreenPicture shown =
      frontend::render_display(frontend::display_hardware_of(run.session->machine()));
  const frontend::RgbImage golden = frontend::read_png(c.png);
  ASSERT_EQ(shown.image.width(), golden.width());
  ASSERT_EQ(shown.image.height(), golden.height());
  int differing = 0;
  for (int y = 0; y < golden.height(); ++y) {
    for (int x = 0; x < golden.width(); ++x) {
      if (!(golden.at(x, y) == shown.image.at(x, y))) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "pixels that differ from " << c.png;
}

INSTANTIATE_TEST_SUITE_P(Screens, EditGolden,
                         ::testing::Values(GoldenCase{"menu", "edit_menu.png", ""},
                                           GoldenCase{"picture", "edit_graphics.png", "G"}),
                         [](const ::testing::TestParamInfo<GoldenCase>& param_info) {
                           return param_info.param.name;
                         });

}  // namespace
}  // namespace pcscreen::apps::edit
