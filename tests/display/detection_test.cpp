// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display/detection.hpp"
#include "display/display_types.hpp"
#include "display_fixture.hpp"
#include "pc/core/bios_data_area.hpp"

namespace pcscreen::display {
namespace {

using pc::Adapter;
using pc::MachineConfig;
using testing::DisplayBench;

// The outcome of one detection, used both as expectation and as result. The defaults let a table
// row name only what differs: {DT_MDA} means 80 x 25 without grey. Rows and detect() fill the
// members by position, so their order must not change.
struct Detected {
  std::uint16_t type;
  std::uint16_t cols = 80;
  std::uint16_t rows = 25;
  std::uint16_t grey_flag = 0;
};

// One machine and what detection must find on it. An empty mode or an empty adjust leaves the
// profile as it is, which is what {} in those places of a table row means.
struct DetectionCase {
  std::string name;
  Adapter adapter;
  std::optional<std::uint8_t> mode;  // the start mode; empty: the profile's power-on mode
  std::function<void(MachineConfig&)> adjust;
  Detected expected;
};

// The adjust function runs last, so it sees the chosen start mode and its settings win over the
// profile's.
MachineConfig config_for(const DetectionCase& c) {
  MachineConfig config = MachineConfig::profile(c.adapter);
  if (c.mode) config.video_mode = *c.mode;
  if (c.adjust) c.adjust(config);
  return config;
}

// Runs detection as start-up does: the mode read from the BIOS, then detect_display.
Detected detect(const MachineConfig& config) {
  // Each detection gets a new machine and driver state, so no case can inherit a result from the
  // one before.
  DisplayBench bench(config);
  driver::DriverState& state = bench.state();
  // Has to precede detect_display, whose answer can depend on the start mode: the same colour VGA
  // is DT_VGA_COLOR in mode 3 and DT_VGA_MONO in mode 7.
  bench.read_entry_mode();
  detect_display(state);
  return {bench.info_word(ScreenInfo::kType), state.display.text_cols, state.display.text_rows,
          state.display.grey_flag};
}

// Compares all four members without stopping at the first mismatch, and labels each with the case
// name, since many cases run within one test.
void expect_detected(const DetectionCase& c) {
  const Detected found = detect(config_for(c));
  EXPECT_EQ(found.type, c.expected.type) << c.name;
  EXPECT_EQ(found.cols, c.expected.cols) << c.name;
  EXPECT_EQ(found.rows, c.expected.rows) << c.name;
  EXPECT_EQ(found.grey_flag, c.expected.grey_flag) << c.name;
}

// The count is captured by value, so the returned function stays valid after this call ends;
// rows(43) later sets text_rows to 43.
auto rows(int n) {
  return [n](MachineConfig& c) { c.text_rows = n; };
}
auto display_code(std::uint8_t code) {
  return [code](MachineConfig& c) { c.display_code = code; };
}

// Machines as their profiles describe them, varied only in start mode and row count. The last row
// shows that type and grey flag are decided separately: a mono VGA started in mode 3 is typed as
// colour but keeps grey flag 1.
std::vector<DetectionCase> profile_cases() {
  return {
      {"MDA", Adapter::kMda, {}, {}, {DT_MDA}},
      {"Hercules", Adapter::kHercules, {}, {}, {DT_HERCULES}},
      {"CGA", Adapter::kCga, {}, {}, {DT_CGA}},
      {"CGA in 40 columns", Adapter::kCga, 1, {}, {DT_CGA}},  // no BIOS to ask: 80 x 25
      {"EGA colour", Adapter::kEgaColour, {}, {}, {DT_EGA_COLOR}},
      {"EGA colour, 43 rows", Adapter::kEgaColour, {}, rows(43), {DT_EGA_COLOR, 80, 43}},
      {"EGA colour, 40 columns", Adapter::kEgaColour, 1, {}, {DT_EGA_COLOR, 40, 25}},
      {"EGA mono", Adapter::kEgaMono, {}, {}, {DT_EGA_MONO}},
      {"EGA on a CGA monitor", Adapter::kEgaCgaMonitor, {}, {}, {DT_EGA_CGA_MONITOR}},
      {"MCGA colour", Adapter::kMcgaColour, {}, {}, {DT_MCGA}},
      {"MCGA mono", Adapter::kMcgaMono, {}, {}, {DT_MCGA, 80, 25, 1}},
      {"MCGA digital", Adapter::kMcgaDigital, {}, {}, {DT_EGA_COLOR}},
      {"MCGA digital, 40 columns", Adapter::kMcgaDigital, 1, {}, {DT_EGA_COLOR, 40, 25}},
      {"VGA colour", Adapter::kVgaColour, {}, {}, {DT_VGA_COLOR}},
      {"VGA colour in mode 7", Adapter::kVgaColour, 7, {}, {DT_VGA_MONO}},
      {"VGA colour, 28 rows", Adapter::kVgaColour, {}, rows(28), {DT_VGA_COLOR, 80, 28}},
      {"VGA colour, 50 rows", Adapter::kVgaColour, {}, rows(50), {DT_VGA_COLOR, 80, 50}},
      {"VGA colour, 40 columns", Adapter::kVgaColour, 1, {}, {DT_VGA_COLOR, 40, 25}},
      {"VGA mono", Adapter::kVgaMono, {}, {}, {DT_VGA_MONO, 80, 25, 1}},
      {"VGA mono in mode 3", Adapter::kVgaMono, 3, {}, {DT_VGA_COLOR, 80, 25, 1}},
  };
}

// Machines whose BIOS answers are changed or withheld one by one, to show which answer supplies
// the type and which the geometry when several sources disagree.
std::vector<DetectionCase> answer_cases() {
  return {
      {"colour EGA display through 1A00h, mode 7",
       Adapter::kVgaColour,
       7,
       display_code(0x04),
       {DT_EGA_MONO}},
      {"colour EGA display through 1A00h, mode 3",
       Adapter::kVgaColour,
       3,
       display_code(0x04),
       {DT_EGA_COLOR}},
      {"digital MCGA code in mode 7", Adapter::kVgaColour, 7, display_code(0x0A), {DT_EGA_MONO}},
      {"EGA through 12h: the switches alone, even in mode 7",
       Adapter::kEgaMono,
       7,
       [](MachineConfig& c) { c.ega_switches = 0x09; },
       {DT_EGA_COLOR}},
      {"1A00h unanswered on a VGA: the EGA information call",
       Adapter::kVgaColour,
       {},
       [](MachineConfig& c) {
         // With this call silent the VGA is classed by its EGA switches, and the 50 rows are still
         // picked up on that path.
         c.answers_display_combination = false;
         c.text_rows = 50;
       },
       {DT_EGA_COLOR, 80, 50}},
      {"no 1A00h, BX left at 10h, mode 3: 80 x 25 whatever the BIOS data",
       Adapter::kVgaColour,
       3,
       [](MachineConfig& c) {
         c.answers_display_combination = false;
         c.answers_ega_information = false;
         // Set to something other than 25, so that the expected default proves the BIOS data were
         // not consulted.
         c.text_rows = 50;
       },
       {DT_CGA}},
      {"no 1A00h, BX left at 10h, mode 7: 80 x 25 whatever the BIOS data",
       Adapter::kVgaMono,
       7,
       [](MachineConfig& c) {
         // With both calls silent only the start mode is left to go by: mode 7 gives DT_MDA here,
         // mode 3 gave DT_CGA above.
         c.answers_display_combination = false;
         c.answers_ega_information = false;
         c.text_rows = 43;
       },
       {DT_MDA}},
      {"no 1A00h, BX left at 10h, mode 1",
       Adapter::kVgaColour,
       1,
       [](MachineConfig& c) {
         // Mode 1 has 40 columns, yet 80 are expected, because the geometry stays at its default
         // on this path.
         c.answers_display_combination = false;
         c.answers_ega_information = false;
       },
       {DT_CGA}},
      {"EGA switches 0Ch: type 47, geometry still read",
       Adapter::kEgaColour,
       {},
       [](MachineConfig& c) {
         // The type is the same as for a plain CGA, but the information call did answer, so the 43
         // rows are read instead of the default 25.
         c.ega_switches = 0x0C;
         c.text_rows = 43;
       },
       {DT_CGA, 80, 43}},
      {"EGA switches 0Fh, 40 columns",
       Adapter::kEgaColour,
       1,
       [](MachineConfig& c) { c.ega_switches = 0x0F; },
       {DT_CGA, 40, 25}},
      {"1A00h without 1Bh: 80 x 25 whatever the BIOS data",
       Adapter::kVgaColour,
       {},
       [](MachineConfig& c) {
         // The type still comes from 1A00h. Only the geometry falls back, and it falls back to the
         // default, not to the 50 rows in the BIOS data.
         c.answers_functionality_state = false;
         c.text_rows = 50;
       },
       {DT_VGA_COLOR}},
      {"1Bh geometry, not the BIOS data",
       Adapter::kVgaColour,
       {},
       [](MachineConfig& c) {
         // These values are set only for the 1Bh answer, so finding 132 x 60 shows which source
         // was used.
         c.state_columns = 132;
         c.state_rows = 60;
       },
       {DT_VGA_COLOR, 132, 60}},
  };
}

TEST(DetectDisplay, ClassifiesEveryProfile) {
  for (const DetectionCase& c : profile_cases())
    expect_detected(c);
}

TEST(DetectDisplay, FollowsTheBiosAnswers) {
  for (const DetectionCase& c : answer_cases())
    expect_detected(c);
}

// Without either BIOS call the geometry is 80 x 25 although the BIOS data holds another.
TEST(DetectDisplay, WithoutEitherCallIgnoresTheBiosDataGeometry) {
  for (std::uint8_t mode : {3, 7}) {
    MachineConfig config =
        MachineConfig::profile(mode == 7 ? Adapter::kVgaMono : Adapter::kVgaColour);
    config.video_mode = mode;
    // Neither 43 nor 50 equals the default of 25, so a geometry read by mistake would show in
    // either mode.
    config.text_rows = mode == 7 ? 43 : 50;
    config.answers_display_combination = false;
    config.answers_ega_information = false;
    DisplayBench bench(config);
    // Confirms the premise: the BIOS data hold the row count less one, 49 for 50 rows. Without
    // this, a machine that ignored text_rows would let the test pass for nothing.
    ASSERT_EQ(bench.machine.bios_byte(pc::BiosDataArea::kRowsMinusOne) + 1, config.text_rows);
    bench.read_entry_mode();
    detect_display(bench.state());
    EXPECT_EQ(bench.info_word(ScreenInfo::kType), mode == 7 ? DT_MDA : DT_CGA);
    // The braces turn the mode into an int, as an 8-bit value would be printed as a character.
    EXPECT_EQ(bench.state().display.text_rows, 25) << int{mode};
    EXPECT_EQ(bench.state().display.text_cols, 80) << int{mode};
  }
}

// Every active display code of the display combination call, in both start modes.
TEST(DetectDisplay, ClassifiesEachDisplayCode) {
  struct CodeRow {
    std::uint8_t code;
    std::uint16_t in_mode3, in_mode7;
    std::uint16_t grey_flag;
  };
  // Codes 04h, 07h, 08h and 0Ah follow the start mode; 05h, 0Bh and 0Ch give one type in both. The
  // remaining rows end as DT_CGA even in mode 7. Only 07h and 0Bh set the grey flag. Code 01h has
  // its own test below.
  const CodeRow rows_by_code[] = {
      {0x00, DT_CGA, DT_CGA, 0},
      {0x02, DT_CGA, DT_CGA, 0},
      {0x03, DT_CGA, DT_CGA, 0},
      {0x04, DT_EGA_COLOR, DT_EGA_MONO, 0},
      {0x05, DT_EGA_MONO, DT_EGA_MONO, 0},
      {0x06, DT_CGA, DT_CGA, 0},
      {0x07, DT_VGA_COLOR, DT_VGA_MONO, 1},
      {0x08, DT_VGA_COLOR, DT_VGA_MONO, 0},
      {0x09, DT_CGA, DT_CGA, 0},
      {0x0A, DT_EGA_COLOR, DT_EGA_MONO, 0},
      {0x0B, DT_MCGA, DT_MCGA, 1},
      {0x0C, DT_MCGA, DT_MCGA, 0},
      {0x0D, DT_CGA, DT_CGA, 0},
      {0xFF, DT_CGA, DT_CGA, 0},
  };
  for (const CodeRow& row : rows_by_code) {
    for (std::uint8_t mode : {3, 7}) {
      // The profile stays the same for all rows, so a different result can come only from the code
      // or the start mode.
      MachineConfig config = MachineConfig::profile(Adapter::kVgaColour);
      config.video_mode = mode;
      config.display_code = row.code;
      const Detected found = detect(config);
      EXPECT_EQ(found.type, mode == 7 ? row.in_mode7 : row.in_mode3)
          << "code " << int{row.code} << " mode " << int{mode};
      EXPECT_EQ(found.grey_flag, row.grey_flag) << "code " << int{row.code};
      EXPECT_EQ(found.rows, 25);
    }
  }
}

// Display code 1 is a monochrome adapter: type 46, then the Hercules probe decides.
TEST(DetectDisplay, DisplayCodeOneIsAnMdaUnlessTheProbeAnswers) {
  MachineConfig mda = MachineConfig::profile(Adapter::kMda);
  mda.answers_display_combination = true;
  mda.display_code = 0x01;
  EXPECT_EQ(detect(mda).type, DT_MDA);

  // Answers with the same code as the MDA above, so only the probe of the card itself can tell the
  // two apart.
  MachineConfig hercules = MachineConfig::profile(Adapter::kHercules);
  hercules.answers_display_combination = true;
  hercules.display_code = 0x01;
  EXPECT_EQ(detect(hercules).type, DT_HERCULES);
}

TEST(DetectDisplay, ClassifiesEachEgaSwitchSetting) {
  // Indexed by the switch value. Settings 0 to 5 run through CGA monitor, colour and mono in
  // pairs, 6 to 11 repeat them, and 12 to 15 give DT_CGA. Setting 9 therefore matches 3:
  // DT_EGA_COLOR.
  const std::uint16_t by_switches[16] = {
      DT_EGA_CGA_MONITOR,
      DT_EGA_CGA_MONITOR,
      DT_EGA_COLOR,
      DT_EGA_COLOR,
      DT_EGA_MONO,
      DT_EGA_MONO,
      DT_EGA_CGA_MONITOR,
      DT_EGA_CGA_MONITOR,
      DT_EGA_COLOR,
      DT_EGA_COLOR,
      DT_EGA_MONO,
      DT_EGA_MONO,
      DT_CGA,
      DT_CGA,
      DT_CGA,
      DT_CGA,
  };
  for (std::uint8_t switches = 0; switches < 16; ++switches) {
    // Both modes share one expected type, because on this path the switches decide and the start
    // mode does not.
    for (std::uint8_t mode : {3, 7}) {
      MachineConfig config =
          MachineConfig::profile(mode == 7 ? Adapter::kEgaMono : Adapter::kEgaColour);
      config.ega_switches = switches;
      const Detected found = detect(config);
      EXPECT_EQ(found.type, by_switches[switches])
          << "switches " << int{switches} << " mode " << int{mode};
      EXPECT_EQ(found.grey_flag, 0);
    }
  }
}

// Detection starts from the defaults, whatever an earlier start-up left behind.
TEST(DetectDisplay, StartsFromTheDefaults) {
  MachineConfig config = MachineConfig::profile(Adapter::kCga);
  DisplayBench bench(config);
  driver::DriverState& state = bench.state();
  // Each value differs from its default, and a CGA has no BIOS call that would supply a geometry,
  // so a stale number would survive unless detection resets it first.
  state.display = {.text_cols = 132, .text_rows = 60, .gfx_cols = 80, .gfx_rows = 53};
  bench.set_info_word(ScreenInfo::kType, DT_VGA_MONO);
  bench.read_entry_mode();
  detect_display(state);
  EXPECT_EQ(bench.info_word(ScreenInfo::kType), DT_CGA);
  EXPECT_EQ(state.display.text_cols, 80);
  EXPECT_EQ(state.display.text_rows, 25);
  // The graphics geometry is cleared to 0 as well, not just the text geometry and the type.
  EXPECT_EQ(state.display.gfx_cols, 0);
  EXPECT_EQ(state.display.gfx_rows, 0);
}

// The calls in their order, and the 64-byte record handed to 1Bh in the driver's own data.
TEST(DetectDisplay, AsksTheVideoBiosInOrder) {
  DisplayBench bench(MachineConfig::profile(Adapter::kVgaColour));
  driver::DriverState& state = bench.state();
  bench.read_entry_mode();
  // Switched on after the entry mode is read, so that the two events counted below belong to
  // detection alone.
  bench.machine.trace().enable();
  detect_display(state);
  const auto& events = bench.machine.trace().events();
  ASSERT_EQ(events.size(), 2u) << bench.machine.trace().text();
  EXPECT_EQ(events[0].vector, 0x10);
  EXPECT_EQ(events[0].in.ax, 0x1A00);
  EXPECT_EQ(events[1].vector, 0x10);
  // Only AH selects the function, so the low byte is masked out and AL may hold anything.
  EXPECT_EQ(events[1].in.ax & 0xFF00, 0x1B00);
  EXPECT_EQ(events[1].in.bx, 0);
  // ES:DI must point at the buffer in the driver's data, as the BIOS writes its record to whatever
  // address it is given.
  EXPECT_EQ((FarPtr{events[1].in.di, events[1].in.es}), state.data.state_info_buffer());
}

TEST(DetectDisplay, FallsBackToTheEgaInformationCall) {
  DisplayBench bench(MachineConfig::profile(Adapter::kEgaColour));
  bench.read_entry_mode();
  bench.machine.trace().enable();
  detect_display(bench.state());
  const auto& events = bench.machine.trace().events();
  // Two events also mean that 1Bh is not tried once 1A00h has gone unanswered.
  ASSERT_EQ(events.size(), 2u) << bench.machine.trace().text();
  EXPECT_EQ(events[0].in.ax, 0x1A00);
  EXPECT_EQ(events[1].in.ax & 0xFF00, 0x1200);
  // BL picks the subfunction, so AH = 12h alone would not show that the EGA information was asked
  // for.
  EXPECT_EQ(events[1].in.bl(), 0x10);
}

}  // namespace
}  // namespace pcscreen::display
