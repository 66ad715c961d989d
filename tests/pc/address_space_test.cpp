// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "pc/core/address_space.hpp"
#include "pc/core/machine_core.hpp"
#include "pcscreen/far_ptr.hpp"

namespace pcscreen::pc {
namespace {

// Checks how the emulated PC's memory turns addresses into bytes, at two levels. AddressSpace
// takes linear addresses, wraps them at 1 MB and sends an access to RAM, ROM or a device window;
// MachineCore takes segment and offset and wraps the offset at 64 KB first. Many tests write one
// way and read back another, such as a word against its bytes, so that byte order and wrap points
// show.
struct LinearCase {
  // The initializer gives the offset first, then the segment: {0x5678, 0x1234} is 1234:5678, and
  // 0x12340 + 0x5678 = 0x179B8.
  FarPtr at;
  std::uint32_t linear;
};

TEST(FarPtrLinear, IsSegmentTimesSixteenPlusOffsetWrappedTo20Bits) {
  const std::array<LinearCase, 7> cases{{
      {{0x0000, 0x0000}, 0x00000},
      {{0x5678, 0x1234}, 0x179B8},
      {{0x006C, 0x0040}, 0x0046C},
      {{0xFFFF, 0xF000}, 0xFFFFF},
      {{0x000F, 0xFFFF}, 0xFFFFF},
      {{0x0010, 0xFFFF}, 0x00000},  // one past the top wraps to the bottom
      {{0xFFFF, 0xFFFF}, 0x0FFEF},
  }};
  for (const LinearCase& c : cases) {
    EXPECT_EQ(c.at.linear(), c.linear) << std::hex << c.at.segment << ":" << c.at.offset;
  }
}

TEST(AddressSpace, AddressesAreMaskedTo20Bits) {
  AddressSpace memory;
  memory.write8(0x100005, 0x77);
  EXPECT_EQ(memory.read8(0x00005), 0x77);
  // Only the low 20 bits count, so FFF00005h and 100005h both name byte 00005h.
  EXPECT_EQ(memory.read8(0xFFF00005), 0x77);
}

TEST(AddressSpace, WordsAndDwordsAreLittleEndian) {
  AddressSpace memory;
  memory.write16(0x1000, 0x1234);
  EXPECT_EQ(memory.read8(0x1000), 0x34);
  EXPECT_EQ(memory.read8(0x1001), 0x12);
  memory.write32(0x2000, 0xA1B2C3D4);
  EXPECT_EQ((std::array<std::uint8_t, 4>{memory.read8(0x2000), memory.read8(0x2001),
                                         memory.read8(0x2002), memory.read8(0x2003)}),
            (std::array<std::uint8_t, 4>{0xD4, 0xC3, 0xB2, 0xA1}));
  memory.write8(0x3000, 0xCD);
  memory.write8(0x3001, 0xAB);
  EXPECT_EQ(memory.read16(0x3000), 0xABCD);
  EXPECT_EQ(memory.read32(0x2000), 0xA1B2C3D4u);
}

TEST(AddressSpace, AWordAtTheTopWrapsToTheBottom) {
  AddressSpace memory;
  // The high byte's address, 100000h, is masked to 0 by itself, so the two bytes end up at
  // opposite ends of memory.
  memory.write16(0xFFFFF, 0xBEEF);
  EXPECT_EQ(memory.read8(0xFFFFF), 0xEF);
  EXPECT_EQ(memory.read8(0x00000), 0xBE);
  EXPECT_EQ(memory.read16(0xFFFFF), 0xBEEF);
}

TEST(AddressSpace, RomIgnoresWritesAndLoadFillsIt) {
  AddressSpace memory;
  memory.map_rom(0xF0000, 0x10000);
  const std::array<std::uint8_t, 2> contents{0xEA, 0x5B};
  // load gets past the protection that stops write8 and write16, so the ROM can be filled after
  // map_rom has made it read-only.
  memory.load(0xFFFF0, contents);
  memory.write8(0xFFFF0, 0x00);
  memory.write16(0xFFFF0, 0x0000);
  EXPECT_EQ(memory.read16(0xFFFF0), 0x5BEA);
  memory.write8(0xEFFFF, 0x42);  // RAM just below the ROM still takes writes
  EXPECT_EQ(memory.read8(0xEFFFF), 0x42);
}

TEST(AddressSpace, RangesMustBeSlotAlignedAndInside) {
  AddressSpace memory;
  struct Nothing : MemoryWindow {
    std::uint8_t read(std::uint32_t) override { return 0; }
    void write(std::uint32_t, std::uint8_t) override {}
  } device;
  EXPECT_THROW(memory.map_rom(0xF0001, 0x4000), std::invalid_argument);
  EXPECT_THROW(memory.map_rom(0xF0000, 0x1000), std::invalid_argument);
  // FC000h + 8000h = 104000h runs past the 1 MB end; the 4000h bytes accepted below end exactly on
  // it.
  EXPECT_THROW(memory.map_window(0xFC000, 0x8000, device), std::invalid_argument);
  EXPECT_NO_THROW(memory.map_window(0xFC000, 0x4000, device));
}

// Device memory that answers reads with a fixed value and logs every access.
class LoggingWindow : public MemoryWindow {
 public:
  std::uint8_t read(std::uint32_t linear) override {
    reads.push_back(linear);
    return 0x5A;
  }
  void write(std::uint32_t linear, std::uint8_t value) override {
    // The address logged is the full linear one, not an offset into the window: a write to A1234h
    // is kept as A1234h.
    writes.emplace_back(linear, value);
  }
  std::vector<std::uint32_t> reads;
  std::vector<std::pair<std::uint32_t, std::uint8_t>> writes;
};

TEST(AddressSpace, ADeviceWindowReceivesItsAccesses) {
  AddressSpace memory;
  LoggingWindow device;
  memory.map_window(0xA0000, 0x10000, device);
  memory.write8(0xA1234, 7);
  // The low byte, 02h, goes to the window's last address and is the only half the device sees.
  memory.write16(0xAFFFF, 0x0102);  // the high byte falls in RAM at B0000h
  EXPECT_EQ(memory.read8(0xA0000), 0x5A);
  EXPECT_EQ(device.writes,
            (std::vector<std::pair<std::uint32_t, std::uint8_t>>{{0xA1234, 7}, {0xAFFFF, 0x02}}));
  EXPECT_EQ(device.reads, (std::vector<std::uint32_t>{0xA0000}));
  EXPECT_EQ(memory.read8(0xB0000), 0x01);
  memory.write8(0x9FFFF, 1);  // RAM just below the window does not reach the device
  EXPECT_EQ(device.writes.size(), 2u);
}

TEST(AddressSpace, RamSpanRefusesRangesLeavingTheSpaceOrTouchingDevicesOrRom) {
  AddressSpace memory;
  LoggingWindow device;
  memory.map_window(0xA0000, 0x10000, device);
  memory.map_rom(0xF0000, 0x10000);
  // An empty span is the refusal. A span is one contiguous run of bytes, so it cannot wrap at the
  // top as a word access does.
  EXPECT_TRUE(memory.ram_span(0xFFFF0, 32).empty());     // leaves the address space
  EXPECT_TRUE(memory.ram_span(0x9FFF0, 32).empty());     // runs into the window
  EXPECT_TRUE(memory.ram_span(0xAFFF0, 32).empty());     // starts in the window
  EXPECT_TRUE(memory.ram_span(0xEFFF0, 32).empty());     // runs into ROM
  EXPECT_TRUE(memory.ram_span(0x100000, 1).empty());     // outside altogether
  EXPECT_FALSE(memory.const_span(0xF0000, 16).empty());  // ROM may be read directly
  EXPECT_TRUE(memory.const_span(0xA0000, 16).empty());   // device memory may not

  const auto span = memory.ram_span(0x9FFF0, 16);
  ASSERT_EQ(span.size(), 16u);
  // The span is the memory itself, not a copy: index 15 is 9FFF0h + 15 = 9FFFFh.
  span[15] = 0x99;
  EXPECT_EQ(memory.read8(0x9FFFF), 0x99);
  // Asking for spans over the window must be settled from the mapping alone, without reading the
  // device.
  EXPECT_TRUE(device.reads.empty());
}

// Through the door, offsets wrap inside their segment as 16-bit address arithmetic does.
TEST(DoorMemory, AWordAtOffsetFFFFWrapsInsideTheSegment) {
  MachineCore core;
  core.memory().write8(0x2FFFF, 0x34);  // 2000:FFFF
  core.memory().write8(0x20000, 0x12);  // 2000:0000
  core.memory().write8(0x30000, 0xEE);  // 3000:0000, where a linear carry would go
  // A carry into the next segment would give EE34h instead.
  EXPECT_EQ(core.read16({0xFFFF, 0x2000}), 0x1234);

  core.write16({0xFFFF, 0x4000}, 0xABCD);
  EXPECT_EQ(core.memory().read8(0x4FFFF), 0xCD);
  EXPECT_EQ(core.memory().read8(0x40000), 0xAB);
  EXPECT_EQ(core.memory().read8(0x50000), 0x00);
}

TEST(DoorMemory, ByteRunsWrapInsideTheSegmentAndRamSpanRefusesThem) {
  MachineCore core;
  const std::array<std::uint8_t, 4> bytes{1, 2, 3, 4};
  // The offsets run FFFEh, FFFFh, 0000h, 0001h, so the last two bytes land at the segment's start.
  core.write_bytes({0xFFFE, 0x2000}, bytes);
  EXPECT_EQ(core.memory().read8(0x2FFFE), 1);
  EXPECT_EQ(core.memory().read8(0x2FFFF), 2);
  EXPECT_EQ(core.memory().read8(0x20000), 3);
  EXPECT_EQ(core.memory().read8(0x20001), 4);
  std::array<std::uint8_t, 4> back{};
  core.read_bytes({0xFFFE, 0x2000}, back);
  EXPECT_EQ(back, bytes);
  EXPECT_TRUE(core.ram_span({0xFFFE, 0x2000}, 4).empty());
  // FFFCh + 4 = 10000h: the run ends exactly at the segment's end without wrapping, so a
  // contiguous span can still cover it.
  EXPECT_EQ(core.ram_span({0xFFFC, 0x2000}, 4).size(), 4u);
}

}  // namespace
}  // namespace pcscreen::pc
