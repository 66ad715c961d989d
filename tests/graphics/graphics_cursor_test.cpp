// SPDX-License-Identifier: MIT
#include "graphics/graphics_cursor.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/pixel_operations.hpp"
#include "graphics_session.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::graphics {
namespace {

using testing::GraphicsSession;
using testing::vga_with_rows;

// A graphics screen with text drawn, so that an inverted cell shows in its pixels.
struct CursorScreen : GraphicsSession {
  explicit CursorScreen(const pc::MachineConfig& config = vga_with_rows(25))
      : GraphicsSession(config) {
    start("G");
    EXPECT_EQ(client.write_text(0, 3, "cursor here", 0x1E00), 0);
    drawn = cell_pixels(2, 3, 19);
  }
  bool inverted_at(int col, int row) {
    const auto now = cell_pixels(col, row, 19);
    const auto before = cell_pixels_as_drawn(col, row);
    for (std::size_t i = 0; i < now.size(); ++i)
      if (now[i] != (before[i] ^ 15)) return false;
    return true;
  }
  bool plain_at(int col, int row) {
    return cell_pixels(col, row, 19) == cell_pixels_as_drawn(col, row);
  }
  std::vector<std::uint8_t> cell_pixels_as_drawn(int col, int row) {
    if (col == 2 && row == 3) return drawn;
    return testing::painted(testing::expected_glyph(16, 19, "cursor here"[col]), 14, 1);
  }
  std::vector<std::uint8_t> drawn;
};

// After a move the cursor shows at the first tick, then changes every 3 ticks.
TEST(GraphicsCursor, BlinksOnTheFirstTickThenEveryThirdTick) {
  CursorScreen s;
  ASSERT_EQ(s.client.set_cursor(2, 3), 0);
  EXPECT_TRUE(s.plain_at(2, 3)) << "not before a tick";
  const std::vector<bool> shown_after_tick{true, true, true, false, false, false, true, true};
  for (std::size_t t = 0; t < shown_after_tick.size(); ++t) {
    s.machine.advance_ticks(1);
    if (shown_after_tick[t]) {
      EXPECT_TRUE(s.inverted_at(2, 3)) << "tick " << t + 1;
    } else {
      EXPECT_TRUE(s.plain_at(2, 3)) << "tick " << t + 1;
    }
    EXPECT_EQ(s.state().graphics.cursor.shown, shown_after_tick[t] ? 0xFFFF : 0) << t + 1;
  }
}

TEST(GraphicsCursor, SetCursorErasesTheOldOneAtOnce) {
  CursorScreen s;
  ASSERT_EQ(s.client.set_cursor(2, 3), 0);
  s.machine.advance_ticks(1);
  ASSERT_TRUE(s.inverted_at(2, 3));
  ASSERT_EQ(s.client.set_cursor(5, 3), 0);
  EXPECT_TRUE(s.plain_at(2, 3));
  EXPECT_TRUE(s.plain_at(5, 3));
  s.machine.advance_ticks(1);
  EXPECT_TRUE(s.inverted_at(5, 3));
  EXPECT_TRUE(s.plain_at(2, 3));
}

// Moves less than a tick apart keep restarting the countdown: nothing shows until a tick has
// passed after the last of them.
TEST(GraphicsCursor, RepeatedMovesWithinATickStayInvisible) {
  CursorScreen s;
  s.machine.advance_ticks(1);  // just after a tick: the moves below fit before the next one
  for (std::uint16_t col = 0; col < 6; ++col) {
    ASSERT_EQ(s.client.set_cursor(col, 3), 0);
    s.machine.advance_ns(8'000'000);
    EXPECT_TRUE(s.plain_at(col, 3)) << col;
  }
  s.machine.advance_ticks(1);
  EXPECT_TRUE(s.inverted_at(5, 3));
}

TEST(GraphicsCursor, HiddenCursorStaysOffThroughDrawingAndTicks) {
  CursorScreen s;
  ASSERT_EQ(s.client.set_cursor(2, 3), 0);
  s.machine.advance_ticks(1);
  ASSERT_EQ(s.client.hide_cursor(), 0);
  EXPECT_TRUE(s.plain_at(2, 3));
  ASSERT_EQ(s.client.write_text(2, 3, "X", 0x1E00), 0);
  s.machine.advance_ticks(10);
  EXPECT_EQ(s.cell_pixels(2, 3, 19), testing::painted(testing::expected_glyph(16, 19, 'X'), 14, 1));
  EXPECT_EQ(s.state().graphics.cursor.shown, 0);
}

// The writer puts the cursor out of the way while it draws and lets a blinking cursor resume.
TEST(GraphicsCursor, DrawingOverABlinkingCursorLeavesNoResidueAndBlinkingGoesOn) {
  CursorScreen s;
  ASSERT_EQ(s.client.set_cursor(2, 3), 0);
  s.machine.advance_ticks(1);
  ASSERT_TRUE(s.inverted_at(2, 3));
  ASSERT_EQ(s.client.write_text(2, 3, "Y", 0x1E00), 0);
  const auto y_cell = testing::painted(testing::expected_glyph(16, 19, 'Y'), 14, 1);
  EXPECT_EQ(s.cell_pixels(2, 3, 19), y_cell);
  EXPECT_EQ(s.state().graphics.cursor.blink_disabled, 0);
  s.machine.advance_ticks(2);  // the toggle after the one that showed it
  s.machine.advance_ticks(3);
  bool shown_again = s.state().graphics.cursor.shown != 0;
  EXPECT_TRUE(shown_again);
  s.machine.advance_ticks(3);
  EXPECT_EQ(s.cell_pixels(2, 3, 19), y_cell);
}

TEST(GraphicsCursor, MoveOutsideTheScreenLeavesTheCursorHidden) {
  CursorScreen s;
  ASSERT_EQ(s.client.set_cursor(2, 3), 0);
  ASSERT_EQ(s.client.set_cursor(80, 3), 0);
  s.machine.advance_ticks(4);
  EXPECT_EQ(s.state().graphics.cursor.shown, 0);
  ASSERT_EQ(s.client.set_cursor(0, 26), 0);
  s.machine.advance_ticks(4);
  EXPECT_EQ(s.state().graphics.cursor.shown, 0);
  EXPECT_TRUE(s.plain_at(2, 3));
}

TEST(GraphicsCursor, ToggleTwiceRestoresTheCellAndLeavesTheRestState) {
  CursorScreen s;
  ASSERT_EQ(s.client.set_cursor(2, 3), 0);
  s.state().graphics.cursor.blink_disabled = 1;
  graphics_cursor_toggle(s.state());
  EXPECT_TRUE(s.inverted_at(2, 3));
  graphics_cursor_toggle(s.state());
  EXPECT_TRUE(s.plain_at(2, 3));
  EXPECT_EQ(s.vga().graphics_register(3), 0x00);
  EXPECT_EQ(s.vga().graphics_register(7), 0x0F);
}

// The same calls on a machine that takes a timer tick at every door operation, the cursor
// hidden at the end, leave exactly the picture of a machine without ticks: no toggle ever lands
// while the VGA is away from its rest state or half-way through moving pixels.
TEST(GraphicsCursor, TickStormLeavesNoStrayCursorResidue) {
  const auto run = [](bool storm) {
    pc::MachineConfig config = vga_with_rows(25);
    config.tick_storm = storm;
    GraphicsSession s(config);
    s.start("G");
    driver::DriverState& state = s.state();
    EXPECT_EQ(s.client.write_text(0, 0, "The quick brown fox", 0x1E00), 0);
    EXPECT_EQ(s.client.set_cursor(4, 0), 0);
    EXPECT_EQ(s.client.write_text(0, 0, "jumps over the lazy", 0xF000), 0);
    const FarPtr buffer = s.session.host().program_alloc(pixel_bytes(state, 6, 2, 4));
    capture_pixels(state, 0, 0, 6, 2, 4, buffer);
    EXPECT_EQ(s.client.set_cursor(1, 1), 0);
    fill_pixels(state, 0, 1, 6, 1, 1);
    draw_pixels(state, 2, 0, 6, 6, 2, 4, buffer);
    EXPECT_EQ(s.client.set_cursor(3, 0), 0);
    EXPECT_EQ(s.client.xor_band(0, 0, 60, 30), 0);
    draw_pixels(state, 0, 2, 6, 6, 1, 1, buffer);
    EXPECT_EQ(s.client.write_text(3, 1, "dog", 0x4700), 0);
    EXPECT_EQ(s.client.hide_cursor(), 0);
    EXPECT_EQ(s.vga().graphics_register(5), 0x00);
    EXPECT_EQ(s.vga().graphics_register(8), 0xFF);
    return s.planes();
  };
  const auto calm = run(false);
  const auto storm = run(true);
  EXPECT_TRUE(calm == storm);
}

}  // namespace
}  // namespace pcscreen::graphics
