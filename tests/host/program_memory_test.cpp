// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "host/memory_map.hpp"
#include "host/reference_host.hpp"
#include "host_fixture.hpp"

namespace pcscreen::host {
namespace {

using test_support::HostTest;

// Checks the two allocators for the host program's own data: a program area that lasts until it is
// reset, and a scratch area for single calls. Both lie in kProgramSegment, apart from the arena
// that serves the driver, and after a reset each hands out its first address again.
class ProgramData : public HostTest {};

TEST_F(ProgramData, PiecesLieInTheHostSegmentClearOfTableAndScratch) {
  const FarPtr a = host.program_alloc(10);
  const FarPtr b = host.program_alloc(100);
  const FarPtr c = host.program_alloc(0);
  for (const FarPtr p : {a, b, c}) {
    EXPECT_EQ(p.segment, HostMemoryMap::kProgramSegment);
    EXPECT_GE(p.offset, HostMemoryMap::kScratchEnd);
    // Pieces start on 16-byte bounds, so one after a 10-byte piece begins at least 16 bytes on.
    EXPECT_EQ(p.offset % 16, 0);
  }
  EXPECT_GE(b.offset, a.offset + 10);
  EXPECT_GE(c.offset, b.offset + 100);
  // Even empty pieces get addresses of their own.
  EXPECT_NE(c, host.program_alloc(0));
  EXPECT_EQ(host.live_blocks(), 0u);  // the driver's arena is not used
}

TEST_F(ProgramData, ResetStartsOver) {
  const FarPtr first = host.program_alloc(64);
  host.program_alloc(64);
  host.program_reset();
  EXPECT_EQ(host.program_alloc(64), first);
}

TEST_F(ProgramData, RunningOutIsTheHostProgramsFault) {
  const std::uint32_t room = HostMemoryMap::kProgramDataEnd - HostMemoryMap::kProgramDataBegin;
  // A request for exactly the whole area succeeds; one byte more throws.
  host.program_alloc(room);
  EXPECT_THROW(host.program_alloc(1), std::length_error);
}

TEST_F(ProgramData, ScratchIsSeparateAndResetPerUse) {
  ProgramMemory& scratch = host.call_scratch();
  const FarPtr s = scratch.allocate(32);
  EXPECT_EQ(s.segment, HostMemoryMap::kProgramSegment);
  EXPECT_GE(s.offset, HostMemoryMap::kBreakWordOffset + 2);
  EXPECT_LT(s.offset, HostMemoryMap::kScratchEnd);
  scratch.reset();
  EXPECT_EQ(scratch.allocate(32), s);
}

}  // namespace
}  // namespace pcscreen::host
