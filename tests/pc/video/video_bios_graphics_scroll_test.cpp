// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pc/core/machine.hpp"
#include "pc/pc_test_calls.hpp"

// 06h/07h in mode 12h: the window is in character cells of 8 x 16 pixels, the pixels of all
// four planes move and the rows left behind take colour BH.
namespace pcscreen::pc {
namespace {

using platform::Regs;
using namespace test_calls;

constexpr int kCell = 16;

// Every byte column of every line gets its own colour, so a pixel moved from the wrong row,
// line or column shows.
std::uint8_t pattern(int row, int line, int col) {
  return static_cast<std::uint8_t>((row * 3 + line + col) & 0x0F);
}

struct GraphicsScroll {
  const char* what;
  std::uint16_t ax;  // AH 06h up or 07h down, AL the count
  std::uint16_t cx;  // CH top, CL left
  std::uint16_t dx;  // DH bottom, DL right
  std::uint8_t colour;
  // The window as the BIOS limits it to the 80 x 30 screen, and the rows it moves.
  int top, left, bottom, right, lines;
};

class GraphicsScrollTable : public testing::TestWithParam<GraphicsScroll> {};

TEST_P(GraphicsScrollTable, MovesThePixelsOfTheWindowAndFillsWithTheColour) {
  const GraphicsScroll& c = GetParam();
  Machine m;
  set_mode(m, 0x12);
  Vga& vga = *m.vga();
  for (int y = 0; y < 480; ++y) {
    for (int col = 0; col < 80; ++col) {
      const std::uint8_t k = pattern(y / kCell, y % kCell, col);
      std::uint32_t packed = 0;
      for (int plane = 0; plane < 4; ++plane) {
        if ((k >> plane) & 1) packed |= 0xFFu << (8 * plane);
      }
      vga.set_planes_at(static_cast<std::uint16_t>(y * 80 + col), packed);
    }
  }

  video(m,
        Regs{.ax = c.ax, .bx = static_cast<std::uint16_t>(c.colour << 8), .cx = c.cx, .dx = c.dx});

  const bool up = (c.ax >> 8) == 0x06;
  for (int y = 0; y < 480; ++y) {
    const int row = y / kCell;
    const int line = y % kCell;
    for (int col = 0; col < 80; ++col) {
      std::uint8_t expected = pattern(row, line, col);
      if (row >= c.top && row <= c.bottom && col >= c.left && col <= c.right) {
        const int source = up ? row + c.lines : row - c.lines;
        expected =
            source >= c.top && source <= c.bottom ? pattern(source, line, col) : (c.colour & 0x0F);
      }
      for (int x = col * 8; x < col * 8 + 8; x += 7) {
        ASSERT_EQ(vga.pixel(x, y), expected) << "pixel " << x << ", " << y;
      }
    }
  }
  // The rest state of mode 12h.
  EXPECT_EQ(vga.graphics_register(0), 0x00);
  EXPECT_EQ(vga.graphics_register(1), 0x00);
  EXPECT_EQ(vga.graphics_register(3), 0x00);
  EXPECT_EQ(vga.graphics_register(5), 0x00);
  EXPECT_EQ(vga.graphics_register(8), 0xFF);
  EXPECT_EQ(vga.sequencer_register(2), 0x0F);
  EXPECT_EQ(m.bios_byte(0x49), 0x12);
}

INSTANTIATE_TEST_SUITE_P(
    Mode12h, GraphicsScrollTable,
    testing::Values(
        GraphicsScroll{"clear_the_screen", 0x0600, 0x0000, 0x1D4F, 0x0E, 0, 0, 29, 79, 30},
        GraphicsScroll{"up_one_whole_screen", 0x0601, 0x0000, 0x1D4F, 0x04, 0, 0, 29, 79, 1},
        GraphicsScroll{"down_two_in_a_window", 0x0702, 0x050A, 0x0A14, 0x09, 5, 10, 10, 20, 2},
        GraphicsScroll{"up_three_in_a_window", 0x0603, 0x0203, 0x0C05, 0x01, 2, 3, 12, 5, 3},
        GraphicsScroll{"corner_past_the_screen", 0x0601, 0x1C4E, 0x1E50, 0x07, 28, 78, 29, 79, 1},
        GraphicsScroll{"count_beyond_the_window", 0x0709, 0x0300, 0x0400, 0x05, 3, 0, 4, 0, 2},
        GraphicsScroll{"colour_uses_bits_0_to_3", 0x0600, 0x0101, 0x0101, 0xF3, 1, 1, 1, 1, 1}),
    [](const testing::TestParamInfo<GraphicsScroll>& p) { return std::string(p.param.what); });

TEST(GraphicsScroll, AnInvertedWindowChangesNothing) {
  Machine m;
  set_mode(m, 0x12);
  Vga& vga = *m.vga();
  vga.set_planes_at(5 * 16 * 80 + 5, 0x0000FF00);
  video(m, Regs{.ax = 0x0600, .bx = 0x0F00, .cx = 0x0606, .dx = 0x0505});
  EXPECT_EQ(vga.planes_at(5 * 16 * 80 + 5), 0x0000FF00u);
}

}  // namespace
}  // namespace pcscreen::pc
