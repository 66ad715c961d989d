// SPDX-License-Identifier: MIT
#include "graphics/graphics_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/pixel_operations.hpp"
#include "graphics_session.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::graphics {
namespace {

using testing::expected_glyph;
using testing::GraphicsSession;
using testing::painted;
using testing::vga_with_rows;

struct ColourCase {
  int text_rows, font_height, cell_lines;
  std::uint16_t attribute;
  std::uint8_t fg, bg;
  char ch;
};

class WriterColours : public ::testing::TestWithParam<ColourCase> {};

// The attribute's low nibble colours the glyph, its high nibble the rest of the cell.
TEST_P(WriterColours, PaintsGlyphInForegroundOnBackground) {
  const ColourCase& c = GetParam();
  GraphicsSession s(vga_with_rows(c.text_rows));
  s.start("G");
  ASSERT_EQ(s.client.write_text(7, 2, std::string(1, c.ch), c.attribute), 0);
  EXPECT_EQ(s.cell_pixels(7, 2, c.cell_lines),
            painted(expected_glyph(c.font_height, c.cell_lines, static_cast<std::uint8_t>(c.ch)),
                    c.fg, c.bg));
  // The rest state afterwards.
  EXPECT_EQ(s.vga().graphics_register(5), 0x00);
  EXPECT_EQ(s.vga().graphics_register(7), 0x0F);
  EXPECT_EQ(s.vga().graphics_register(8), 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Attributes, WriterColours,
                         ::testing::Values(ColourCase{25, 16, 19, 0x1E00, 14, 1, 'A'},
                                           ColourCase{25, 16, 19, 0xF000, 0, 15, 'A'},
                                           ColourCase{25, 16, 19, 0x1000, 0, 1, 'g'},
                                           ColourCase{28, 14, 17, 0x1E00, 14, 1, '\xC4'},
                                           ColourCase{50, 8, 9, 0xF000, 0, 15, '\xDB'},
                                           ColourCase{50, 8, 9, 0x4A00, 10, 4, 'W'}));

// Cells of attribute 00h are transparent: what lies below them stays.
TEST(GraphicsWriter, AttributeZeroLeavesThePixelsBelow) {
  GraphicsSession s;
  s.start("G");
  fill_pixels(s.state(), 0, 4, 10, 1, 1);
  ASSERT_EQ(s.client.write_text(0, 4, "abc", 0x0000), 0);
  ASSERT_EQ(s.client.write_text(3, 4, "d", 0x1000), 0);
  for (int col = 0; col < 3; ++col)
    EXPECT_EQ(s.cell_pixels(col, 4, 19), std::vector<std::uint8_t>(8 * 19, 15)) << col;
  EXPECT_EQ(s.cell_pixels(3, 4, 19), painted(expected_glyph(16, 19, 'd'), 0, 1));
  EXPECT_EQ(s.cell_pixels(4, 4, 19), std::vector<std::uint8_t>(8 * 19, 15));
}

// A row of three attributes is three runs, each with one latch load (bit mask FFh before it),
// and the mask goes back to FFh once at the end.
TEST(GraphicsWriter, EachRunHasOneLatchLoad) {
  GraphicsSession s;
  s.start("G");
  std::string row(80, 'x');
  ASSERT_EQ(s.client.begin_update(), 0);
  ASSERT_EQ(s.client.write_text(0, 6, row.substr(0, 30), 0x1700), 0);
  ASSERT_EQ(s.client.write_text(30, 6, row.substr(0, 20), 0x2E00), 0);
  ASSERT_EQ(s.client.write_text(50, 6, row.substr(0, 30), 0x1700), 0);
  s.machine.trace().clear();
  s.machine.trace().enable();
  ASSERT_EQ(s.client.end_update(), 0);
  int full_masks = 0;
  std::uint8_t index = 0;
  for (const auto& e : s.machine.trace().events()) {
    if (e.kind != pc::TraceEvent::Kind::kPortOut) continue;
    if (e.port == 0x3CE) index = e.value;
    if (e.port == 0x3CF && index == 8 && e.value == 0xFF) ++full_masks;
  }
  // 'x' has no glyph line of FFh, so every FFh mask is a latch load or the final rest value.
  EXPECT_EQ(full_masks, 3 + 1);
  EXPECT_EQ(s.cell_pixels(29, 6, 19), painted(expected_glyph(16, 19, 'x'), 7, 1));
  EXPECT_EQ(s.cell_pixels(30, 6, 19), painted(expected_glyph(16, 19, 'x'), 14, 2));
  EXPECT_EQ(s.cell_pixels(79, 6, 19), painted(expected_glyph(16, 19, 'x'), 7, 1));
}

// A run is drawn from its right end leftwards after its one latch load: the bit masks are the
// latch load's FFh, every line of the right cell's glyph, every line of the left one's, and the
// rest value FFh.
TEST(GraphicsWriter, DrawsARunFromItsRightEndAfterOneLatchLoad) {
  GraphicsSession s;
  s.start("G");
  s.machine.trace().clear();
  s.machine.trace().enable();
  ASSERT_EQ(s.client.write_text(10, 2, "ab", 0x1E00), 0);
  std::vector<std::uint8_t> masks;
  std::uint8_t index = 0;
  for (const auto& e : s.machine.trace().events()) {
    if (e.kind != pc::TraceEvent::Kind::kPortOut) continue;
    if (e.port == 0x3CE) index = e.value;
    if (e.port == 0x3CF && index == 8) masks.push_back(e.value);
  }
  std::vector<std::uint8_t> expected{0xFF};
  for (char ch : {'b', 'a'})
    for (std::uint8_t bits : expected_glyph(16, 19, static_cast<std::uint8_t>(ch)))
      expected.push_back(bits);
  expected.push_back(0xFF);
  EXPECT_EQ(masks, expected);
}

// Whole-screen repaints of runs of several attributes, transparent cells among them, crossing
// timer ticks (the cursor's blink handler among their routines): carried out in bulk, and
// operation by operation (as tracing makes the door do), they leave the same planes, latches,
// registers and virtual time.
TEST(GraphicsWriter, PaintsTheSameInBulkAsOperationByOperation) {
  GraphicsSession bulk, single;
  for (GraphicsSession* s : {&bulk, &single}) {
    s->start("G");
    s->machine.trace().clear();
  }
  single.machine.trace().enable();
  for (GraphicsSession* s : {&bulk, &single}) {
    for (int round = 0; round < 3; ++round) {
      ASSERT_EQ(s->client.begin_update(), 0);
      for (int row = 0; row < 25; ++row) {
        std::string text;
        for (int col = 0; col < 80; ++col)
          text.push_back(static_cast<char>(0x20 + (row * 7 + col * 3 + round) % 200));
        for (int first = 0; first < 80; first += 16) {
          const int attribute =
              (row + first + round * 5) % 7 == 0 ? 0 : 0x11 * ((row + first) % 15 + 1);
          ASSERT_EQ(s->client.write_text(static_cast<std::int16_t>(first),
                                         static_cast<std::int16_t>(row), text.substr(first, 16),
                                         static_cast<std::uint16_t>((attribute & 0xFF) << 8)),
                    0);
        }
      }
      ASSERT_EQ(s->client.end_update(), 0);
    }
  }
  ASSERT_GT(single.machine.trace().size(), 3u * 25 * 80 * 19);
  for (std::uint32_t offset = 0; offset < 0x10000; ++offset) {
    const auto at = static_cast<std::uint16_t>(offset);
    ASSERT_EQ(bulk.vga().planes_at(at), single.vga().planes_at(at)) << "plane word " << offset;
  }
  EXPECT_EQ(bulk.vga().latches(), single.vga().latches());
  for (std::size_t index = 0; index < 9; ++index)
    EXPECT_EQ(bulk.vga().graphics_register(index), single.vga().graphics_register(index));
  EXPECT_EQ(bulk.machine.clock().now_ns(), single.machine.clock().now_ns());
  EXPECT_GT(bulk.machine.clock().now_ns(), pc::VirtualClock::kTickNs) << "ticks fell due";
}

TEST(GraphicsWriter, KeepsTheCursorStateItFound) {
  GraphicsSession s;
  s.start("G");
  ASSERT_EQ(s.client.hide_cursor(), 0);
  ASSERT_EQ(s.client.write_text(0, 0, "a", 0x0700), 0);
  EXPECT_EQ(s.state().graphics.cursor.blink_disabled, 1);
  ASSERT_EQ(s.client.set_cursor(0, 0), 0);
  ASSERT_EQ(s.client.write_text(0, 0, "b", 0x0700), 0);
  EXPECT_EQ(s.state().graphics.cursor.blink_disabled, 0);
}

TEST(GraphicsWriter, RectangleOfNoCellsDrawsNothing) {
  GraphicsSession s;
  s.start("G");
  ASSERT_EQ(s.client.write_text(0, 0, "a", 0x0700), 0);
  const auto before = s.planes();
  for (auto [w, h] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-3, 2}, std::pair{2, -1}}) {
    graphics_writer(s.state(), 0, 0, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h));
  }
  EXPECT_TRUE(s.planes() == before);
}

// A 53-row screen (50 text rows) draws its last row in lines 468 to 476.
TEST(GraphicsWriter, FiftyRowVgaDrawsRow52) {
  GraphicsSession s(vga_with_rows(50));
  s.start("G");
  ASSERT_EQ(s.client.write_text(79, 52, "\xDB", 0x0F00), 0);
  EXPECT_EQ(s.cell_pixels(79, 52, 9), std::vector<std::uint8_t>(8 * 9, 15));
  EXPECT_EQ(s.vga().pixel(639, 477), 0);
}

}  // namespace
}  // namespace pcscreen::graphics
