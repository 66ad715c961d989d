// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/memory_map.hpp"
#include "screen/memory_watch.hpp"
#include "screen/refresh.hpp"
#include "screen/text_session.hpp"

namespace pcscreen::screen::testing {
namespace {

constexpr std::uint32_t kImageBytes = 80 * 25 * 2;

// Every drawing, reading and region call of the host, once.
void draw_everything(host::Client& c) {
  c.write_text(0, 0, "hello", 0x1700);
  c.fill_rect(0, 1, 10, 2, '#', 0x2700);
  c.scroll_up(0, 0, 10, 3, ' ', 0x0700);
  c.scroll_down(0, 0, 10, 3, ' ', 0x0700);
  c.set_rect_attr(0, 0, 10, 3, 0x4E00);
  c.begin_update();
  c.write_text(5, 5, "deferred", 0x0700);
  c.end_update();
  c.invalidate();
  c.flush();
}

// FN_INIT whose first (shadow) or second (mirror) allocation the host refuses.
class MissingImage : public ::testing::Test {
 protected:
  void start_failing(std::initializer_list<unsigned> failing_allocs, std::int16_t status) {
    for (unsigned nth : failing_allocs)
      s.host.fail_alloc_call(nth);
    ASSERT_EQ(s.client.init(""), status);
    s.state().screen.record_writer_calls = true;
  }
  // The video buffer as the display shows it.
  std::vector<std::uint16_t> video() { return s.cells_at(s.state().life.video_buffer, 2000); }

  TextSession s;
};

TEST_F(MissingImage, EachFailedAllocationCountsInTheStatus) {
  start_failing({1, 2}, 2);
  EXPECT_TRUE(s.state().life.shadow.is_null());
  EXPECT_TRUE(s.state().life.mirror.is_null());
}

TEST_F(MissingImage, WithoutAShadowNothingIsDrawnReadOrWrittenThroughANullPointer) {
  start_failing({1}, 1);
  ASSERT_TRUE(s.state().life.shadow.is_null());
  ASSERT_FALSE(s.state().life.mirror.is_null());
  const std::vector<std::uint16_t> screen = video();
  MemoryWatch watch(s.machine.memory());
  watch
      .allow(s.state().life.mirror, kImageBytes)  // zeroed by FN_INVALIDATE
      .allow(0x400, 0x100)
      .allow(FarPtr{host::HostMemoryMap::kScratchBegin, host::HostMemoryMap::kProgramSegment},
             host::HostMemoryMap::kScratchEnd - host::HostMemoryMap::kScratchBegin);
  draw_everything(s.client);
  EXPECT_TRUE(watch.nothing_else_changed());  // the vector table at 0000:0000 above all
  EXPECT_EQ(video(), screen);
  EXPECT_TRUE(s.state().screen.writer_calls.empty());

  s.client.read_text(0, 0, 4);
  EXPECT_TRUE(s.client.out_untouched());
}

TEST_F(MissingImage, WithoutAShadowARegionIsSavedAsEmptyCellsAndRestoredHarmlessly) {
  start_failing({1}, 1);
  const FarPtr block = s.client.save_region(0, 0, 2, 1);
  ASSERT_FALSE(block.is_null());
  EXPECT_EQ(s.machine.memory().read16(block.linear() + 4), 0x0000);
  EXPECT_EQ(s.machine.memory().read16(block.linear() + 6), 0x0000);
  s.client.restore_region(block, 3, 3);
  EXPECT_EQ(s.host.live_blocks(), 1u);  // only the mirror is left
  EXPECT_TRUE(s.host.errors().empty());
}

TEST_F(MissingImage, WhatWasDrawnWithoutAShadowIsDrawnOnceTheImagesExist) {
  start_failing({1}, 1);
  s.client.write_text(3, 4, "lost text", 0x0700);
  EXPECT_FALSE(s.state().screen.pending.rect_empty);
  s.client.suspend();
  ASSERT_EQ(s.client.init(""), 0);
  s.state().screen.writer_calls.clear();
  // The rectangle still pending joins the next refresh: all nine cells are compared with the
  // zeroed mirror and drawn, the five the host has not drawn again as the new shadow holds them.
  s.client.write_text(3, 4, "kept", 0x0700);
  EXPECT_EQ(s.state().screen.writer_calls, (std::vector<WriterCall>{{3, 4, 9, 1}}));
  EXPECT_EQ(s.video_cell(3, 4), cell('k', 0x07));
  EXPECT_EQ(s.video_cell(11, 4), s.shadow_cell(11, 4));
}

TEST_F(MissingImage, WithoutAMirrorTheWholePendingRectangleIsWrittenEveryTime) {
  start_failing({2}, 1);
  ASSERT_FALSE(s.state().life.shadow.is_null());
  ASSERT_TRUE(s.state().life.mirror.is_null());
  s.client.fill_rect(0, 0, 80, 25, ' ', 0x0700);
  s.client.write_text(10, 2, "abc", 0x0700);
  s.client.write_text(10, 2, "abc", 0x0700);  // unchanged, yet written: nothing to compare
  EXPECT_EQ(s.state().screen.writer_calls,
            (std::vector<WriterCall>{{0, 0, 80, 25}, {10, 2, 3, 1}, {10, 2, 3, 1}}));
  EXPECT_TRUE(s.video_shows_shadow());
  s.client.invalidate();
  s.client.flush();
  EXPECT_TRUE(s.video_shows_shadow());
  EXPECT_TRUE(s.host.errors().empty());
}

TEST_F(MissingImage, AnInvalidationOutlastsRefreshesWithoutAMirror) {
  start_failing({2}, 1);
  s.client.invalidate();
  s.client.flush();  // written whole, but there is no mirror to copy into
  EXPECT_TRUE(s.state().screen.force_full);
  ASSERT_EQ(s.client.init(""), 0);  // the mirror now exists, zeroed
  ASSERT_FALSE(s.state().life.mirror.is_null());
  s.state().screen.writer_calls.clear();
  // Cells of 0000h match the zeroed mirror; only the full copy still owed draws them.
  s.set_shadow_cell(0, 0, 0x0000);
  s.set_shadow_cell(1, 0, 0x0000);
  screen::refresh(s.state(), 0, 0, 2, 1);
  EXPECT_EQ(s.state().screen.writer_calls, (std::vector<WriterCall>{{0, 0, 2, 1}}));
  EXPECT_FALSE(s.state().screen.force_full);
  EXPECT_EQ(s.video_cell(1, 0), 0x0000);
}

TEST_F(MissingImage, ANullServiceTableGivesNoImagesAndNoHostCalls) {
  ASSERT_EQ(s.client.init("", FarPtr{}), 2);
  EXPECT_EQ(s.host.calls().alloc, 0u);
  draw_everything(s.client);
  EXPECT_EQ(s.client.suspend(), 0);
  EXPECT_EQ(s.host.calls().free, 0u);
}

}  // namespace
}  // namespace pcscreen::screen::testing
