// SPDX-License-Identifier: MIT
#include "graphics/pixel_operations.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "graphics_session.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::graphics {
namespace {

using testing::GraphicsSession;
using testing::vga_with_rows;

// A graphics screen with a pattern of all 16 colours in rows 0 to 3.
struct PixelScreen : GraphicsSession {
  // Column k of row r gets the attribute byte k * 7 + r, placed in the high byte of the word.
  // Column 2 of row 1 gets 2 * 7 + 1 = 15 and column 3 of row 1 gets 22, or 0x16. The largest
  // value is 15 * 7 + 3 = 108, so the 0xFF mask never cuts anything off. Neighbouring cells differ
  // in both character and colour, so a copy that lands one cell off shows up.
  explicit PixelScreen(int rows = 25) : GraphicsSession(vga_with_rows(rows)) {
    start("G");
    for (std::uint16_t r = 0; r < 4; ++r) {
      std::string text;
      for (int k = 0; k < 16; ++k)
        text.push_back(static_cast<char>('A' + k + r));
      for (std::uint16_t k = 0; k < 16; ++k)
        EXPECT_EQ(client.write_text(k, r, text.substr(k, 1),
                                    static_cast<std::uint16_t>(((k * 7 + r) & 0xFF) << 8)),
                  0);
    }
  }
  // Image buffers come from host program memory, because the pixel operations take far pointers
  // and not C++ pointers.
  FarPtr buffer(std::uint16_t bytes) { return session.host().program_alloc(bytes); }
  std::uint8_t host_byte(FarPtr at, std::uint32_t i) {
    return machine.memory().read8(at.plus(i).linear());
  }
  void set_host_byte(FarPtr at, std::uint32_t i, std::uint8_t v) {
    machine.memory().write8(at.plus(i).linear(), v);
  }
};

TEST(PixelBytes, CountsWidthMod256TimesLinesRowsAndPlanes) {
  GraphicsSession s25(vga_with_rows(25));
  // The display is started here without "G", so the byte count depends on the row count and not on
  // a graphics display being active.
  s25.start("");
  // 25 rows on 480 lines give 19 whole lines a row, so 80 x 19 x 1 x 4 = 6080.
  EXPECT_EQ(pixel_bytes(s25.state(), 80, 1, 4), 6080);
  // Of the width, the low byte alone counts: 300 - 256 = 44.
  EXPECT_EQ(pixel_bytes(s25.state(), 300, 1, 1), 44 * 19);
  EXPECT_EQ(pixel_bytes(s25.state(), 10, 3, 2), 10 * 19 * 3 * 2);
  GraphicsSession s50(vga_with_rows(50));
  s50.start("");
  // With 50 rows a row is 9 lines high: 80 x 9 x 1 x 4 = 2880.
  EXPECT_EQ(pixel_bytes(s50.state(), 80, 1, 4), 2880);
}

TEST(CaptureAndDraw, FourPlanesRoundTripRestoresThePixelsExactly) {
  PixelScreen s;
  driver::DriverState& state = s.state();
  // This snapshot holds the whole of all four planes, so the comparison at the end also catches a
  // stray write outside the rectangle.
  const auto before = s.planes();
  const FarPtr saved = s.buffer(pixel_bytes(state, 9, 3, 4));
  capture_pixels(state, 2, 1, 9, 3, 4, saved);
  // Graphics register 4 is the VGA read map select. Its low two bits pick the plane that the CPU
  // reads, so the capture leaves plane 3 selected, and a later XOR band depends on that.
  EXPECT_EQ(s.vga().graphics_register(4), 0xFF);
  // The rectangle is blacked out between capture and draw. Without this step the final comparison
  // would pass even if the draw did nothing.
  fill_pixels(state, 2, 1, 9, 3, 0);
  EXPECT_EQ(s.vga().pixel(16, 19), 0);
  // The two nines are the stride and the width. They are equal because a capture packs its plane
  // rows with no gap between them.
  draw_pixels(state, 2, 1, 9, 9, 3, 4, saved);
  // Sequencer register 2 is the map mask. All four planes must be enabled again after a draw, or
  // later writes would reach some planes and miss others.
  EXPECT_EQ(s.vga().sequencer_register(2) & 0x0F, 0x0F);
  EXPECT_TRUE(s.planes() == before);
}

// The packed layout: byte b of plane p of line l at (l x P + p) x W + b.
TEST(CaptureAndDraw, CaptureUsesThePackedLayout) {
  PixelScreen s;
  const FarPtr saved = s.buffer(pixel_bytes(s.state(), 3, 1, 4));
  capture_pixels(s.state(), 4, 2, 3, 1, 4, saved);
  // For l = 1, p = 2, b = 1 the host byte is (1 x 4 + 2) x 3 + 1 = 19, and it must equal plane 2
  // at 39 x 80 + 4 + 1 = 3125.
  for (std::uint32_t l = 0; l < 19; ++l)
    for (std::uint32_t p = 0; p < 4; ++p)
      for (std::uint32_t b = 0; b < 3; ++b)
        ASSERT_EQ(s.host_byte(saved, (l * 4 + p) * 3 + b),
                  s.vga().plane_byte(p, static_cast<std::uint16_t>((38 + l) * 80 + 4 + b)))
            << l << " " << p << " " << b;
}

// The parameter is the plane count handed to the capture. The draw in the test uses one plane in
// both cases.
class OnePlaneRoundTrip : public ::testing::TestWithParam<std::uint16_t> {};

// With one plane (or a capture of 0 planes) plane 0 alone is saved; drawing one plane writes it
// to all four, so the pixels become 15 where plane 0 was set and 0 elsewhere.
TEST_P(OnePlaneRoundTrip, PixelsBecomeColours0And15ByPlane0) {
  PixelScreen s;
  driver::DriverState& state = s.state();
  // Plane 0 is read straight from the VGA before anything is captured, since the draw later
  // overwrites these same bytes.
  std::vector<std::uint8_t> plane0;
  for (std::uint16_t l = 0; l < 19; ++l)
    for (std::uint16_t b = 0; b < 4; ++b)
      plane0.push_back(s.vga().plane_byte(0, static_cast<std::uint16_t>((19 + l) * 80 + b)));
  const FarPtr saved = s.buffer(pixel_bytes(state, 4, 1, 1) + 16);
  // One plane of this rectangle takes 4 x 19 = 76 bytes, so the marker sits in byte 76. A capture
  // that stored a second plane row for each line would overwrite it.
  s.set_host_byte(saved, pixel_bytes(state, 4, 1, 1), 0x5A);
  capture_pixels(state, 0, 1, 4, 1, GetParam(), saved);
  EXPECT_EQ(s.host_byte(saved, pixel_bytes(state, 4, 1, 1)), 0x5A) << "one plane row a line";
  draw_pixels(state, 0, 1, 4, 4, 1, 1, saved);
  // The index runs on across lines and bytes in the order in which plane0 was filled. Bit 7 of
  // each byte is the leftmost pixel.
  std::size_t i = 0;
  for (int l = 0; l < 19; ++l)
    for (int b = 0; b < 4; ++b, ++i)
      for (int px = 0; px < 8; ++px)
        ASSERT_EQ(s.vga().pixel(b * 8 + px, 19 + l), (plane0[i] & (0x80 >> px)) ? 15 : 0);
}

// A capture of 0 planes behaves like a capture of 1, while a draw of 0 planes draws nothing, as a
// later test shows.
INSTANTIATE_TEST_SUITE_P(Planes, OnePlaneRoundTrip, ::testing::Values(1, 0));

TEST(DrawPixels, OnePlaneOfAAhAlternatesColours15And0) {
  PixelScreen s;
  // One column of one row in one plane is 19 bytes, one for each line.
  const FarPtr image = s.buffer(19);
  for (std::uint32_t l = 0; l < 19; ++l)
    s.set_host_byte(image, l, 0xAA);
  // Column 5 and row 2 put the image at x = 5 x 8 = 40 and y = 2 x 19 = 38. In 0xAA bits 7, 5, 3
  // and 1 are set, which are the even pixels counted from the left.
  draw_pixels(s.state(), 5, 2, 1, 1, 1, 1, image);
  for (int l = 0; l < 19; ++l)
    for (int px = 0; px < 8; ++px)
      ASSERT_EQ(s.vga().pixel(40 + px, 38 + l), px % 2 == 0 ? 15 : 0);
}

// Plane rows of a drawn image lie `stride` bytes apart; the bytes past the width are skipped.
TEST(DrawPixels, HonoursTheStride) {
  PixelScreen s;
  const FarPtr image = s.buffer(19 * 2 * 5);
  // Of every five bytes, the first two are image and the other three are zero filler. If the draw
  // stepped by the width and not by the stride, filler would land on the screen as cleared pixels.
  for (std::uint32_t i = 0; i < 19 * 2 * 5; ++i)
    s.set_host_byte(image, i, (i % 5) < 2 ? 0xFF : 0x00);
  draw_pixels(s.state(), 0, 0, 5, 2, 1, 2, image);  // planes 0 and 1: colour 3
  // The mask keeps the bits of planes 0 and 1, the two planes that the image supplies. Nothing is
  // asserted here about planes 2 and 3.
  for (int l = 0; l < 19; ++l)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(s.vga().pixel(x, l) & 3, 3) << x << " " << l;
}

TEST(PixelOperations, NoRowsOrNoPlanesMoveNothing) {
  PixelScreen s;
  driver::DriverState& state = s.state();
  const auto before = s.planes();
  const FarPtr image = s.buffer(64);
  // The row count is zero in this fill, in the first draw and in the capture. The second draw has
  // a row but no planes.
  fill_pixels(state, 0, 0, 4, 0, 1);
  draw_pixels(state, 0, 0, 4, 4, 0, 4, image);
  draw_pixels(state, 0, 0, 4, 4, 1, 0, image);
  capture_pixels(state, 0, 0, 4, 0, 4, image);
  EXPECT_TRUE(s.planes() == before);
}

TEST(FillPixels, WhiteOrBlackOverTheRectangleOnly) {
  PixelScreen s;
  fill_pixels(s.state(), 1, 1, 2, 2, 1);
  for (int y = 19; y < 57; ++y)
    for (int x = 8; x < 24; ++x)
      ASSERT_EQ(s.vga().pixel(x, y), 15);
  // The neighbours keep the pattern's colours, none of which is 15 there.
  EXPECT_NE(s.vga().pixel(7, 19), 15);
  // Pixel 24 lies in column 3 of row 1, whose attribute is 0x16, so its colours are 6 and 1. The
  // cells behind the other three checks have attributes 0x01, 0x0A and 0x07, which do not contain
  // 15 either.
  EXPECT_NE(s.vga().pixel(24, 19), 15);
  EXPECT_NE(s.vga().pixel(8, 57), 15);
  EXPECT_NE(s.vga().pixel(8, 18), 15);
  fill_pixels(s.state(), 1, 1, 2, 2, 0);
  EXPECT_EQ(s.vga().pixel(8, 19), 0);
  EXPECT_EQ(s.vga().pixel(23, 56), 0);
}

// Both ends of the changed span are inclusive, and the right end is not simply x + width. From x =
// 0 a width of 14 reaches pixel 23, while a width of 15 stops at pixel 8.
struct BandCase {
  std::uint16_t x, width;
  int first, last;  // pixels changed on each line
};

class XorBandWidths : public ::testing::TestWithParam<BandCase> {};

TEST_P(XorBandWidths, InvertsThePixelsTheMasksSelect) {
  const BandCase& c = GetParam();
  GraphicsSession s;
  s.start("G");
  ASSERT_EQ(s.client.xor_band(c.x, 100, c.width, 4), 0);
  for (int y = 99; y <= 104; ++y) {
    const bool in_band = y >= 100 && y <= 102;
    for (int x = 0; x < 640; ++x) {
      const bool changed = in_band && x >= c.first && x <= c.last;
      ASSERT_EQ(s.vga().pixel(x, y), changed ? 15 : 0) << "x " << x << " y " << y;
    }
  }
  // XOR undoes itself, so an identical second band must bring every plane back to zero.
  ASSERT_EQ(s.client.xor_band(c.x, 100, c.width, 4), 0);
  EXPECT_TRUE(s.planes() == std::vector<std::uint8_t>(4 * 480 * 80, 0));
}

INSTANTIATE_TEST_SUITE_P(Widths, XorBandWidths,
                         ::testing::Values(BandCase{0, 0, 0, 9}, BandCase{0, 14, 0, 23},
                                           BandCase{0, 15, 0, 8}, BandCase{100, 200, 100, 293},
                                           BandCase{0, 639, 0, 632}, BandCase{3, 12, 3, 8}));

class XorBandHeights : public ::testing::TestWithParam<std::pair<std::uint16_t, int>> {};

// The band covers height - 1 lines; heights of 2 or less (signed) change nothing.
TEST_P(XorBandHeights, CoversOneLineLessThanTheHeight) {
  // The line count is not height - 1 throughout: height 2 gives 0 lines and not 1, and 0xFFFF
  // counts as -1. Height 3 is the smallest tested that draws, with 2 lines.
  const auto [height, lines] = GetParam();
  GraphicsSession s;
  s.start("G");
  ASSERT_EQ(s.client.xor_band(16, 200, 16, height), 0);
  int changed = 0;
  for (int y = 195; y < 215; ++y)
    if (s.vga().pixel(16, y) == 15) ++changed;
  EXPECT_EQ(changed, lines);
  if (lines > 0) {
    EXPECT_EQ(s.vga().pixel(16, 200), 15);
    EXPECT_EQ(s.vga().pixel(16, 200 + lines), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, XorBandHeights,
                         ::testing::Values(std::pair<std::uint16_t, int>{1, 0},
                                           std::pair<std::uint16_t, int>{2, 0},
                                           std::pair<std::uint16_t, int>{0xFFFF, 0},
                                           std::pair<std::uint16_t, int>{3, 2},
                                           std::pair<std::uint16_t, int>{10, 9}));

// The XOR reads the plane read map select names (plane 0 after the mode set, plane 3 after a
// capture) and writes the result to all four planes.
TEST(XorBand, ReadsThePlaneTheReadMapSelects) {
  GraphicsSession s;
  s.start("G");
  ASSERT_EQ(s.client.write_text(0, 0, "\xDB", 0x0100), 0);  // colour 1: plane 0 set
  // Plane 0 holds ones here, so the XOR yields zeros, and these go to all four planes. Had it read
  // an empty plane, the pixel would have become 15.
  ASSERT_EQ(s.client.xor_band(0, 0, 0, 3), 0);
  EXPECT_EQ(s.vga().pixel(0, 0), 0);
  const FarPtr scratch = s.session.host().program_alloc(19);
  // The captured bytes are not used. The call is made for its side effect of leaving the read map
  // on plane 3.
  capture_pixels(s.state(), 0, 0, 1, 1, 1, scratch);
  ASSERT_EQ(s.client.write_text(0, 0, "\xDB", 0x0800), 0);  // colour 8: plane 3 set
  ASSERT_EQ(s.client.xor_band(0, 0, 0, 3), 0);
  EXPECT_EQ(s.vga().pixel(0, 0), 0);
  EXPECT_EQ(s.vga().pixel(0, 2), 8) << "below the band";
}

// On a text display the call reports success and leaves both the cell and the status alone, so a
// caller need not check the display mode first.
TEST(XorBand, TextDisplayHasNoBand) {
  GraphicsSession s;
  s.start("");
  ASSERT_EQ(s.client.write_text(0, 0, "text", 0x0700), 0);
  const std::uint16_t before = s.machine.text_cell(0, 0);
  EXPECT_EQ(s.client.xor_band(0, 0, 100, 10), 0);
  EXPECT_EQ(s.machine.text_cell(0, 0), before);
  EXPECT_EQ(s.client.status(), 0);
}

}  // namespace
}  // namespace pcscreen::graphics
