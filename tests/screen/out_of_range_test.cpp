// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/memory_map.hpp"
#include "screen/memory_watch.hpp"
#include "screen/text_session.hpp"

namespace pcscreen::screen::testing {
namespace {

constexpr std::uint32_t kImageBytes = 80 * 25 * 2;
constexpr std::uint32_t kColourText = 0xB8000;

struct WildCall {
  const char* name;
  std::function<void(host::Client&)> call;
};

// Whatever coordinates and counts a call passes, it writes only inside the two images, the
// host's own scratch memory (its arguments and results) and the 80 x 25 video buffer, and it
// leaves the guards around the images intact.
class OutOfRange : public ::testing::TestWithParam<WildCall> {
 protected:
  void SetUp() override {
    s.start();
    s.client.fill_rect(0, 0, 80, 25, ' ', 0x0700);
  }
  TextSession s;
};

TEST_P(OutOfRange, NothingOutsideTheImagesOrTheVideoBufferIsTouched) {
  MemoryWatch watch(s.machine.memory());
  watch.allow(s.state().life.shadow, kImageBytes)
      .allow(s.state().life.mirror, kImageBytes)
      .allow(kColourText, kImageBytes)
      .allow(0x400, 0x100)  // the BIOS data area: the timer tick count
      .allow(FarPtr{host::HostMemoryMap::kScratchBegin, host::HostMemoryMap::kProgramSegment},
             host::HostMemoryMap::kScratchEnd - host::HostMemoryMap::kScratchBegin);
  GetParam().call(s.client);
  s.client.flush();
  EXPECT_TRUE(watch.nothing_else_changed());
  EXPECT_TRUE(s.video_shows_shadow());
  s.client.suspend();  // the host checks the guards of each image it takes back
  EXPECT_TRUE(s.host.errors().empty()) << s.host.errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Calls, OutOfRange,
    ::testing::Values(
        WildCall{"write_past_the_last_cell",
                 [](host::Client& c) { c.write_text(79, 24, std::string(100, 'x'), 0x0700); }},
        WildCall{"write_below_the_image", [](host::Client& c) { c.write_text(0, 25, "x", 7); }},
        WildCall{"write_at_the_largest_coordinates",
                 [](host::Client& c) { c.write_text(0xFFFF, 0xFFFF, "abc", 0x0700); }},
        WildCall{"fill_the_largest_rectangle",
                 [](host::Client& c) { c.fill_rect(70, 20, 0x7FFF, 0x7FFF, '#', 0x1F00); }},
        WildCall{"fill_from_a_huge_column",
                 [](host::Client& c) { c.fill_rect(0xFFF0, 0, 0x20, 1, '#', 0x1F00); }},
        WildCall{"scroll_up_the_largest_rectangle",
                 [](host::Client& c) { c.scroll_up(0, 20, 80, 0x7FFF, '-', 0x0700); }},
        WildCall{"scroll_down_the_largest_rectangle",
                 [](host::Client& c) { c.scroll_down(0, 20, 80, 0x7FFF, '-', 0x0700); }},
        WildCall{"scroll_down_from_a_huge_row",
                 [](host::Client& c) { c.scroll_down(5, 0xFFF0, 10, 100, '-', 0x0700); }},
        WildCall{"recolour_the_largest_rectangle",
                 [](host::Client& c) { c.set_rect_attr(0, 0, 0x7FFF, 0x7FFF, 0x4E00); }},
        WildCall{"read_past_the_last_cell", [](host::Client& c) { c.read_text(79, 24, 500); }},
        WildCall{"deferred_drawing_past_the_image",
                 [](host::Client& c) {
                   c.begin_update();
                   c.write_text(10, 40, "far below", 0x0700);
                   c.fill_rect(78, 23, 30, 30, '@', 0x0700);
                   c.end_update();
                 }},
        WildCall{"invalidate_and_flush",
                 [](host::Client& c) {
                   c.invalidate();
                   c.flush();
                 }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(OutOfRangeCells, AreSkippedWhileCellsInsideBehaveAsUsual) {
  TextSession s;
  s.start();
  s.client.fill_rect(0, 0, 80, 25, ' ', 0x0700);
  s.client.write_text(78, 24, "abcdef", 0x0700);
  EXPECT_EQ(s.shadow_cell(78, 24), cell('a', 0x07));
  EXPECT_EQ(s.shadow_cell(79, 24), cell('b', 0x07));
  // Only the cells inside the image are read back; the rest of the host's buffer is untouched.
  const std::string read = s.client.read_text(78, 24, 4);
  EXPECT_EQ(read.substr(0, 2), "ab");
  EXPECT_EQ(read.substr(2), std::string(2, static_cast<char>(host::Client::kSentinel)));
  // A rectangle reaching past the end of the image fills up to its last cell.
  s.client.fill_rect(75, 24, 10, 5, '#', 0x0700);
  EXPECT_EQ(s.shadow_cell(74, 24), cell(' ', 0x07));
  EXPECT_EQ(s.shadow_cell(75, 24), cell('#', 0x07));
  EXPECT_EQ(s.shadow_cell(79, 24), cell('#', 0x07));
  EXPECT_TRUE(s.video_shows_shadow());
}

// A deferred cell far outside the image widens the pending rectangle past 32767 cells. Its width
// and height are word differences, not signed counts: the cells of it inside the image are still
// compared and drawn.
TEST(OutOfRangeCells, APendingRectangleOfMoreThan32767CellsStillDrawsTheCellsInside) {
  struct Far {
    const char* name;
    std::uint16_t col, row;
  };
  for (const Far& far : {Far{"wide", 40000, 0}, Far{"tall", 0, 40000}}) {
    SCOPED_TRACE(far.name);
    TextSession s;
    s.start();
    s.client.fill_rect(0, 0, 80, 25, ' ', 0x0700);
    s.take_writer_calls();
    s.client.begin_update();
    s.client.write_text(0, 0, "A", 0x0700);
    s.client.write_text(far.col, far.row, "B", 0x0700);
    s.client.end_update();
    EXPECT_EQ(s.take_writer_calls(), (std::vector<WriterCall>{{0, 0, 1, 1}}));
    EXPECT_TRUE(s.video_shows_shadow());
  }
}

TEST(OutOfRangeCells, APresentationLargerThanTheImageDrawsOnlyTheImage) {
  TextSession s;
  s.start();
  s.client.fill_rect(0, 0, 80, 25, '+', 0x0700);
  // The host may write any geometry into ScreenInfo; rows of 200 cells and 200 rows.
  s.set_info_word(display::ScreenInfo::kColumns, 200);
  s.set_info_word(display::ScreenInfo::kRows, 200);
  MemoryWatch watch(s.machine.memory());
  watch.allow(s.state().life.mirror, kImageBytes).allow(kColourText, 0x8000).allow(0x400, 0x100);
  s.client.invalidate();
  s.client.flush();
  EXPECT_TRUE(watch.nothing_else_changed());
  // Image row 1 (index 80) is video row 0's cells 80..159 of 200.
  EXPECT_EQ(s.word_at(s.state().life.video_buffer, 80), cell('+', 0x07));
  EXPECT_EQ(s.word_at(s.state().life.video_buffer, 200), cell('+', 0x07));
  s.client.suspend();
  EXPECT_TRUE(s.host.errors().empty());
}

TEST(OutOfRangeCells, RegionsPastTheImageKeepToTheirBlockAndTheImage) {
  TextSession s;
  s.start();
  s.client.fill_rect(0, 0, 80, 25, 'o', 0x0700);
  const FarPtr block = s.client.save_region(75, 22, 10, 5);
  ASSERT_FALSE(block.is_null());
  auto block_cell = [&](int col, int row) {
    return s.machine.memory().read16(block.linear() + 4 + (row * 10 + col) * 2);
  };
  EXPECT_EQ(block_cell(0, 0), cell('o', 0x07));  // image (75, 22)
  EXPECT_EQ(block_cell(9, 0), cell('o', 0x07));  // index 22 x 80 + 84: image (4, 23)
  EXPECT_EQ(block_cell(0, 3), 0x0000);           // index 25 x 80 + 75: past the image
  EXPECT_EQ(block_cell(9, 4), 0x0000);
  s.client.fill_rect(0, 0, 80, 25, ' ', 0x0700);
  s.client.restore_region(block, 78, 23);
  EXPECT_EQ(s.shadow_cell(78, 23), cell('o', 0x07));
  EXPECT_EQ(s.shadow_cell(79, 24), cell('o', 0x07));  // index 24 x 80 + 79: block row 1, cell 1
  EXPECT_TRUE(s.video_shows_shadow());
  s.client.suspend();
  EXPECT_TRUE(s.host.errors().empty());
}

}  // namespace
}  // namespace pcscreen::screen::testing
