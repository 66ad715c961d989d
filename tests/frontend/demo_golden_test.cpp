// SPDX-License-Identifier: MIT
// The demo's screen as a monitor shows it, on displays of each kind and in the graphics mode,
// compared pixel for pixel with golden/demo_<name>.png (tools/regenerate-goldens.sh writes
// them with `pcscreen demo`; no test does).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/cli/demo_run.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/output/png_io.hpp"
#include "frontend/render/renderer.hpp"
#include "host/session.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen::frontend {
namespace {

// Runs the demo in a fresh session for each display, renders the resulting screen and counts the
// pixels that differ from a stored PNG. The case's name does double duty: it selects the golden
// file and becomes the test's name. The options string goes to the demo unchanged, which is how
// one adapter can serve for both the text and the graphics picture.
struct DemoCase {
  const char* name;
  pc::Adapter adapter;
  int rows;
  const char* options;
};

void PrintTo(const DemoCase& c, std::ostream* os) {
  *os << c.name;
}

class DemoGolden : public testing::TestWithParam<DemoCase> {};

TEST_P(DemoGolden, LooksAsTheGoldenPicture) {
  const DemoCase& c = GetParam();
  pc::MachineConfig config = pc::MachineConfig::profile(c.adapter);
  // The session is built from this config, so the row count has to be set before that.
  config.text_rows = c.rows;
  host::Session session(config);
  run_demo_application(session, c.options);
  const RgbImage shown = render_display(display_hardware_of(session.machine())).image;
  const RgbImage golden =
      read_png(std::filesystem::path(PCSCREEN_SOURCE_DIR) / "tests" / "frontend" / "golden" /
               (std::string("demo_") + c.name + ".png"));
  // These are fatal checks because the loops below use the golden picture's size to read both
  // pictures.
  ASSERT_EQ(shown.width(), golden.width());
  ASSERT_EQ(shown.height(), golden.height());
  int differing = 0;
  for (int y = 0; y < golden.height(); ++y) {
    for (int x = 0; x < golden.width(); ++x) {
      // Counting gives one failure with a total, where a check for each pixel could print
      // thousands.
      if (!(golden.at(x, y) == shown.at(x, y))) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "pixels that differ from demo_" << c.name << ".png";
}

INSTANTIATE_TEST_SUITE_P(Displays, DemoGolden,
                         testing::Values(DemoCase{"vga", pc::Adapter::kVgaColour, 25, ""},
                                         DemoCase{"mda", pc::Adapter::kMda, 25, ""},
                                         DemoCase{"cga_bw", pc::Adapter::kCga, 25, "P"},
                                         DemoCase{"ega_43_rows", pc::Adapter::kEgaColour, 43, ""},
                                         DemoCase{"graphics", pc::Adapter::kVgaColour, 25, "G"}),
                         [](const testing::TestParamInfo<DemoCase>& param) {
                           // gtest accepts only letters, digits and underscores here and needs
                           // each name to be unique, so a new case must keep to that.
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace pcscreen::frontend
