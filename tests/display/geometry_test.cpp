// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "display/detection.hpp"
#include "display_fixture.hpp"

namespace pcscreen::display {
namespace {

using testing::DisplayBench;

// Checks how compute_geometry turns pixel and cell sizes into graphics columns and rows, then
// keeps the larger of the text and graphics figures. The table test writes text sizes to driver
// state and graphics sizes to the emulated record before the call. The second test runs real
// detection first and shows that stale graphics figures do not survive.
struct GeometryCase {
  const char* name;
  std::uint16_t text_cols, text_rows;
  std::uint16_t pixel_width, pixel_height, cell_width, cell_height;
  // Expected results: gfx is pixel size divided by cell size, or 0 for both when either cell size
  // is 0, and max is taken separately for columns and rows.
  std::uint16_t gfx_cols, gfx_rows, max_cols, max_rows;
};

// In the last row 641 / 7 gives 91 and 479 / 20 gives 23, remainders dropped. The maxima then come
// from different sources: 91 columns from graphics, 25 rows from text.
constexpr GeometryCase kCases[] = {
    {"no graphics: the text geometry", 80, 25, 0, 0, 0, 0, 0, 0, 80, 25},
    {"no graphics, 43 rows", 80, 43, 0, 0, 0, 0, 0, 0, 80, 43},
    {"25 rows, cell 19", 80, 25, 640, 480, 8, 19, 80, 25, 80, 25},
    {"28 rows, cell 17", 80, 28, 640, 480, 8, 17, 80, 28, 80, 28},
    {"50 rows, cell 9: the images hold 53", 80, 50, 640, 480, 8, 9, 80, 53, 80, 53},
    {"wider text than graphics", 132, 25, 640, 480, 8, 19, 80, 25, 132, 25},
    {"pixel sizes without a cell height are not divided", 80, 25, 640, 480, 8, 0, 0, 0, 80, 25},
    {"pixel sizes without a cell width are not divided", 80, 25, 640, 480, 0, 19, 0, 0, 80, 25},
    {"integer division", 40, 25, 641, 479, 7, 20, 91, 23, 91, 25},
};

TEST(ComputeGeometry, DividesTheGraphicsFieldsAndTakesTheLargerOfEachPair) {
  for (const GeometryCase& c : kCases) {
    // A new bench for each case keeps one case's results from passing for the next one's.
    DisplayBench bench(pc::MachineConfig::profile(pc::Adapter::kVgaColour));
    driver::DriverState& state = bench.state();
    state.display.text_cols = c.text_cols;
    state.display.text_rows = c.text_rows;
    bench.set_info_word(ScreenInfo::kPixelWidth, c.pixel_width);
    bench.set_info_word(ScreenInfo::kPixelHeight, c.pixel_height);
    bench.set_info_word(ScreenInfo::kGfxCellWidth, c.cell_width);
    bench.set_info_word(ScreenInfo::kGfxCellHeight, c.cell_height);
    compute_geometry(state);
    EXPECT_EQ(state.display.gfx_cols, c.gfx_cols) << c.name;
    EXPECT_EQ(state.display.gfx_rows, c.gfx_rows) << c.name;
    EXPECT_EQ(state.display.max_cols, c.max_cols) << c.name;
    EXPECT_EQ(state.display.max_rows, c.max_rows) << c.name;
  }
}

// Until the graphics probe fills the record, detection and geometry give the text geometry.
TEST(ComputeGeometry, AfterDetectionWithoutAProbeIsTheTextGeometry) {
  pc::MachineConfig config = pc::MachineConfig::profile(pc::Adapter::kVgaColour);
  config.text_rows = 50;
  DisplayBench bench(config);
  driver::DriverState& state = bench.state();
  // If these survived, the maxima would be 99 by 99 instead of 80 by 50.
  state.display.gfx_cols = 99;  // left over from an earlier start-up
  state.display.gfx_rows = 99;
  // Comes before detect_display, which expects the entry mode to be in driver state already.
  bench.read_entry_mode();
  detect_display(state);
  compute_geometry(state);
  EXPECT_EQ(state.display.gfx_cols, 0);
  EXPECT_EQ(state.display.gfx_rows, 0);
  EXPECT_EQ(state.display.max_cols, 80);
  EXPECT_EQ(state.display.max_rows, 50);
}

}  // namespace
}  // namespace pcscreen::display
