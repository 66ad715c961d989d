// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/attributes.hpp"
#include "display/display_types.hpp"
#include "display_fixture.hpp"
#include "pc/core/bios_data_area.hpp"
#include "pc/core/trace.hpp"
#include "pc/video/vga.hpp"

namespace pcscreen::display {
namespace {

using pc::Adapter;
using pc::BiosDataArea;
using pc::MachineConfig;
using pc::TraceEvent;
using testing::DisplayBench;

// Runs the set-up for a type on a profile and gives back the driver's own operations, in order.
class BlinkAndGreySetup : public ::testing::Test {
 protected:
  // Builds a fresh bench for each call, so a loop over cases starts every one from the power-on
  // state. The type goes straight into ScreenInfo without detection, which lets a case pair an
  // adapter with a type that does not belong to it.
  void start(Adapter adapter, std::uint16_t type, std::uint16_t grey_flag = 0) {
    bench = std::make_unique<DisplayBench>(MachineConfig::profile(adapter));
    bench->set_info_word(ScreenInfo::kType, type);
    bench->state().display.grey_flag = grey_flag;
    // Read before run(), because the set-up overwrites this byte for some types and the expected
    // value is derived from the old one.
    mode_control_copy_before = bench->machine.bios_byte(BiosDataArea::kModeControl);
  }

  // Needs start() first, since bench is null until then. Tracing covers the set-up call alone, so
  // later reads by the tests cannot add events.
  std::vector<TraceEvent> run() {
    bench->machine.trace().enable();
    blink_and_grey_setup(bench->state());
    bench->machine.trace().enable(false);
    std::vector<TraceEvent> own;
    for (const TraceEvent& e : bench->machine.trace().events()) {
      // Entries at a greater depth are left out, so a BIOS call counts as one event whatever is
      // recorded beneath it.
      if (e.depth == 0) own.push_back(e);
    }
    return own;
  }

  // Gives the whole trace, including the deeper entries run() drops, to explain a wrong event
  // count.
  std::string trace_text() { return bench->machine.trace().text(); }

  std::unique_ptr<DisplayBench> bench;
  std::uint8_t mode_control_copy_before = 0;
};

struct ModeControlCase {
  Adapter adapter;
  std::uint16_t type;
  std::uint16_t mode_control_port;
};

// Cards without an attribute controller: the BIOS copy of the mode control register loses its
// blink bit and the register is written with the copy, and no video BIOS call is made.
TEST_F(BlinkAndGreySetup, WritesTheModeControlRegisterForTypesWithoutAttributeController) {
  // The two colour-card types expect base 3D4h + 4 = 3D8h, the three monochrome ones 3B4h + 4 =
  // 3B8h.
  const ModeControlCase cases[] = {
      {Adapter::kCga, DT_CGA, 0x3D8},       {Adapter::kCga, DT_CGA_BW, 0x3D8},
      {Adapter::kMda, DT_MDA, 0x3B8},       {Adapter::kHercules, DT_HERCULES, 0x3B8},
      {Adapter::kMda, DT_MONO_KEEP, 0x3B8},
  };
  for (const ModeControlCase& c : cases) {
    start(c.adapter, c.type, 1);  // grey_flag plays no part here
    // If the blink bit were already clear, the comparisons below would hold even for a set-up that
    // cleared nothing.
    ASSERT_NE(mode_control_copy_before & 0x20, 0) << "the power-on mode blinks";
    // DFh drops bit 5 and keeps the other seven: a copy of 29h would become 09h.
    const auto expected = static_cast<std::uint8_t>(mode_control_copy_before & 0xDF);
    const std::vector<TraceEvent> events = run();
    // A single event also rules out a video BIOS call; stopping here keeps events[0] from being
    // read on an empty list.
    ASSERT_EQ(events.size(), 1u) << c.type << "\n" << trace_text();
    EXPECT_EQ(events[0].kind, TraceEvent::Kind::kPortOut) << c.type;
    EXPECT_EQ(events[0].port, c.mode_control_port) << c.type;
    EXPECT_EQ(events[0].value, expected) << c.type;
    // The copy and the register must end up equal, because software that later changes another
    // mode bit starts from the copy.
    EXPECT_EQ(bench->machine.bios_byte(BiosDataArea::kModeControl), expected) << c.type;
    EXPECT_EQ(bench->machine.mode_control(), expected) << c.type;
  }
}

// The port is the CRT controller base of the BIOS data plus 4, whatever the type's usual card.
TEST_F(BlinkAndGreySetup, TakesThePortFromTheCrtcBaseInTheBiosData) {
  // The mismatch is deliberate: a port chosen from the type would be 3D8h, while the MDA's base
  // gives 3B8h.
  start(Adapter::kMda, DT_CGA);
  const std::vector<TraceEvent> events = run();
  ASSERT_EQ(events.size(), 1u) << trace_text();
  EXPECT_EQ(events[0].port, 0x3B8);
}

TEST_F(BlinkAndGreySetup, AsksTheVideoBiosOnAVgaWithGreyScaleInOrder) {
  start(Adapter::kVgaColour, DT_VGA_COLOR, 1);
  // Blinking and a coloured palette are checked first, otherwise the final state could pass
  // without any call having had an effect.
  ASSERT_TRUE(bench->machine.vga()->blink_enabled());
  const pc::DacColour blue_before = bench->machine.vga()->dac(1);
  ASSERT_NE(blue_before.red, blue_before.blue) << "the power-on palette is in colour";

  const std::vector<TraceEvent> events = run();
  ASSERT_EQ(events.size(), 3u) << trace_text();
  for (const TraceEvent& e : events) {
    EXPECT_EQ(e.kind, TraceEvent::Kind::kInterrupt);
    EXPECT_EQ(e.vector, 0x10);
  }
  EXPECT_EQ(events[0].in.ax, 0x1003);
  EXPECT_EQ(events[0].in.bx, 0x0000);
  // Summing is switched on for later palette loads, then 101Bh converts the registers already
  // loaded, from 0 for 256 entries.
  EXPECT_EQ(events[1].in.ax, 0x1200);
  EXPECT_EQ(events[1].in.bl(), 0x33);
  EXPECT_EQ(events[2].in.ax, 0x101B);
  EXPECT_EQ(events[2].in.bx, 0x0000);
  EXPECT_EQ(events[2].in.cx, 256);

  EXPECT_FALSE(bench->machine.vga()->blink_enabled());
  EXPECT_NE(bench->machine.bios_byte(BiosDataArea::kVideoFlags) & BiosDataArea::kFlagGreySumming,
            0);
  // Register 1 started with unequal red and blue, so three equal parts show that the conversion
  // reached the palette.
  const pc::DacColour blue_after = bench->machine.vga()->dac(1);
  EXPECT_EQ(blue_after.red, blue_after.green);
  EXPECT_EQ(blue_after.green, blue_after.blue);
}

TEST_F(BlinkAndGreySetup, LeavesTheColoursAloneWithoutGreyFlag) {
  start(Adapter::kVgaColour, DT_VGA_COLOR, 0);
  const pc::DacColour blue_before = bench->machine.vga()->dac(1);
  const std::vector<TraceEvent> events = run();
  // Only the blink call remains, and the unchanged register 1 below confirms that no summing took
  // place.
  ASSERT_EQ(events.size(), 1u) << trace_text();
  EXPECT_EQ(events[0].in.ax, 0x1003);
  EXPECT_EQ(events[0].in.bx, 0x0000);
  EXPECT_FALSE(bench->machine.vga()->blink_enabled());
  EXPECT_EQ(bench->machine.vga()->dac(1), blue_before);
}

// Every type outside the five goes through the video BIOS, also those a host stores.
TEST_F(BlinkAndGreySetup, UsesTheVideoBiosForEveryOtherType) {
  struct Case {
    Adapter adapter;
    std::uint16_t type;
    std::uint16_t grey_flag;
  };
  const Case cases[] = {
      {Adapter::kEgaColour, DT_EGA_COLOR, 0}, {Adapter::kEgaMono, DT_EGA_MONO, 1},
      {Adapter::kEgaColour, DT_EGA_BW, 0},    {Adapter::kEgaCgaMonitor, DT_EGA_CGA_MONITOR, 0},
      {Adapter::kMcgaMono, DT_MCGA, 1},       {Adapter::kMcgaColour, DT_MCGA_BW, 0},
      {Adapter::kVgaMono, DT_VGA_MONO, 1},    {Adapter::kVgaColour, DT_VGA_BW, 0},
      {Adapter::kVgaColour, DT_NONE, 0},      {Adapter::kVgaColour, 0x1234, 1},
  };
  for (const Case& c : cases) {
    start(c.adapter, c.type, c.grey_flag);
    const std::vector<TraceEvent> events = run();
    // The flag alone decides between one call and three: DT_MCGA with flag 1 expects three,
    // DT_MCGA_BW with flag 0 expects one, and the unknown 1234h with flag 1 also gets three.
    const std::vector<std::uint16_t> expected_ax =
        c.grey_flag ? std::vector<std::uint16_t>{0x1003, 0x1200, 0x101B}
                    : std::vector<std::uint16_t>{0x1003};
    // Equal sizes are required before the loop, which uses one index for both lists.
    ASSERT_EQ(events.size(), expected_ax.size()) << c.type << "\n" << trace_text();
    for (std::size_t i = 0; i < events.size(); ++i) {
      EXPECT_EQ(events[i].kind, TraceEvent::Kind::kInterrupt) << c.type;
      EXPECT_EQ(events[i].in.ax, expected_ax[i]) << c.type;
    }
  }
}

}  // namespace
}  // namespace pcscreen::display
