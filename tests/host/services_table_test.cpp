// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "host/reference_host.hpp"
#include "host_fixture.hpp"
#include "pc/core/address_space.hpp"
#include "pc/core/machine_core.hpp"
#include "platform/host_services.hpp"

namespace pcscreen::host {
namespace {

using test_support::HostTest;
using Layout = platform::HostServicesLayout;

// Checks the services table byte by byte as it lies in machine memory, using literal offsets so
// that host and wrapper cannot drift together unnoticed. Far pointers are rebuilt from the raw
// bytes and then named, called or compared with what the host reports. The last test logs the
// memory accesses of the driver-side wrapper and compares them with the set of entry bytes, which
// also tells the pattern test which bytes to skip.
struct FarEntry {
  std::uint16_t offset;
  const char* routine;
};

// The far routine entries of the table, by byte offset.
constexpr std::array<FarEntry, 6> kFarEntries{{
    {0x00, "host alloc"},
    {0x04, "host free"},
    {0x2A, "host handle_alloc"},
    {0x2E, "host handle_free"},
    {0x32, "host handle_lock"},
    {0x36, "host handle_unlock"},
}};

// Bytes of the table's reserved area that belong to an entry: the six routines, the break
// pointer at 10h and the chunk size word at 28h.
std::set<std::uint16_t> entry_bytes() {
  // Seven far pointers of four bytes and one two-byte word give 30 offsets, none of them shared.
  std::set<std::uint16_t> bytes;
  for (const FarEntry& e : kFarEntries) {
    for (std::uint16_t i = 0; i < 4; ++i)
      bytes.insert(e.offset + i);
  }
  for (std::uint16_t i = 0; i < 4; ++i)
    bytes.insert(0x10 + i);
  bytes.insert(0x28);
  bytes.insert(0x29);
  return bytes;
}

class ServicesTable : public HostTest {
 protected:
  // The two bytes of 1234h differ, so swapped byte order would show: 34h belongs at 28h and 12h at
  // 29h.
  ServicesTable() : HostTest(HostConfig{.chunk_bytes = 0x1234, .handle_count = 4}) {}

  std::uint8_t table_byte(std::uint16_t offset) {
    return core.memory().read8(host.services().linear() + offset);
  }
  // A far pointer assembled from the table's bytes: offset low, offset high, segment low, high.
  FarPtr far_at(std::uint16_t offset) {
    // The shift binds tighter than the OR, so the bytes 34 12 00 10 give offset 1234h and segment
    // 1000h.
    return FarPtr{static_cast<std::uint16_t>(table_byte(offset) | table_byte(offset + 1) << 8),
                  static_cast<std::uint16_t>(table_byte(offset + 2) | table_byte(offset + 3) << 8)};
  }
};

TEST_F(ServicesTable, LivesInTheHostProgramSegment) {
  EXPECT_EQ(host.services(), (FarPtr{0x0000, 0x1000}));
}

TEST_F(ServicesTable, EachRoutineEntryNamesItsRoutineByByteOffset) {
  for (const FarEntry& e : kFarEntries) {
    const FarPtr routine = far_at(e.offset);
    EXPECT_EQ(core.routine_name(routine), e.routine) << "entry at offset " << e.offset;
  }
}

TEST_F(ServicesTable, RoutinesReachedThroughTheRawEntriesAreTheRightOnes) {
  // Calls through the pointer stored in the table, bypassing the wrapper, so a routine placed in
  // the wrong entry shows up in the host's counters.
  const auto call = [&](std::uint16_t offset, std::vector<std::uint16_t> args) {
    return core.far_call(far_at(offset), args);
  };
  const FarPtr block = FarPtr::from_packed(call(0x00, {64}));
  EXPECT_EQ(host.calls().alloc, 1u);
  EXPECT_EQ(host.live_blocks(), 1u);
  // A far pointer is passed as two words, offset before segment. The unlock call below adds the
  // dirty flag as a third.
  call(0x04, {block.offset, block.segment});
  EXPECT_EQ(host.calls().free, 1u);
  EXPECT_EQ(host.live_blocks(), 0u);
  // A handle is one word, so just the low 16 bits of the result are kept.
  const auto handle = static_cast<std::uint16_t>(call(0x2A, {}));
  EXPECT_EQ(host.live_handles(), 1u);
  const FarPtr frame = FarPtr::from_packed(call(0x32, {handle}));
  EXPECT_EQ(host.locked_handle(), handle);
  call(0x36, {frame.offset, frame.segment, 0});
  EXPECT_FALSE(host.locked_handle().has_value());
  call(0x2E, {handle});
  EXPECT_EQ(host.live_handles(), 0u);
  EXPECT_TRUE(host.errors().empty());
}

TEST_F(ServicesTable, BreakPointerAndChunkSizeByByteOffset) {
  EXPECT_EQ(far_at(0x10), host.break_word());
  EXPECT_EQ(table_byte(0x28), 0x34);
  EXPECT_EQ(table_byte(0x29), 0x12);
}

TEST_F(ServicesTable, WrapperOffsetsAreTheTableOffsets) {
  EXPECT_EQ(Layout::kAlloc, 0x00);
  EXPECT_EQ(Layout::kFree, 0x04);
  EXPECT_EQ(Layout::kBreakFlag, 0x10);
  EXPECT_EQ(Layout::kChunkBytes, 0x28);
  EXPECT_EQ(Layout::kHandleAlloc, 0x2A);
  EXPECT_EQ(Layout::kHandleFree, 0x2E);
  EXPECT_EQ(Layout::kHandleLock, 0x32);
  EXPECT_EQ(Layout::kHandleUnlock, 0x36);
}

TEST_F(ServicesTable, BytesOutsideTheEntriesCarryTheHostsPattern) {
  const std::set<std::uint16_t> entries = entry_bytes();
  // Entry bytes are skipped and everything else up to the reserved size must hold the fill value,
  // so an entry that is misplaced or too wide is noticed.
  for (std::uint16_t offset = 0; offset < HostMemoryMap::kServicesReservedBytes; ++offset) {
    if (entries.contains(offset)) continue;
    EXPECT_EQ(table_byte(offset), ReferenceHost::kTableFill) << "offset " << offset;
  }
}

TEST_F(ServicesTable, BreakWordStartsClearAndIsSeenByTheHost) {
  EXPECT_EQ(host.break_flag(), 0);
  // The driver side writes through the pointer from the table and the host reads its own word.
  // Seeing the 1 shows that both mean the same memory; the lines below check the other direction.
  core.write16(services.break_flag(), 1);  // as the driver's break handler does
  EXPECT_EQ(host.break_flag(), 1);
  host.set_break_flag(0);
  EXPECT_EQ(core.read16(host.break_word()), 0);
}

// RAM behind a device window that logs every access while recording.
class RecordingRam : public pc::MemoryWindow {
 public:
  // The buffer covers one slot and is indexed by linear - base_ without a range check, so the
  // window must be mapped at this same base and be no larger than a slot.
  explicit RecordingRam(std::uint32_t base) : base_(base), bytes_(pc::AddressSpace::kSlotSize) {}
  std::uint8_t read(std::uint32_t linear) override {
    if (recording) accesses.push_back(linear);
    return bytes_[linear - base_];
  }
  void write(std::uint32_t linear, std::uint8_t value) override {
    if (recording) accesses.push_back(linear);
    bytes_[linear - base_] = value;
  }
  bool recording = false;
  std::vector<std::uint32_t> accesses;

 private:
  std::uint32_t base_;
  std::vector<std::uint8_t> bytes_;
};

// The driver-side wrapper reads only the entries, never the host's other bytes of the table.
TEST(ServicesTableAccess, DriverWrapperTouchesOnlyTheEntries) {
  pc::MachineCore core;
  // Segment 1000h times 16, the start of the host segment and of the table.
  constexpr std::uint32_t kHostSegmentBase = 0x10000;
  RecordingRam ram(kHostSegmentBase);
  // Mapped before the host is built, so that the table is written into this RAM and not into
  // memory the log cannot see.
  core.memory().map_window(kHostSegmentBase, pc::AddressSpace::kSlotSize, ram);
  ReferenceHost host(core);
  platform::HostServices services(core, host.services());

  // Recording starts after the host has filled its table, which leaves the wrapper's calls as the
  // logged part.
  ram.recording = true;
  const FarPtr block = services.alloc(100);
  services.free(block);
  services.break_flag();
  services.chunk_bytes();
  const std::uint16_t handle = services.handle_alloc();
  const FarPtr frame = services.handle_lock(handle);
  services.handle_unlock(frame, true);
  services.handle_free(handle);
  ram.recording = false;

  ASSERT_TRUE(host.errors().empty());
  const std::set<std::uint16_t> entries = entry_bytes();
  std::set<std::uint16_t> touched;
  for (std::uint32_t linear : ram.accesses) {
    // The log holds linear addresses; subtracting the table's start turns 10028h into offset 28h.
    const auto offset = static_cast<std::uint16_t>(linear - host.services().linear());
    EXPECT_TRUE(entries.contains(offset)) << "the wrapper touched table offset " << offset;
    touched.insert(offset);
  }
  EXPECT_EQ(touched, entries);  // and it did read every entry it has
}

}  // namespace
}  // namespace pcscreen::host
