// SPDX-License-Identifier: MIT
#include <array>
#include <cstdint>

#include "pc/video/vga_test_fixture.hpp"

namespace pcscreen::pc {
namespace {

using testing::VgaFixture;

// Checks how processor writes and reads in the A000h window become plane bytes, latches and
// pixels. The tests seed planes directly with fill, program registers through the ports, then poke
// or peek and inspect the planes behind the window. Order matters: a read loads all four latches
// and later writes mix their data with them, so the peek comes before the poke that depends on it.
// Each test gets a new card, but the cases of a loop share one and must set up again what an
// earlier case changed.
constexpr std::uint8_t kMode = 5;
// Two fields share this register: bits 0-2 are the rotate count and bits 3-4 the logical function,
// so 03h rotates by 3 and 18h selects xor.
constexpr std::uint8_t kFunction = 3;
constexpr std::uint8_t kMapMask = 2;

class VgaWriteTest : public VgaFixture {};

TEST_F(VgaWriteTest, WriteModeZeroReplacesOnlyTheEnabledPlanes) {
  struct Case {
    std::uint8_t map_mask;
    std::array<std::uint8_t, 4> expected;
  };
  const Case cases[] = {
      {0x0F, {0xA5, 0xA5, 0xA5, 0xA5}},
      {0x05, {0xA5, 0x22, 0xA5, 0x44}},
      {0x08, {0x11, 0x22, 0x33, 0xA5}},
      {0xF0, {0x11, 0x22, 0x33, 0x44}},  // only the low four bits select planes
      {0x00, {0x11, 0x22, 0x33, 0x44}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map_mask);
    fill(7, 0x11, 0x22, 0x33, 0x44);
    seq(kMapMask, c.map_mask);
    poke(7, 0xA5);
    expect_planes(7, c.expected[0], c.expected[1], c.expected[2], c.expected[3]);
  }
}

TEST_F(VgaWriteTest, EnabledSetResetReplacesTheDataInItsPlanes) {
  gc(0, 0x01);  // set/reset: plane 0 ones, the others zeros
  gc(1, 0x03);  // enabled for planes 0 and 1
  // Planes 0 and 1 ignore 3Ch and take eight copies of their set/reset bit; planes 2 and 3 are not
  // enabled and store the data.
  poke(9, 0x3C);
  expect_planes(9, 0xFF, 0x00, 0x3C, 0x3C);
}

TEST_F(VgaWriteTest, BitMaskTakesMaskedBitsFromTheLatchesNotFromMemory) {
  fill(100, 0xF0, 0x0F, 0xAA, 0x55);
  fill(200, 0x99, 0x99, 0x99, 0x99);
  peek(100);  // loads the latches from offset 100
  gc(8, 0x0F);
  // The low four bits come from the data and the high four from the latches: plane 2 gives A0h |
  // 0Fh = AFh. Taken from memory at 200, they would give 9Fh.
  poke(200, 0xFF);
  expect_planes(200, 0xFF, 0x0F, 0xAF, 0x5F);
}

TEST_F(VgaWriteTest, WritesNeverLoadTheLatches) {
  fill(100, 0xF0, 0x0F, 0xAA, 0x55);
  peek(100);
  poke(200, 0x77);  // a write elsewhere leaves the latches alone
  gc(8, 0x00);      // nothing from the processor: the latches alone are written
  poke(300, 0x00);
  expect_planes(300, 0xF0, 0x0F, 0xAA, 0x55);
  EXPECT_EQ(vga.latch(2), 0xAA);
}

TEST_F(VgaWriteTest, DataIsRotatedBeforeItIsWritten) {
  gc(kFunction, 0x03);  // rotate right by 3, replace
  // 81h is 10000001b; three steps to the right, with wraparound, give 00110000b.
  poke(11, 0x81);
  expect_planes(11, 0x30, 0x30, 0x30, 0x30);
}

TEST_F(VgaWriteTest, LogicalFunctionsCombineDataWithTheLatches) {
  struct Case {
    const char* name;
    std::uint8_t function_bits;
    std::array<std::uint8_t, 4> expected;
  };
  const Case cases[] = {
      {"replace", 0x00, {0x3C, 0x3C, 0x3C, 0x3C}},
      {"and", 0x08, {0x30, 0x0C, 0x28, 0x0C}},
      {"or", 0x10, {0xFC, 0xFC, 0xBE, 0x3F}},
      {"xor", 0x18, {0xCC, 0xF0, 0x96, 0x33}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill(10, 0xF0, 0xCC, 0xAA, 0x0F);
    peek(10);
    gc(kFunction, c.function_bits);
    // Offset 20 is not the one that was read, so the second operand must be the latches: plane 2
    // under xor is 3Ch ^ AAh = 96h.
    poke(20, 0x3C);
    expect_planes(20, c.expected[0], c.expected[1], c.expected[2], c.expected[3]);
  }
}

TEST_F(VgaWriteTest, XorWithAllOnesInvertsEveryPixelAndTwiceRestoresIt) {
  fill(500, 0x0F, 0x33, 0x55, 0x00);
  std::array<std::uint8_t, 8> before{};
  const int x0 = (500 % 80) * 8;
  const int y = 500 / 80;
  for (int i = 0; i < 8; ++i)
    before[i] = vga.pixel(x0 + i, y);
  gc(kFunction, 0x18);
  peek(500);
  poke(500, 0xFF);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(vga.pixel(x0 + i, y), before[i] ^ 0x0F) << i;
  // The write left the original bytes in the latches; without this second read the next xor would
  // store the inverted pixels again.
  peek(500);
  poke(500, 0xFF);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(vga.pixel(x0 + i, y), before[i]) << i;
}

TEST_F(VgaWriteTest, WriteModeTwoSpreadsColourBitsUnderTheBitMask) {
  fill(30, 0x00, 0xFF, 0x00, 0xFF);  // colour 10 in every pixel
  peek(30);
  gc(kMode, 0x02);
  gc(8, 0xF0);
  poke(40, 0x05);
  expect_planes(40, 0xF0, 0x0F, 0xF0, 0x0F);
  for (int x = 0; x < 4; ++x)
    EXPECT_EQ(vga.pixel(40 * 8 + x, 0), 5) << x;
  for (int x = 4; x < 8; ++x)
    EXPECT_EQ(vga.pixel(40 * 8 + x, 0), 10) << x;
}

TEST_F(VgaWriteTest, WriteModeTwoIgnoresSetResetRotationAndHighDataBits) {
  fill(30, 0x00, 0xFF, 0x00, 0xFF);
  peek(30);
  gc(kMode, 0x02);
  gc(0, 0x0A);
  gc(1, 0x0F);
  gc(kFunction, 0x02);  // a rotation count, which mode 2 does not apply
  gc(8, 0xF0);
  // Only the low four bits, 5, count. Rotating first would turn F5h into 7Dh and give colour 13;
  // set/reset would give colour 10.
  poke(41, 0xF5);
  expect_planes(41, 0xF0, 0x0F, 0xF0, 0x0F);
}

TEST_F(VgaWriteTest, MapMaskAppliesInWriteModeTwo) {
  fill(42, 0x00, 0x00, 0x00, 0x00);
  gc(kMode, 0x02);
  seq(kMapMask, 0x01);
  poke(42, 0x0F);
  expect_planes(42, 0xFF, 0x00, 0x00, 0x00);
}

TEST_F(VgaWriteTest, WriteModeOneCopiesTheLatchesIntoTheEnabledPlanes) {
  fill(50, 0x01, 0x02, 0x03, 0x04);
  fill(60, 0xEE, 0xEE, 0xEE, 0xEE);
  peek(50);
  gc(kMode, 0x01);
  gc(kFunction, 0x18);  // neither function nor bit mask applies in mode 1
  gc(8, 0x00);
  seq(kMapMask, 0x0A);
  poke(60, 0x5A);
  expect_planes(60, 0xEE, 0x02, 0xEE, 0x04);
}

TEST_F(VgaWriteTest, WriteModeThreeUsesSetResetUnderRotatedDataAndBitMask) {
  fill(70, 0xFF, 0xFF, 0x00, 0x00);  // colour 3
  peek(70);
  gc(kMode, 0x03);
  gc(0, 0x0C);  // colour 12
  gc(1, 0x00);  // enable set/reset plays no part in mode 3
  gc(8, 0xF0);
  poke(71, 0x3C);  // effective mask 3Ch & F0h = 30h
  expect_planes(71, 0xCF, 0xCF, 0x30, 0x30);

  // The latches still hold colour 3 from offset 70, because the poke to 71 did not load them.
  gc(kFunction, 0x02);  // rotate right by 2: F0h becomes 3Ch
  gc(8, 0xFF);
  poke(72, 0xF0);
  expect_planes(72, 0xC3, 0xC3, 0x3C, 0x3C);
}

// Plane 3 is zero, so the eight pixels show colours 0 to 7 once each, and each bit of a colour
// compare result stands for one colour.
class VgaReadTest : public VgaFixture {
 protected:
  void SetUp() override {
    // Pixel colours from the left: 7, 3, 5, 1, 6, 2, 4, 0.
    fill(90, 0xF0, 0xCC, 0xAA, 0x00);
  }
};

TEST_F(VgaReadTest, ReadModeZeroReturnsTheSelectedPlane) {
  fill(80, 0x11, 0x22, 0x33, 0x44);
  struct Case {
    std::uint8_t read_map;
    std::uint8_t expected;
  };
  const Case cases[] = {{0, 0x11}, {1, 0x22}, {2, 0x33}, {3, 0x44}, {0x06, 0x33}, {0xFF, 0x44}};
  for (const Case& c : cases) {
    gc(4, c.read_map);
    EXPECT_EQ(peek(80), c.expected) << "read map " << int{c.read_map};
  }
}

TEST_F(VgaReadTest, ReadModeOneComparesTheCaredForPlanes) {
  struct Case {
    std::uint8_t compare;
    // A 1 bit means that the plane is compared, despite the name.
    std::uint8_t dont_care;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {0x05, 0x0F, 0x20},                      // colour 5 is the third pixel
      {0x0D, 0x07, 0x20},                      // plane 3 not compared: 13 matches 5
      {0x0D, 0x0F, 0x00}, {0x01, 0x01, 0xF0},  // plane 0 alone: the odd colours
      {0x00, 0x0F, 0x01}, {0x0A, 0x00, 0xFF},  // nothing compared: everything matches
  };
  gc(kMode, 0x08);
  for (const Case& c : cases) {
    gc(2, c.compare);
    gc(7, c.dont_care);
    for (std::uint8_t read_map : {0, 2}) {  // read map select plays no part
      gc(4, read_map);
      EXPECT_EQ(peek(90), c.expected) << "compare " << int{c.compare} << " care "
                                      << int{c.dont_care} << " map " << int{read_map};
    }
  }
}

TEST_F(VgaReadTest, EveryReadLoadsAllFourLatches) {
  fill(95, 0x12, 0x34, 0x56, 0x78);
  gc(kMode, 0x08);
  // Returns a compare result, yet the latches must still receive the raw plane bytes, plane 0 in
  // the lowest.
  peek(95);
  EXPECT_EQ(vga.latches(), 0x78563412u);
  gc(kMode, 0x00);
  gc(4, 1);
  peek(90);
  EXPECT_EQ(vga.latch(0), 0xF0);
  EXPECT_EQ(vga.latch(1), 0xCC);
  EXPECT_EQ(vga.latch(2), 0xAA);
  EXPECT_EQ(vga.latch(3), 0x00);
}

TEST_F(VgaReadTest, WindowAnswersOnlyWhenMappedAtA000AndRamIsEnabled) {
  struct Case {
    const char* name;
    std::uint8_t misc_register;  // graphics controller 6
    std::uint8_t misc_output;
    bool decoded;
  };
  const Case cases[] = {
      {"A000h 64K", 0x05, 0xE3, true},     {"A000h 128K", 0x01, 0xE3, true},
      {"B000h", 0x09, 0xE3, false},        {"B800h", 0x0E, 0xE3, false},
      {"RAM disabled", 0x05, 0xE1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill(90, 0xF0, 0xCC, 0xAA, 0x00);
    gc(6, c.misc_register);
    core.ports().out(0x3C2, c.misc_output);
    poke(90, 0x00);
    EXPECT_EQ(peek(90), c.decoded ? 0x00 : 0xFF);
    // Looks behind the window: a read of FFh alone would not show that the write was dropped too.
    EXPECT_EQ(vga.plane_byte(1, 90), c.decoded ? 0x00 : 0xCC);
  }
}

TEST_F(VgaReadTest, PixelViewsDecodeTheFourPlanes) {
  // Offset 90 is byte 10 of line 1.
  EXPECT_EQ(vga.pixel(80, 1), 7);
  EXPECT_EQ(vga.pixel(82, 1), 5);
  EXPECT_EQ(vga.pixel(87, 1), 0);
  fill(91, 0xFF, 0x00, 0x00, 0xFF);  // colour 9
  std::array<std::uint8_t, 12> colours{};
  // Twelve pixels cover all of byte 90 and the left half of byte 91.
  vga.decode_pixels(90, colours);
  const std::array<std::uint8_t, 12> expected = {7, 3, 5, 1, 6, 2, 4, 0, 9, 9, 9, 9};
  EXPECT_EQ(colours, expected);
}

}  // namespace
}  // namespace pcscreen::pc
