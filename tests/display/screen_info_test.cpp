// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "display/attributes.hpp"
#include "display/detection.hpp"
#include "display/display_types.hpp"
#include "display_fixture.hpp"
#include "host/memory_map.hpp"
#include "pcscreen/function_codes.hpp"

namespace pcscreen::display {
namespace {

using testing::DisplayBench;

class ScreenInfoRecord : public ::testing::Test {
 protected:
  ScreenInfoRecord() : bench(pc::MachineConfig::profile(pc::Adapter::kVgaColour)) {}
  DisplayBench bench;
};

TEST_F(ScreenInfoRecord, FnGetScreenInfoGivesTheRecordInTheDriverData) {
  const FarPtr info = bench.client.screen_info();
  EXPECT_EQ(bench.client.status(), 0);
  EXPECT_EQ(info, (FarPtr{0x0000, host::HostMemoryMap::kDriverSegment}));
}

// The raw frame: the one pointer argument receives offset, then segment.
TEST_F(ScreenInfoRecord, FnGetScreenInfoWritesOffsetThenSegment) {
  const FarPtr out = bench.host.program_alloc(4);
  const std::uint16_t frame[] = {FN_GET_SCREEN_INFO, out.offset, out.segment};
  EXPECT_EQ(bench.client.call(frame), 0);
  EXPECT_EQ(bench.machine.memory().read16(out.linear()), 0x0000);
  EXPECT_EQ(bench.machine.memory().read16(out.plus(2).linear()),
            host::HostMemoryMap::kDriverSegment);
}

TEST_F(ScreenInfoRecord, HoldsTypeZeroAndEightyByTwentyFiveBeforeStartUp) {
  const FarPtr info = bench.client.screen_info();
  for (std::uint16_t offset = 0; offset < ScreenInfo::kSize; offset += 2) {
    const std::uint16_t expected = offset == 2 ? 80 : offset == 4 ? 25 : 0;
    EXPECT_EQ(bench.machine.memory().read16(info.plus(offset).linear()), expected)
        << "offset " << offset;
  }
}

// A null result pointer would land in the interrupt vector table: nothing is written there.
TEST_F(ScreenInfoRecord, NullResultPointersLeaveTheVectorTableAlone) {
  const std::uint32_t vectors_before = bench.machine.memory().read32(0);
  const std::vector<std::vector<std::uint16_t>> frames = {
      {FN_GET_SCREEN_INFO, 0, 0},
      {FN_ATTRS_DIFFER, 0, 0, 0x1700, 0x2700},
      {FN_ATTR_VISIBLE, 0, 0, 0x1700},
      {FN_ADJUST_ATTR, 0, 0},
  };
  for (const auto& frame : frames) {
    EXPECT_EQ(bench.client.call(frame), 0) << "code " << frame[0];
    EXPECT_EQ(bench.machine.memory().read32(0), vectors_before) << "code " << frame[0];
  }
}

TEST(ScreenInfoLayout, FieldsSitAtTheirByteOffsets) {
  EXPECT_EQ(ScreenInfo::kType, 0);
  EXPECT_EQ(ScreenInfo::kColumns, 2);
  EXPECT_EQ(ScreenInfo::kRows, 4);
  EXPECT_EQ(ScreenInfo::kGraphicsKind, 6);
  EXPECT_EQ(ScreenInfo::kLimits, 8);
  EXPECT_EQ(ScreenInfo::kPixelWidth, 10);
  EXPECT_EQ(ScreenInfo::kPixelHeight, 12);
  EXPECT_EQ(ScreenInfo::kCellWidth, 14);
  EXPECT_EQ(ScreenInfo::kCellHeight, 16);
  EXPECT_EQ(ScreenInfo::kMetricX, 18);
  EXPECT_EQ(ScreenInfo::kMetricY, 20);
  EXPECT_EQ(ScreenInfo::kGfxCellWidth, 22);
  EXPECT_EQ(ScreenInfo::kGfxCellHeight, 24);
  EXPECT_EQ(ScreenInfo::kPlanes, 26);
  EXPECT_EQ(ScreenInfo::kSize, 28);
}

// Detection stores the type at offset 0 of the record the host sees, and nothing else there.
TEST_F(ScreenInfoRecord, DetectionWritesTheTypeAtOffsetZero) {
  bench.read_entry_mode();
  detect_display(bench.state());
  EXPECT_EQ(bench.info_word(0), DT_VGA_COLOR);
  for (std::uint16_t offset = 2; offset < ScreenInfo::kSize; offset += 2) {
    const std::uint16_t expected = offset == 2 ? 80 : offset == 4 ? 25 : 0;
    EXPECT_EQ(bench.info_word(offset), expected) << "offset " << offset;
  }
}

// The record is the only storage of its fields: what a host writes is what the driver reads.
TEST_F(ScreenInfoRecord, FieldsAHostWritesAreTheOnesTheDriverReads) {
  ScreenInfo& info = bench.state().info;
  bench.set_info_word(2, 132);
  bench.set_info_word(4, 43);
  bench.set_info_word(6, GK_GRAPHICS_ONLY);
  bench.set_info_word(8, 0x1234);
  bench.set_info_word(0, DT_MONO_KEEP);
  EXPECT_EQ(info.columns(), 132);
  EXPECT_EQ(info.rows(), 43);
  EXPECT_EQ(info.graphics_kind(), GK_GRAPHICS_ONLY);
  EXPECT_EQ(info.limits(), 0x1234);
  EXPECT_EQ(info.type(), DT_MONO_KEEP);
}

// A type the host stores picks the mapper, the mode and the blink set-up of the next start-up.
TEST_F(ScreenInfoRecord, ATypeWrittenByTheHostDrivesTheStartUpChoices) {
  driver::DriverState& state = bench.state();
  bench.set_info_word(0, DT_MONO_KEEP);
  choose_mode_and_buffer(state);
  choose_text_mapper(state);
  EXPECT_EQ(state.life.desired_mode, 7);
  EXPECT_EQ(state.life.video_buffer, (FarPtr{0x0000, 0xB000}));
  EXPECT_EQ(state.attrs.text_mapper, mono_mapper);
  EXPECT_EQ(state.attrs.text_limits, mono_limits);
}

// A limits word the host stores is used by the attribute functions at once.
TEST_F(ScreenInfoRecord, ALimitsWordWrittenByTheHostTakesEffect) {
  bench.state().screen.presentation.mapper = colour_mapper;
  bench.set_info_word(8, colour_limits);
  EXPECT_EQ(bench.client.adjust_attr(0x7700), 0x7800);
  bench.set_info_word(8, 0x7700);  // eight foregrounds and backgrounds
  EXPECT_EQ(bench.client.adjust_attr(0x7700), 0x7000);
  EXPECT_FALSE(bench.client.attrs_differ(0x1700, 0x1200));
  bench.set_info_word(8, 0x0700);  // backgrounds cannot differ: compare the mapped bytes
  EXPECT_TRUE(bench.client.attrs_differ(0x1700, 0x1200));
}

// Graphics fields written into the record are what the geometry divides.
TEST_F(ScreenInfoRecord, GraphicsFieldsInTheRecordGiveTheGeometry) {
  driver::DriverState& state = bench.state();
  bench.set_info_word(ScreenInfo::kPixelWidth, 640);
  bench.set_info_word(ScreenInfo::kPixelHeight, 480);
  bench.set_info_word(ScreenInfo::kGfxCellWidth, 8);
  bench.set_info_word(ScreenInfo::kGfxCellHeight, 16);
  compute_geometry(state);
  EXPECT_EQ(state.display.gfx_cols, 80);
  EXPECT_EQ(state.display.gfx_rows, 30);
  EXPECT_EQ(state.display.max_rows, 30);
}

}  // namespace
}  // namespace pcscreen::display
