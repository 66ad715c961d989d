// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "display/detection.hpp"
#include "display/display_types.hpp"
#include "display_fixture.hpp"

namespace pcscreen::display {
namespace {

using testing::DisplayBench;

// Checks what the driver derives from a display type code: its black-and-white variant, text mode,
// text buffer and grey flag. One table of expected results drives every test but the last. It is
// applied first to the functions that take a type directly, then to those that read the type word
// from the emulated record and store their results in driver state. Rows in a fixture test share
// one bench, so each pass has to set up the state it depends on.
constexpr FarPtr kMonoBuffer{0x0000, 0xB000};
constexpr FarPtr kColourBuffer{0x0000, 0xB800};

struct TypeRow {
  std::uint16_t type;
  // The type word expected after apply_bw_option; it equals type where the option changes nothing.
  std::uint16_t with_option_p;
  std::uint16_t mode;
  bool mono_buffer;
  // Narrower than mono_buffer: DT_MDA, DT_HERCULES and DT_MONO_KEEP also give mode 7 but leave the
  // flag at 0.
  bool sets_grey_flag;
};

// Every code of the type table, the unused 53, and values only a host would store.
constexpr TypeRow kTypes[] = {
    {0, 0, 3, false, false},
    {DT_MDA, DT_MDA, 7, true, false},
    {DT_CGA, DT_CGA_BW, 3, false, false},
    {DT_CGA_BW, DT_CGA_BW, 3, false, false},
    {DT_EGA_COLOR, DT_EGA_BW, 3, false, false},
    {DT_EGA_MONO, DT_EGA_MONO, 7, true, true},
    {DT_EGA_BW, DT_EGA_BW, 3, false, false},
    {DT_MCGA, DT_MCGA_BW, 3, false, false},
    {53, 53, 3, false, false},
    {DT_MCGA_BW, DT_MCGA_BW, 3, false, false},
    {DT_VGA_COLOR, DT_VGA_BW, 3, false, false},
    {DT_VGA_MONO, DT_VGA_MONO, 7, true, true},
    {DT_VGA_BW, DT_VGA_BW, 3, false, false},
    {DT_HERCULES, DT_HERCULES, 7, true, false},
    {DT_MONO_KEEP, DT_MONO_KEEP, 7, true, false},
    {DT_EGA_CGA_MONITOR, DT_EGA_CGA_MONITOR, 3, false, false},
    {45, 45, 3, false, false},
    {61, 61, 3, false, false},
    {0x8000 | DT_MDA, 0x8000 | DT_MDA, 3, false, false},
    {0xFFFF, 0xFFFF, 3, false, false},
};

TEST(TextModeAndBuffer, FollowTheMonochromeClass) {
  for (const TypeRow& row : kTypes) {
    EXPECT_EQ(text_mode_for(row.type), row.mode) << row.type;
    EXPECT_EQ(text_buffer_for(row.type), row.mono_buffer ? kMonoBuffer : kColourBuffer) << row.type;
  }
}

class DisplayChoice : public ::testing::Test {
 protected:
  DisplayChoice() : bench(pc::MachineConfig::profile(pc::Adapter::kVgaColour)) {}

  void set_type(std::uint16_t type) { bench.set_info_word(ScreenInfo::kType, type); }
  std::uint16_t type() { return bench.info_word(ScreenInfo::kType); }

  DisplayBench bench;
};

TEST_F(DisplayChoice, OptionPTurnsColourTypesIntoTheirBlackAndWhiteVariants) {
  for (const TypeRow& row : kTypes) {
    set_type(row.type);
    apply_bw_option(bench.state());
    EXPECT_EQ(type(), row.with_option_p) << row.type;
    // The second call must change nothing: DT_CGA has already become DT_CGA_BW, which maps to
    // itself.
    apply_bw_option(bench.state());
    EXPECT_EQ(type(), row.with_option_p) << row.type << " twice";
  }
}

TEST_F(DisplayChoice, ModeAndBufferComeFromTheTypeInScreenInfo) {
  for (const TypeRow& row : kTypes) {
    driver::DriverState& state = bench.state();
    // Cleared for each row because choose_mode_and_buffer leaves a set flag alone; otherwise the 1
    // from DT_EGA_MONO would carry over into the DT_EGA_BW row, which expects 0.
    state.display.grey_flag = 0;
    // No row expects 0x12, so a match proves the mode was really stored.
    state.life.desired_mode = 0x12;
    state.life.video_buffer = {};
    set_type(row.type);
    choose_mode_and_buffer(state);
    EXPECT_EQ(state.life.desired_mode, row.mode) << row.type;
    EXPECT_EQ(state.life.video_buffer, row.mono_buffer ? kMonoBuffer : kColourBuffer) << row.type;
    EXPECT_EQ(state.display.grey_flag, row.sets_grey_flag ? 1 : 0) << row.type;
  }
}

TEST_F(DisplayChoice, ModeAndBufferLeaveAGreyFlagAlreadySet) {
  driver::DriverState& state = bench.state();
  state.display.grey_flag = 1;  // a monochrome MCGA, type 52
  // This type does not raise the flag itself, so a 1 afterwards can only be the value set above.
  set_type(DT_MCGA);
  choose_mode_and_buffer(state);
  EXPECT_EQ(state.display.grey_flag, 1);
  EXPECT_EQ(state.life.desired_mode, 3);
}

}  // namespace
}  // namespace pcscreen::display
