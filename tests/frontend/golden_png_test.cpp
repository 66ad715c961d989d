// The renderer's pictures of the test cards, compared pixel for pixel with the PNGs in
// tests/frontend/golden. After a deliberate change to the picture, tools/regenerate-goldens.sh
// writes new ones (no test ever does); look at them before committing them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/cli/test_card.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/output/png_io.hpp"
#include "frontend/render/renderer.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen::frontend {
namespace {

// Draws a test card on a machine of each display kind, renders it and compares the picture with a
// stored PNG. The comparison hands back a gtest result that carries its own explanation, which the
// test puts into its failure message. On a mismatch the rendered picture is also saved to the
// temporary directory, so that it can be looked at beside the golden one. The card's kind is used
// twice, to configure the machine and to draw, and the two must agree.
struct GoldenCase {
  const char* name;  // the file is tests/frontend/golden/<name>.png
  pc::Adapter adapter;
  int rows;
  TestCardKind kind;
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.name;
}

// Builds the path from the source tree's root, so the case "mode12h" reads
// tests/frontend/golden/mode12h.png there.
std::filesystem::path golden_path(const char* name) {
  return std::filesystem::path(PCSCREEN_SOURCE_DIR) / "tests" / "frontend" / "golden" /
         (std::string(name) + ".png");
}

// Where the first difference is and how many pixels differ, for a failure people can act on.
testing::AssertionResult same_pixels(const RgbImage& expected, const RgbImage& actual) {
  // Sizes are compared first because the loops take their limits from the expected picture and use
  // them to read the actual one too.
  if (expected.width() != actual.width() || expected.height() != actual.height()) {
    return testing::AssertionFailure()
           << "size " << actual.width() << "x" << actual.height() << ", golden " << expected.width()
           << "x" << expected.height();
  }
  int differing = 0;
  int first_x = -1;
  int first_y = -1;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      if (expected.at(x, y) == actual.at(x, y)) continue;
      // The count is tested before it goes up, so the position is stored for the first difference
      // only. The scan runs row by row, which makes that the topmost one, and the leftmost in its
      // row.
      if (differing++ == 0) {
        first_x = x;
        first_y = y;
      }
    }
  }
  if (differing == 0) return testing::AssertionSuccess();
  // The position is still -1, -1 when nothing differs, so these reads have to stay below the
  // return for equal pictures.
  const Rgb want = expected.at(first_x, first_y);
  const Rgb got = actual.at(first_x, first_y);
  return testing::AssertionFailure()
         << differing << " pixels differ; the first at (" << first_x << ", " << first_y << ") is "
         << int{got.r} << "," << int{got.g} << "," << int{got.b} << ", golden " << int{want.r}
         << "," << int{want.g} << "," << int{want.b};
}

class GoldenPng : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenPng, TestCardLooksAsTheGoldenImage) {
  const GoldenCase c = GetParam();
  pc::Machine machine(test_card_machine(c.adapter, c.rows, c.kind));
  draw_test_card(machine, c.kind);
  const RgbImage actual = render_display(display_hardware_of(machine)).image;
  const RgbImage expected = read_png(golden_path(c.name));
  const testing::AssertionResult same = same_pixels(expected, actual);
  if (!same) {
    // Keep the picture for a look; the test itself never touches the goldens.
    const auto kept = std::filesystem::temp_directory_path() /
                      (std::string("pcscreen-actual-") + c.name + ".png");
    // The picture is written before the failure is reported, so the path in the message leads to a
    // file. The name depends on the case alone: cga_text gives pcscreen-actual-cga_text.png on
    // every run.
    write_png(kept, actual);
    ADD_FAILURE() << c.name << ": " << same.message() << " (this run's picture: " << kept.string()
                  << ")";
  }
}

// No name generator is given, so gtest numbers these tests from 0, and a case added in the middle
// shifts the numbers after it. Each case needs its PNG in the golden directory before it can pass.
INSTANTIATE_TEST_SUITE_P(
    Classes, GoldenPng,
    testing::Values(GoldenCase{"mono_text", pc::Adapter::kMda, 25, TestCardKind::kText},
                    GoldenCase{"colour_text", pc::Adapter::kVgaColour, 25, TestCardKind::kText},
                    GoldenCase{"rows50", pc::Adapter::kVgaColour, 50, TestCardKind::kText},
                    GoldenCase{"mode12h", pc::Adapter::kVgaColour, 25, TestCardKind::kPlanar},
                    GoldenCase{"cga_text", pc::Adapter::kCga, 25, TestCardKind::kText},
                    GoldenCase{"ega_text", pc::Adapter::kEgaColour, 25, TestCardKind::kText},
                    GoldenCase{"ega_43_rows", pc::Adapter::kEgaColour, 43, TestCardKind::kText},
                    GoldenCase{"ega_mono_text", pc::Adapter::kEgaMono, 25, TestCardKind::kText},
                    GoldenCase{"ega_cga_monitor_text", pc::Adapter::kEgaCgaMonitor, 25,
                               TestCardKind::kText},
                    GoldenCase{"hercules_text", pc::Adapter::kHercules, 25, TestCardKind::kText},
                    GoldenCase{"mcga_text", pc::Adapter::kMcgaColour, 25, TestCardKind::kText},
                    GoldenCase{"vga_mono_text", pc::Adapter::kVgaMono, 25, TestCardKind::kText},
                    GoldenCase{"vga_28_rows", pc::Adapter::kVgaColour, 28, TestCardKind::kText}));

}  // namespace
}  // namespace pcscreen::frontend
