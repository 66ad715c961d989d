// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/text_session.hpp"

namespace pcscreen::screen::testing {
namespace {

// Checks saving a rectangle of the text screen into a host memory block and restoring it
// elsewhere. Each test starts from a blank screen with "abc" and "def" in different colours at the
// top left, so a misplaced cell shows in its character or attribute. Tests compare the host's
// allocation and free counts around a call, then read the block or screen back from emulated
// memory.
class Regions : public ::testing::Test {
 protected:
  void SetUp() override {
    s.start();
    s.client.fill_rect(0, 0, 80, 25, ' ', 0x0700);
    s.client.write_text(0, 0, "abc", 0x1700);
    s.client.write_text(0, 1, "def", 0x2700);
    // Discards the calls recorded while drawing the fixture, so later checks see only those of the
    // operation under test.
    s.take_writer_calls();
  }
  std::uint16_t block_word(FarPtr block, std::uint32_t offset) {
    return s.machine.memory().read16(block.linear() + offset);
  }
  TextSession s;
};

TEST_F(Regions, SaveWritesTheHeaderAndTheCellsRowByRowIntoAHostBlock) {
  const unsigned allocs = s.host.calls().alloc;
  const FarPtr block = s.client.save_region(1, 0, 2, 2);
  ASSERT_FALSE(block.is_null());
  EXPECT_EQ(s.client.status(), 0);
  EXPECT_EQ(s.host.calls().alloc, allocs + 1);
  // Two columns by two rows at two bytes a cell, plus a header of two words: 12 bytes.
  EXPECT_EQ(s.host.arena().size_of(block), 2 * 2 * 2 + 4);
  EXPECT_EQ(block_word(block, 0), 2);
  EXPECT_EQ(block_word(block, 2), 2);
  EXPECT_EQ(block_word(block, 4), cell('b', 0x17));
  EXPECT_EQ(block_word(block, 6), cell('c', 0x17));
  EXPECT_EQ(block_word(block, 8), cell('e', 0x27));
  EXPECT_EQ(block_word(block, 10), cell('f', 0x27));
  EXPECT_TRUE(s.take_writer_calls().empty());  // the screen is not changed
}

TEST_F(Regions, ARegionSavedAtTheOriginShowsWhereItIsRestoredAndItsBlockIsFreed) {
  const FarPtr block = s.client.save_region(0, 0, 3, 2);
  // Counted after the save, so the block itself is included and its release lowers the count by
  // one.
  const std::size_t live = s.host.live_blocks();
  const unsigned frees = s.host.calls().free;
  ASSERT_EQ(s.client.restore_region(block, 10, 5), 0);
  EXPECT_EQ(s.host.calls().free, frees + 1);
  EXPECT_EQ(s.host.live_blocks(), live - 1);
  EXPECT_TRUE(s.host.errors().empty());
  EXPECT_EQ(s.client.read_text(10, 5, 3), "abc");
  EXPECT_EQ(s.client.read_text(10, 6, 3), "def");
  // Compares the attribute too, which the text comparisons above leave out.
  EXPECT_EQ(s.shadow_cell(10, 6), cell('d', 0x27));
  EXPECT_EQ(s.shadow_cell(13, 5), cell(' ', 0x07));  // same size, nothing more
  EXPECT_EQ(s.shadow_cell(10, 7), cell(' ', 0x07));
  EXPECT_EQ(s.take_writer_calls(), (std::vector<WriterCall>{{10, 5, 3, 1}, {10, 6, 3, 1}}));
  EXPECT_TRUE(s.video_shows_shadow());
}

TEST_F(Regions, AnExhaustedHostGivesANullBlockAndStatusZero) {
  s.host.fail_alloc_call(1);
  EXPECT_TRUE(s.client.save_region(0, 0, 3, 2).is_null());
  // Status stays 0 on this failure, so a caller has to test the block for null.
  EXPECT_EQ(s.client.status(), 0);
}

TEST_F(Regions, ARegionTooLargeForOneBlockIsNotAskedFor) {
  const unsigned allocs = s.host.calls().alloc;
  EXPECT_TRUE(s.client.save_region(0, 0, 200, 200).is_null());  // 80004 bytes
  // An unchanged count shows the size was refused before reaching the host's allocator.
  EXPECT_EQ(s.host.calls().alloc, allocs);
  EXPECT_EQ(s.client.status(), 0);
}

TEST_F(Regions, AnEmptyRegionIsAHeaderWithoutCells) {
  const FarPtr block = s.client.save_region(0, 0, 0, 4);
  ASSERT_FALSE(block.is_null());
  EXPECT_EQ(s.host.arena().size_of(block), 4);
  EXPECT_EQ(block_word(block, 0), 0);
  EXPECT_EQ(block_word(block, 2), 4);
  const auto before = s.shadow();
  s.client.restore_region(block, 0, 0);
  EXPECT_EQ(s.shadow(), before);
  EXPECT_TRUE(s.host.errors().empty());
}

TEST_F(Regions, RestoringANullBlockDoesNothing) {
  const unsigned frees = s.host.calls().free;
  const auto before = s.shadow();
  EXPECT_EQ(s.client.restore_region(FarPtr{}, 0, 0), 0);
  EXPECT_EQ(s.host.calls().free, frees);
  EXPECT_EQ(s.shadow(), before);
}

}  // namespace
}  // namespace pcscreen::screen::testing
