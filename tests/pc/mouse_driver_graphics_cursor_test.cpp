// SPDX-License-Identifier: MIT
#include <array>
#include <cstdint>
#include <vector>

#include "pc/mouse_driver_test_fixture.hpp"

namespace pcscreen::pc {
namespace {

using testing::MouseFixture;

// Checks, pixel by pixel, the mouse cursor drawn in planar graphics mode 12h. SetUp fills video
// memory with a pseudo-random picture and keeps it twice: as pixel colours in image and as raw
// plane contents in planes. Tests define a shape, move and show the cursor, then let
// expect_cursor_at work out the whole screen again from image, or hide the cursor and let
// expect_no_residue compare memory with planes. Both copies are taken before the cursor is first
// shown, so a test that writes to video memory itself would make them stale.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr std::uint16_t kShapeSegment = 0x1000;

// A cursor whose rows exercise all four mask combinations in different columns.
struct TestShape {
  std::array<std::uint16_t, 16> screen{};
  std::array<std::uint16_t, 16> cursor{};
};

// Row 0 has screen mask F0F0h and cursor mask CCCCh: columns 0-1 invert the image, 2-3 keep it,
// 4-5 turn white and 6-7 black. Later rows shift the first mask and flip bits of the second (row
// 1: 7878h and DDDDh), so a mixed-up row or column shows.
TestShape make_test_shape() {
  TestShape s;
  for (int r = 0; r < 16; ++r) {
    s.screen[r] = static_cast<std::uint16_t>(0xF0F0u >> (r % 4));
    s.cursor[r] = static_cast<std::uint16_t>(0xCCCCu ^ (r * 0x1111u));
  }
  return s;
}

// Column 0 is the leftmost pixel and sits in bit 15, so col must be 0 to 15.
bool bit(std::uint16_t row_mask, int col) {
  return ((row_mask >> (15 - col)) & 1u) != 0;
}

class MouseGraphicsCursorTest : public MouseFixture {
 protected:
  // The mode is set before the driver reset because the reset takes the centre position from the
  // current mode; tests that don't move the cursor rely on finding it at (320, 240).
  void SetUp() override {
    set_graphics_mode(0x12);
    int33(0x0000);
    // A deterministic image in which neighbouring pixels and planes differ.
    std::uint32_t v = 0x12345678;
    for (std::uint32_t offset = 0; offset < 0x10000; ++offset) {
      // Unsigned arithmetic wraps at 32 bits, so each run produces the same sequence. One value
      // supplies the bytes of all four planes at an offset.
      v = v * 1103515245u + 12345u;
      vga.set_planes_at(static_cast<std::uint16_t>(offset), v);
    }
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x)
        image[y * kWidth + x] = vga.pixel(x, y);
    }
    // The 16-bit counter stops before FFFFh, since it could never exceed that value and end a loop
    // that included it. expect_no_residue uses the same bound, which keeps its index inside
    // planes.
    for (std::uint16_t offset = 0; offset < 0xFFFF; ++offset)
      planes.push_back(vga.planes_at(offset));
  }

  // The driver reads 16 screen mask words followed directly by 16 cursor mask words, hence the
  // second block at byte 32. Negative hot spots travel as two's complement, -1 as FFFFh.
  void define_shape(const TestShape& s, std::int16_t hot_x, std::int16_t hot_y) {
    const std::uint32_t base = static_cast<std::uint32_t>(kShapeSegment) << 4;
    for (int i = 0; i < 16; ++i) {
      core.memory().write16(base + 2 * i, s.screen[i]);
      core.memory().write16(base + 32 + 2 * i, s.cursor[i]);
    }
    int33(0x0009, static_cast<std::uint16_t>(hot_x), static_cast<std::uint16_t>(hot_y), 0,
          kShapeSegment);
  }

  // Every pixel of the screen is the image combined with the cursor placed at (left, top).
  void expect_cursor_at(const TestShape& s, int left, int top) {
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const int col = x - left;
        const int row = y - top;
        std::uint8_t expected = image[y * kWidth + x];
        // left and top may be negative or near the far edge; only the part of the 16 x 16 square
        // that falls on the screen is combined.
        if (col >= 0 && col < 16 && row >= 0 && row < 16) {
          // The AND has to come before the XOR: a cleared screen bit gives 0, which a set cursor
          // bit then turns into 15. With the screen bit kept, colour 5 becomes 10.
          if (!bit(s.screen[row], col)) expected = 0;
          if (bit(s.cursor[row], col)) expected ^= 0x0F;
        }
        ASSERT_EQ(vga.pixel(x, y), expected) << x << "," << y;
      }
    }
  }

  void expect_no_residue() {
    for (std::uint16_t offset = 0; offset < 0xFFFF; ++offset) {
      ASSERT_EQ(vga.planes_at(offset), planes[offset]) << offset;
    }
  }

  std::vector<std::uint8_t> image = std::vector<std::uint8_t>(kWidth * kHeight);
  std::vector<std::uint32_t> planes;
};

TEST_F(MouseGraphicsCursorTest, ShapeIsAndedAndXoredOntoThePixelsAroundTheHotSpot) {
  const TestShape s = make_test_shape();
  define_shape(s, 3, 2);
  mouse->move_to_pixel(101, 50);
  int33(0x0001);
  // The hot spot is subtracted from the position: 101 - 3 = 98 and 50 - 2 = 48. Column 98 is not a
  // multiple of 8, so the shape straddles three bytes of each line.
  expect_cursor_at(s, 98, 48);
}

TEST_F(MouseGraphicsCursorTest, CursorMovedAcrossTheImageLeavesNoResidue) {
  const TestShape s = make_test_shape();
  define_shape(s, 8, 8);
  int33(0x0001);
  // The path visits corners, edges and unaligned columns. Steps such as (319, 239) to (320, 240)
  // overlap the old cursor, so the driver must put back the old background before it saves the new
  // one.
  const int path[][2] = {{0, 0},     {1, 0},     {7, 3},     {8, 9},   {639, 0},
                         {633, 5},   {639, 479}, {300, 479}, {0, 479}, {5, 470},
                         {319, 239}, {320, 240}, {325, 243}};
  for (const auto& p : path) {
    mouse->move_to_pixel(p[0], p[1]);
    expect_cursor_at(s, p[0] - 8, p[1] - 8);
  }
  for (int x = 0; x < kWidth; x += 3)
    mouse->move_to_pixel(x, x % kHeight);
  int33(0x0002);
  expect_no_residue();
}

TEST_F(MouseGraphicsCursorTest, EdgesClipWithoutWrappingIntoOtherLines) {
  const TestShape s = make_test_shape();
  define_shape(s, 0, 0);
  // Only columns 636-639 and rows 470-479 of the shape are on the screen.
  mouse->move_to_pixel(636, 470);
  int33(0x0001);
  expect_cursor_at(s, 636, 470);  // the right and bottom edges cut the cursor
  // Each line takes 80 bytes, so 80 * 480 = 38400 is the first offset below the picture; unclipped
  // rows 10 to 15 of the shape would land from there on.
  for (std::uint16_t offset = 80 * kHeight; offset < 0xFFFF; ++offset) {
    ASSERT_EQ(vga.planes_at(offset), planes[offset]) << "past the last line " << offset;
  }
}

TEST_F(MouseGraphicsCursorTest, NegativeHotSpotPutsTheCursorBelowAndRightOfThePosition) {
  const TestShape s = make_test_shape();
  define_shape(s, -1, -2);
  mouse->move_to_pixel(10, 20);
  int33(0x0001);
  // Subtracting a negative hot spot moves the shape the other way: 10 + 1 = 11 and 20 + 2 = 22.
  expect_cursor_at(s, 11, 22);
}

TEST_F(MouseGraphicsCursorTest, NewShapeWhileShownIsRedrawnCleanly) {
  // The cursor is shown with the reset's own shape first, so defining a new one must erase the old
  // drawing before the new one appears.
  int33(0x0001);
  const TestShape s = make_test_shape();
  define_shape(s, 0, 0);
  expect_cursor_at(s, 320, 240);
  int33(0x0002);
  expect_no_residue();
}

TEST_F(MouseGraphicsCursorTest, DrawingLeavesRegistersAndLatchesAsTheProgramSetThem) {
  gc(5, 0x0A);
  gc(3, 0x18);
  gc(8, 0x3C);
  gc(4, 0x02);
  seq(2, 0x05);
  // The value read is irrelevant: a processor read from VGA memory loads the latches, and that
  // gives the test a state to compare afterwards.
  core.memory().read8(Vga::kWindowBase + 1000);  // latches from offset 1000
  const std::uint32_t latches = vga.latches();
  std::array<std::uint8_t, 9> graphics{};
  for (std::size_t i = 0; i < graphics.size(); ++i)
    graphics[i] = vga.graphics_register(i);

  int33(0x0001);
  mouse->move_to_pixel(100, 7);  // covers offset 1000 and its neighbours
  mouse->move_to_pixel(500, 300);
  int33(0x0002);

  for (std::size_t i = 0; i < graphics.size(); ++i)
    EXPECT_EQ(vga.graphics_register(i), graphics[i]);
  EXPECT_EQ(vga.sequencer_register(2), 0x05);
  EXPECT_EQ(vga.latches(), latches);
  expect_no_residue();
}

// No shape is defined here, so the one set by the reset in SetUp is what gets drawn. Column 214
// lies inside the 16-pixel square that starts at 200, yet must keep its image colour.
TEST_F(MouseGraphicsCursorTest, ResetDefinesAnOutlinedArrowWithItsTipAtThePosition) {
  mouse->move_to_pixel(200, 100);
  int33(0x0001);
  EXPECT_EQ(vga.pixel(200, 100), 0) << "the tip is outline";
  EXPECT_EQ(vga.pixel(201, 104), 15) << "the body is white";
  EXPECT_EQ(vga.pixel(199, 100), image[100 * kWidth + 199]) << "left of the tip is untouched";
  EXPECT_EQ(vga.pixel(214, 100), image[100 * kWidth + 214]) << "the arrow's right side is open";
}

}  // namespace
}  // namespace pcscreen::pc
