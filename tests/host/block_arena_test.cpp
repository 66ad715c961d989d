// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/block_arena.hpp"
#include "host/host_errors.hpp"
#include "host/reference_host.hpp"
#include "host_fixture.hpp"

namespace pcscreen::host {
namespace {

using test_support::HostTest;

// Exercises the host's block allocator through the service calls and judges it by the addresses
// returned, the live block count and the recorded errors. Each block has a guard paragraph on
// either side, and the unused tail of its last paragraph is watched as well; the damage is
// reported when the block is freed. A free is accepted for the exact segment and offset that alloc
// returned, and a refused free leaves the live count as it was. Tests that expect exactly one
// error clear the list first if an earlier step may have added to it.
class Arena : public HostTest {};

TEST_F(Arena, BlocksAreParagraphAlignedInsideTheArenaAndDisjoint) {
  // The sizes 15, 16 and 17 straddle a paragraph boundary. A request for 0 bytes must still yield
  // a block of its own, which counts as live.
  const std::vector<std::uint16_t> sizes{1, 15, 16, 17, 100, 4000, 0};
  struct Range {
    std::uint32_t begin, end;
  };
  std::vector<Range> ranges;
  for (std::uint16_t size : sizes) {
    const FarPtr block = services.alloc(size);
    ASSERT_FALSE(block.is_null()) << "size " << size;
    EXPECT_EQ(block.offset, 0) << "size " << size;
    EXPECT_GE(block.linear(), 0x20000u);
    EXPECT_LE(block.linear() + size, 0x90000u);
    ranges.push_back({block.linear(), block.linear() + size});
  }
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    for (std::size_t j = i + 1; j < ranges.size(); ++j) {
      // The ranges are half-open, so blocks that merely touch count as apart.
      const bool apart = ranges[i].end <= ranges[j].begin || ranges[j].end <= ranges[i].begin;
      EXPECT_TRUE(apart) << "blocks " << i << " and " << j << " overlap";
    }
  }
  EXPECT_EQ(host.live_blocks(), sizes.size());
}

TEST_F(Arena, AFreedBlockIsReusedFirstFit) {
  const FarPtr first = services.alloc(256);
  const FarPtr second = services.alloc(256);
  services.free(first);
  EXPECT_EQ(services.alloc(256), first);
  // The second block is still live, so another request of the same size has to go elsewhere.
  EXPECT_NE(services.alloc(256), second);
  EXPECT_TRUE(host.errors().empty());
}

TEST_F(Arena, FullBlockIsUsableAndFreesCleanly) {
  constexpr std::uint16_t kSize = 100;
  const FarPtr block = services.alloc(kSize);
  // Bytes 0 to 99 all belong to the caller. The 12 bytes after them in the last paragraph do not,
  // and writing up to that edge must not be taken for an overrun.
  for (std::uint16_t i = 0; i < kSize; ++i)
    core.write8(block.plus(i), 0x00);
  services.free(block);
  EXPECT_TRUE(host.errors().empty());
  EXPECT_EQ(host.live_blocks(), 0u);
}

// Code that relies on a new block being zero must not pass by luck, so a block arrives with other
// contents.
TEST_F(Arena, NewBlocksAreNotZeroed) {
  const FarPtr block = services.alloc(32);
  std::vector<std::uint8_t> bytes(32);
  core.read_bytes(block, bytes);
  EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b != 0; }));
}

TEST_F(Arena, RunsOutWithNullAndNoError) {
  // 0x70000 bytes hold six blocks of 65535 bytes with their guard paragraphs (4098 paragraphs
  // each); a seventh does not fit.
  for (int i = 0; i < 6; ++i)
    ASSERT_FALSE(services.alloc(0xFFFF).is_null()) << "block " << i;
  // The arena has 0x7000 = 28672 paragraphs and six blocks use 6 x 4098 = 24588. The 4084 left are
  // too few for a seventh block but enough for a small one.
  EXPECT_TRUE(services.alloc(0xFFFF).is_null());
  EXPECT_FALSE(services.alloc(16).is_null());
  EXPECT_TRUE(host.errors().empty());
}

// A byte written outside a 100-byte block, relative to its start.
struct GuardCase {
  // Also serves as the last part of the generated test name, so it must be unique and a valid
  // identifier.
  const char* name;
  int offset;
  const char* message;
};

class GuardOverwrite : public HostTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(GuardOverwrite, IsReportedAndTheBlockIsKept) {
  const GuardCase& c = GetParam();
  const FarPtr block = services.alloc(100);
  // The write goes straight to memory, and nothing is noticed until the free checks the guards.
  core.memory().write8(static_cast<std::uint32_t>(block.linear() + c.offset), 0x00);
  services.free(block);
  EXPECT_TRUE(one_error_mentioning(c.message));
  EXPECT_EQ(host.live_blocks(), 1u);
}

// A 100-byte block fills 7 paragraphs, or 112 bytes. Bytes 100 to 111 are the tail of the last
// one, 112 to 127 the guard after it, and -16 to -1 the guard before.
INSTANTIATE_TEST_SUITE_P(
    Arena, GuardOverwrite,
    ::testing::Values(GuardCase{"FirstByteBefore", -1, "before the block overwritten"},
                      GuardCase{"SixteenBytesBefore", -16, "before the block overwritten"},
                      GuardCase{"FirstByteAfter", 100, "after the block overwritten (byte 100"},
                      GuardCase{"EndOfLastParagraph", 111, "after the block overwritten (byte 111"},
                      GuardCase{"InTheParagraphAfter", 127,
                                "after the block overwritten (byte 127"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(Arena, DoubleFreeIsReported) {
  const FarPtr block = services.alloc(40);
  services.free(block);
  services.free(block);
  EXPECT_TRUE(one_error_mentioning("already freed"));
  EXPECT_EQ(host.live_blocks(), 0u);
}

TEST_F(Arena, FreeOfAnotherBlockAfterReuseIsNotADoubleFree) {
  const FarPtr block = services.alloc(40);
  services.free(block);
  const FarPtr again = services.alloc(40);
  // Without the same address coming back, the second free would prove nothing about reuse.
  ASSERT_EQ(again, block);
  services.free(again);
  EXPECT_TRUE(host.errors().empty());
}

TEST_F(Arena, ForeignFreesAreReportedAndTakeNothing) {
  const FarPtr block = services.alloc(64);
  // The third entry has the same linear address as the block, so a free that compared linear
  // addresses would wrongly accept it.
  const std::vector<FarPtr> foreign{
      block.plus(16),                                                 // inside a live block
      FarPtr{0, static_cast<std::uint16_t>(block.segment + 1)},       // its data's next paragraph
      FarPtr{0x0010, static_cast<std::uint16_t>(block.segment - 1)},  // same address, other form
      FarPtr{0, 0x5000},                                              // never allocated
      FarPtr{0x0100, 0x1000},                                         // host program memory
      FarPtr{},                                                       // null
  };
  for (const FarPtr p : foreign) {
    host.clear_errors();
    services.free(p);
    EXPECT_TRUE(one_error_mentioning("not a block from alloc")) << p.segment << ":" << p.offset;
  }
  EXPECT_EQ(host.live_blocks(), 1u);
  host.clear_errors();
  services.free(block);
  EXPECT_TRUE(host.errors().empty());
}

TEST_F(Arena, WrongArgumentCountIsReported) {
  // The first entry of the service table is the packed far pointer to alloc. Calling it directly
  // allows a frame with no argument words.
  const FarPtr alloc_entry = FarPtr::from_packed(core.memory().read32(host.services().linear()));
  core.far_call(alloc_entry, {});
  EXPECT_TRUE(one_error_mentioning("alloc called with 0 argument words, expects 1"));
}

class ThrowingHost : public HostTest {
 protected:
  ThrowingHost() : HostTest(HostConfig{.throw_on_error = true}) {}
};

// The error is recorded even though the exception leaves the call, so a test can still inspect it
// afterwards.
TEST_F(ThrowingHost, ABadFreeThrowsThroughTheFarCallAndIsRecorded) {
  EXPECT_THROW(services.free(FarPtr{0, 0x5000}), HostError);
  EXPECT_EQ(host.errors().size(), 1u);
}

}  // namespace
}  // namespace pcscreen::host
