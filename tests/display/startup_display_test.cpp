// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "display/display_types.hpp"
#include "display_fixture.hpp"
#include "pc/core/bios_data_area.hpp"

namespace pcscreen::display {
namespace {

using pc::Adapter;
using pc::MachineConfig;
using testing::DisplayBench;

struct StartUpCase {
  std::string name;
  Adapter adapter;
  std::optional<std::string> options;
  std::uint16_t type;
  std::uint16_t limits;
  std::uint8_t mode;  // the BIOS video mode after FN_INIT
};

// What the host sees in ScreenInfo after its first FN_INIT, and the mode the display is left in.
TEST(StartUpDisplay, TheRecordShowsTheTypeAndLimitsOfEachProfile) {
  const StartUpCase cases[] = {
      {"MDA", Adapter::kMda, {}, DT_MDA, 0x2208, 7},
      {"MDA, P", Adapter::kMda, "P", DT_MDA, 0x2208, 7},
      {"Hercules", Adapter::kHercules, {}, DT_HERCULES, 0x2208, 7},
      {"CGA", Adapter::kCga, {}, DT_CGA, 0xFF00, 3},
      {"CGA, p", Adapter::kCga, "p", DT_CGA_BW, 0x2200, 3},
      {"EGA colour, P", Adapter::kEgaColour, "P", DT_EGA_BW, 0x2200, 3},
      {"EGA mono, P", Adapter::kEgaMono, "P", DT_EGA_MONO, 0x2208, 7},
      {"EGA on a CGA monitor, P", Adapter::kEgaCgaMonitor, "P", DT_EGA_CGA_MONITOR, 0x2200, 3},
      {"MCGA, P", Adapter::kMcgaColour, "P", DT_MCGA_BW, 0x2200, 3},
      {"MCGA mono", Adapter::kMcgaMono, {}, DT_MCGA, 0xFF00, 3},
      {"VGA colour", Adapter::kVgaColour, {}, DT_VGA_COLOR, 0xFF00, 3},
      {"VGA colour, P", Adapter::kVgaColour, "P", DT_VGA_BW, 0x2200, 3},
      {"VGA mono, P", Adapter::kVgaMono, "P", DT_VGA_MONO, 0x2208, 7},
  };
  for (const StartUpCase& c : cases) {
    DisplayBench bench(MachineConfig::profile(c.adapter));
    ASSERT_EQ(bench.client.init(c.options), 0) << c.name;
    EXPECT_EQ(bench.info_word(ScreenInfo::kType), c.type) << c.name;
    EXPECT_EQ(bench.info_word(ScreenInfo::kLimits), c.limits) << c.name;
    EXPECT_EQ(bench.machine.bios_byte(pc::BiosDataArea::kVideoMode), c.mode) << c.name;
  }
}

// A VGA found in mode 7 is driven as a monochrome display: mode 7 stays, and the grey flag has
// the BIOS sum the colours to grey.
TEST(StartUpDisplay, AVgaInModeSevenStaysMonochromeInGrey) {
  MachineConfig config = MachineConfig::profile(Adapter::kVgaColour);
  config.video_mode = 7;
  DisplayBench bench(config);
  ASSERT_EQ(bench.client.init(std::nullopt), 0);
  EXPECT_EQ(bench.info_word(ScreenInfo::kType), DT_VGA_MONO);
  EXPECT_EQ(bench.state().display.grey_flag, 1);
  EXPECT_EQ(bench.state().life.video_buffer, (FarPtr{0x0000, 0xB000}));
  EXPECT_NE(
      bench.machine.bios_byte(pc::BiosDataArea::kVideoFlags) & pc::BiosDataArea::kFlagGreySumming,
      0);
  EXPECT_FALSE(bench.machine.vga()->blink_enabled());
}

// A type the host writes survives a suspend and picks the mapper, limits and mode of the next
// start-up.
TEST(StartUpDisplay, ATypeTheHostWritesTakesEffectAtTheNextStartUp) {
  DisplayBench bench(MachineConfig::profile(Adapter::kVgaColour));
  ASSERT_EQ(bench.client.init(std::nullopt), 0);
  ASSERT_EQ(bench.info_word(ScreenInfo::kLimits), 0xFF00);
  bench.set_info_word(ScreenInfo::kType, DT_MONO_KEEP);
  ASSERT_EQ(bench.client.suspend(), 0);
  ASSERT_EQ(bench.client.init(std::nullopt), 0);
  EXPECT_EQ(bench.info_word(ScreenInfo::kType), DT_MONO_KEEP);
  EXPECT_EQ(bench.info_word(ScreenInfo::kLimits), 0x2208);
  EXPECT_EQ(bench.machine.bios_byte(pc::BiosDataArea::kVideoMode), 7);
  EXPECT_EQ(bench.client.adjust_attr(0x2200), 0x2000);  // the monochrome mapper is active
}

// Rows the host writes are the rows of the active presentation: hiding the cursor puts it one
// row below them.
TEST(StartUpDisplay, RowsTheHostWritesAreThoseOfThePresentation) {
  DisplayBench bench(MachineConfig::profile(Adapter::kVgaColour));
  ASSERT_EQ(bench.client.init(std::nullopt), 0);
  bench.set_info_word(ScreenInfo::kRows, 12);
  ASSERT_EQ(bench.client.hide_cursor(), 0);
  EXPECT_EQ(bench.machine.bios_cursor_position().row, 12);
}

// Columns the host writes are the width of the video rows the text writer fills.
TEST(StartUpDisplay, ColumnsTheHostWritesAreTheWidthOfTheVideoRows) {
  DisplayBench bench(MachineConfig::profile(Adapter::kVgaColour));
  ASSERT_EQ(bench.client.init(std::nullopt), 0);
  bench.set_info_word(ScreenInfo::kColumns, 40);
  ASSERT_EQ(bench.client.write_text(0, 1, "A", 0x1E00), 0);
  const std::uint32_t cell = 0xB8000 + (1 * 40 + 0) * 2;
  EXPECT_EQ(bench.machine.memory().read8(cell), 'A');
  EXPECT_EQ(bench.machine.memory().read8(cell + 1), 0x1E);  // through the colour mapper
}

}  // namespace
}  // namespace pcscreen::display
