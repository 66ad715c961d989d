// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <string>

#include "pc/core/machine.hpp"
#include "pc/pc_test_calls.hpp"

// INT 10h 0Ch (write a pixel) and 0Dh (read one) in the planar mode 12h: the colour lands in all
// four planes at the pixel's bit, bit 7 of the colour XORs it on, the byte's other seven pixels
// keep theirs, and 0Dh reads the four planes back. Every family is tried: the Hercules, CGA and
// EGA machines have no planar mode here, so the calls leave their text screen and AL alone.
namespace pcscreen::pc {
namespace {

using platform::Regs;
using namespace test_calls;

// The byte's eight pixels before the call, one bit of each plane per pixel: colours
// 0, 1, ..., 7 from the left, with colour 8 added to the last four.
constexpr std::array<std::uint8_t, 4> kNeighbours{0x55, 0x33, 0x0F, 0x0F};

struct PixelCase {
  const char* what;
  std::uint16_t x, y;
  std::uint8_t page;      // BH, which a mode with one page ignores
  std::uint8_t before;    // the pixel's colour before the call
  std::uint8_t colour;    // AL of 0Ch
  std::uint8_t after;     // the pixel's colour afterwards, as 0Dh reads it
  bool on_screen = true;  // false: both calls are refused
};

std::uint8_t plane_bits(std::uint8_t colour, int plane) {
  return static_cast<std::uint8_t>((colour >> plane) & 1);
}

// Mode 12h with the pixel's byte holding the neighbours and the pixel its colour `before`.
void plant(Machine& m, const PixelCase& c) {
  const auto offset = static_cast<std::uint16_t>(c.y * 80 + c.x / 8);
  const int bit = 7 - c.x % 8;
  std::uint32_t planes = 0;
  for (int plane = 0; plane < 4; ++plane) {
    auto byte =
        static_cast<std::uint8_t>(kNeighbours[static_cast<std::size_t>(plane)] & ~(1 << bit));
    byte = static_cast<std::uint8_t>(byte | (plane_bits(c.before, plane) << bit));
    planes |= static_cast<std::uint32_t>(byte) << (8 * plane);
  }
  m.vga()->set_planes_at(offset, planes);
}

class PixelTable : public testing::TestWithParam<PixelCase> {};

TEST_P(PixelTable, WritesAndReadsThePixelInEachPlane) {
  const PixelCase& c = GetParam();
  Machine m;
  set_mode(m, 0x12);
  if (c.on_screen) plant(m, c);
  // Off the screen the byte the address would name is the first of the next line or beyond:
  // mark it to see that nothing is written there.
  const std::uint16_t marked = static_cast<std::uint16_t>(c.y * 80 + c.x / 8);
  if (!c.on_screen) m.vga()->set_planes_at(marked, 0x11223344);
  const std::uint32_t before = m.vga()->planes_at(marked);

  video(m, Regs{.ax = static_cast<std::uint16_t>(0x0C00 | c.colour),
                .bx = static_cast<std::uint16_t>(c.page << 8),
                .cx = c.x,
                .dx = c.y});
  const Regs read = video(
      m, Regs{.ax = 0x0DEE, .bx = static_cast<std::uint16_t>(c.page << 8), .cx = c.x, .dx = c.y});
  if (!c.on_screen) {
    EXPECT_EQ(m.vga()->planes_at(marked), before) << "nothing written off the screen";
    EXPECT_EQ(read.al(), 0xEE) << "AL as it came";
    return;
  }
  EXPECT_EQ(read.al(), c.after);
  EXPECT_EQ(read.ah(), 0x0D);
  EXPECT_EQ(m.vga()->pixel(c.x, c.y), c.after);
  const int bit = 7 - c.x % 8;
  for (int plane = 0; plane < 4; ++plane) {
    const std::uint8_t byte = m.vga()->plane_byte(static_cast<unsigned>(plane),
                                                  static_cast<std::uint16_t>(c.y * 80 + c.x / 8));
    EXPECT_EQ((byte >> bit) & 1, plane_bits(c.after, plane)) << "plane " << plane;
    EXPECT_EQ(byte & ~(1 << bit), kNeighbours[static_cast<std::size_t>(plane)] & ~(1 << bit))
        << "the other pixels of plane " << plane;
  }
  // The graphics controller and map mask are back in the mode's rest state.
  const Vga& vga = *m.vga();
  EXPECT_EQ(vga.graphics_register(0), 0x00);
  EXPECT_EQ(vga.graphics_register(1), 0x00);
  EXPECT_EQ(vga.graphics_register(3), 0x00);
  EXPECT_EQ(vga.graphics_register(4), 0x00);
  EXPECT_EQ(vga.graphics_register(5), 0x00);
  EXPECT_EQ(vga.graphics_register(8), 0xFF);
  EXPECT_EQ(vga.sequencer_register(2), 0x0F);
}

INSTANTIATE_TEST_SUITE_P(
    Mode12h, PixelTable,
    testing::Values(PixelCase{"white on black", 0, 0, 0, 0x00, 0x0F, 0x0F},
                    PixelCase{"plane 0 alone", 9, 1, 0, 0x00, 0x01, 0x01},
                    PixelCase{"plane 1 alone", 10, 2, 0, 0x00, 0x02, 0x02},
                    PixelCase{"plane 2 alone", 11, 3, 0, 0x00, 0x04, 0x04},
                    PixelCase{"plane 3 alone", 12, 4, 0, 0x00, 0x08, 0x08},
                    PixelCase{"replaces every plane", 100, 50, 0, 0x05, 0x0A, 0x0A},
                    PixelCase{"black clears every plane", 319, 240, 0, 0x0F, 0x00, 0x00},
                    PixelCase{"bits 4 to 6 of the colour are not planes", 7, 7, 0, 0x00, 0x7A,
                              0x0A},
                    PixelCase{"XOR sets and clears planes", 13, 5, 0, 0x05, 0x83, 0x06},
                    PixelCase{"XOR with white inverts", 14, 5, 0, 0x09, 0x8F, 0x06},
                    PixelCase{"XOR with 0 keeps the pixel", 15, 5, 0, 0x0C, 0x80, 0x0C},
                    PixelCase{"the last pixel", 639, 479, 0, 0x03, 0x0C, 0x0C},
                    PixelCase{"the page in BH is ignored: one page", 320, 100, 3, 0x00, 0x0E, 0x0E},
                    PixelCase{"column 640 is off the screen", 640, 0, 0, 0, 0x0F, 0, false},
                    PixelCase{"row 480 is off the screen", 0, 480, 0, 0, 0x0F, 0, false}),
    [](const testing::TestParamInfo<PixelCase>& param) {
      std::string name;
      for (const char ch : std::string(param.param.what))
        name.push_back(std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
      return name;
    });

TEST(Pixels, XorTwiceRestoresThePixel) {
  Machine m;
  set_mode(m, 0x12);
  const Regs xor_cyan{.ax = 0x0C83, .cx = 200, .dx = 300};
  video(m, Regs{.ax = 0x0C05, .cx = 200, .dx = 300});
  video(m, xor_cyan);
  EXPECT_EQ(video(m, Regs{.ax = 0x0D00, .cx = 200, .dx = 300}).al(), 0x06);
  video(m, xor_cyan);
  EXPECT_EQ(video(m, Regs{.ax = 0x0D00, .cx = 200, .dx = 300}).al(), 0x05);
}

// Without a planar mode the calls change nothing: the firmware of the Hercules and CGA machines
// and the text modes of the EGA and VGA.
TEST(Pixels, TextModesOfEveryFamilyIgnoreThem) {
  for (const Adapter adapter :
       {Adapter::kHercules, Adapter::kCga, Adapter::kEgaColour, Adapter::kVgaColour}) {
    Machine m(MachineConfig::profile(adapter));
    SCOPED_TRACE(adapter_name(adapter));
    const std::string screen = m.screen_text();
    const std::uint16_t first = m.text_cell(0, 0);
    video(m, Regs{.ax = 0x0C0F, .cx = 0, .dx = 0});
    video(m, Regs{.ax = 0x0C8F, .cx = 8, .dx = 1});
    EXPECT_EQ(m.screen_text(), screen);
    EXPECT_EQ(m.text_cell(0, 0), first);
    EXPECT_EQ(video(m, Regs{.ax = 0x0DEE, .cx = 0, .dx = 0}).ax, 0x0DEE);
  }
}

}  // namespace
}  // namespace pcscreen::pc
