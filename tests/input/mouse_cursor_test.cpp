// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "input/input_session.hpp"
#include "screen/presentation.hpp"

namespace pcscreen::input {
namespace {

using testing::InputSession;
using testing::under_default_cursor;

constexpr std::uint16_t kClick = 0x1000;

// A started driver with a mouse whose screen is drawn: every cell '.' on blue.
struct DrawnScreen : InputSession {
  DrawnScreen() : InputSession(3) { client.fill_rect(0, 0, 80, 25, '.', 0x1700); }
  std::uint16_t cell(int col, int row) { return machine.text_cell(col, row); }

  // A key wait in which the mouse moves to (col, row) and the cell there is seen, then `end`.
  std::uint16_t wait_moving_to(int col, int row, std::function<void()> end) {
    std::uint16_t seen = 0;
    script({[=, this] { mouse().move_to_cell(col, row); }, [&, col, row] { seen = cell(col, row); },
            std::move(end)});
    last_key = client.get_key();
    return seen;
  }
  std::uint16_t last_key = 0;
};

TEST(MouseCursor, HiddenFromTypingUntilTheMouseMovesDuringAKeyWait) {
  DrawnScreen s;
  const std::uint16_t plain = s.cell(3, 3);
  ASSERT_FALSE(s.mouse().visible());

  // Moved during a wait, the cursor shows; the key typed hides it.
  const std::uint16_t shown = s.wait_moving_to(3, 3, [&] { s.keyboard().type_text("k"); });
  EXPECT_EQ(shown, under_default_cursor(plain));
  EXPECT_EQ(s.last_key, 0x6B);
  EXPECT_FALSE(s.mouse().visible());
  EXPECT_EQ(s.cell(3, 3), plain);

  // Refreshes, a new shape and a wait without movement leave it hidden.
  s.client.write_text(0, 0, "abc", 0x1700);
  const std::array<std::uint8_t, 1> letter{0x41};
  s.client.mouse_shape(letter);
  EXPECT_EQ(s.mouse().text_cursor(), (pc::TextCursorMasks{0x7F00, 0x7741}));
  bool visible_in_wait = true;
  s.script({[] {}, [&] { visible_in_wait = s.mouse().visible(); },
            [&] { s.keyboard().type_text("j"); }});
  EXPECT_EQ(s.client.get_key(), 0x6A);
  EXPECT_FALSE(visible_in_wait);
  EXPECT_EQ(s.cell(3, 3), plain);
  EXPECT_EQ(s.mouse().visibility_counter(), -1);  // one hide, however often hidden

  // Moved by a cell, it shows again with the new shape; a click leaves it shown.
  const std::uint16_t plain_4_4 = s.cell(4, 4);
  const std::uint16_t letter_shown =
      s.wait_moving_to(4, 4, [&] { s.mouse().press(pc::MouseButton::kLeft); });
  EXPECT_EQ(s.last_key, kClick);
  EXPECT_EQ(letter_shown, ((plain_4_4 & 0x7F00) ^ 0x7741));
  EXPECT_TRUE(s.mouse().visible());
  EXPECT_EQ(s.cell(4, 4), letter_shown);
}

TEST(MouseCursor, AClickAfterTypingWithoutMovementLeavesItHidden) {
  DrawnScreen s;
  s.wait_moving_to(3, 3, [&] { s.keyboard().type_text("k"); });
  s.script({[&] { s.mouse().press(pc::MouseButton::kRight); }});
  EXPECT_EQ(s.client.get_key(), kClick);
  EXPECT_FALSE(s.mouse().visible());
}

// The poll that sees the movement also sees the click and ends the wait: the cursor is shown
// by then.
TEST(MouseCursor, AMovementAndAClickInOnePollShowIt) {
  DrawnScreen s;
  s.script({[&] {
    s.mouse().move_to_cell(6, 6);
    s.mouse().press(pc::MouseButton::kLeft);
  }});
  EXPECT_EQ(s.client.get_key(), kClick);
  EXPECT_TRUE(s.mouse().visible());
  EXPECT_EQ(s.mouse().visibility_counter(), 0);
}

TEST(MouseCursor, AMovementReadByTheStateFunctionIsNoMovementForTheNextWait) {
  DrawnScreen s;
  s.mouse().move_to_cell(9, 9);
  s.client.mouse_state();
  s.script({[] {}, [&] { s.keyboard().type_text("q"); }});
  EXPECT_EQ(s.client.get_key(), 0x71);
  EXPECT_FALSE(s.mouse().visible());
}

// The refresh hides the cursor while it writes: what it writes under the cursor stays when the
// cursor moves on, and the mouse driver sees hides and shows strictly in turn.
TEST(MouseCursor, HiddenAroundEveryRefresh) {
  DrawnScreen s;
  s.wait_moving_to(10, 5, [&] { s.mouse().press(pc::MouseButton::kLeft); });
  ASSERT_TRUE(s.mouse().visible());
  for (int i = 0; i < 3; ++i) {
    s.client.write_text(10, 5, "XX", static_cast<std::uint16_t>(0x1700 + 0x100 * i));
    EXPECT_EQ(s.mouse().visibility_counter(), 0);
  }
  const std::uint16_t written = s.cell(11, 5);
  EXPECT_EQ(written & 0xFF, 'X');
  EXPECT_EQ(s.cell(10, 5), under_default_cursor(written));
  s.mouse().move_to_cell(20, 5);
  EXPECT_EQ(s.cell(10, 5), written);
}

TEST(MouseCursor, ShapeChangesWhileShownKeepItShown) {
  DrawnScreen s;
  s.wait_moving_to(2, 2, [&] { s.mouse().press(pc::MouseButton::kLeft); });
  const std::uint16_t plain = s.cell(3, 2);
  const std::array<std::uint8_t, 1> star{'*'};
  EXPECT_EQ(s.client.mouse_shape(star), 0);
  EXPECT_TRUE(s.mouse().visible());
  EXPECT_EQ(s.mouse().visibility_counter(), 0);
  EXPECT_EQ(s.cell(2, 2), ((plain & 0x7F00) ^ 0x772A));
}

// Suspend, terminate and a repeated start reset the mouse: the cursor is gone from the screen
// and the default text cursor is defined again.
TEST(MouseCursor, ShutdownAndRestartHideItWithTheDefaultShape) {
  for (int how = 0; how < 3; ++how) {
    SCOPED_TRACE(how);
    DrawnScreen s;
    const std::uint16_t plain = s.cell(4, 4);
    const std::array<std::uint8_t, 1> star{'*'};
    s.client.mouse_shape(star);
    s.wait_moving_to(4, 4, [&] { s.mouse().press(pc::MouseButton::kLeft); });
    ASSERT_TRUE(s.mouse().visible());
    if (how == 0) s.client.suspend();
    if (how == 1) s.client.terminate();
    if (how == 2) s.client.init("M");
    EXPECT_FALSE(s.mouse().visible());
    EXPECT_FALSE(s.mouse().cursor_drawn());
    EXPECT_EQ(s.mouse().text_cursor(), (pc::TextCursorMasks{0x7FFF, 0x7700}));
    if (how == 0) {
      EXPECT_EQ(s.cell(4, 4), plain);
    }
    // Shut down, the module makes no more calls; restarted, it waits for a movement.
    s.client.write_text(0, 0, "a", 0x0700);
    EXPECT_EQ(s.mouse().visibility_counter(), -1);
  }
}

// With option G the driver starts in graphics mode 12h and the mouse with it.
struct GraphicsSession : InputSession {
  GraphicsSession() : InputSession(2, "GM") {}
};

TEST(MouseGraphics, StartDefinesTheDefaultArrowWithItsTipAtTheHotSpotAndHidesIt) {
  GraphicsSession s;
  ASSERT_TRUE(screen::graphics_active(s.state()));
  EXPECT_FALSE(s.mouse().visible());
  const pc::GraphicsCursorShape& arrow = s.mouse().graphics_cursor();
  EXPECT_EQ(arrow.hot_x, 0);
  EXPECT_EQ(arrow.hot_y, 0);
  // The tip: two outline pixels on the top row; outline, body, outline on the next.
  EXPECT_EQ(arrow.screen_mask[0], 0x3FFF);
  EXPECT_EQ(arrow.cursor_mask[0], 0x0000);
  EXPECT_EQ(arrow.screen_mask[1], 0x1FFF);
  EXPECT_EQ(arrow.cursor_mask[1], 0x4000);
  // The bottom row is outline only, and every body pixel is inside the outline.
  EXPECT_EQ(arrow.cursor_mask[15], 0);
  for (std::size_t row = 0; row < 16; ++row)
    EXPECT_EQ(arrow.cursor_mask[row] & arrow.screen_mask[row], 0) << row;
}

TEST(MouseGraphics, ShapePassesTheMasksAndTheHotSpotUnchanged) {
  GraphicsSession s;
  ASSERT_TRUE(screen::graphics_active(s.state()));
  std::array<std::uint8_t, 68> shape{};
  for (std::size_t i = 0; i < 64; ++i)
    shape[i] = static_cast<std::uint8_t>(i * 7 + 1);
  shape[0x40] = 0xFF;  // hot spot column -1
  shape[0x41] = 0xFF;
  shape[0x42] = 0x05;  // hot spot row 5
  EXPECT_EQ(s.client.mouse_shape(shape), 0);
  const pc::GraphicsCursorShape& defined = s.mouse().graphics_cursor();
  EXPECT_EQ(defined.hot_x, -1);
  EXPECT_EQ(defined.hot_y, 5);
  for (std::size_t i = 0; i < 16; ++i) {
    EXPECT_EQ(defined.screen_mask[i], shape[2 * i] | shape[2 * i + 1] << 8) << i;
    EXPECT_EQ(defined.cursor_mask[i], shape[32 + 2 * i] | shape[33 + 2 * i] << 8) << i;
  }
  // No text cursor was defined: the reset's stays.
  EXPECT_EQ(s.mouse().text_cursor(), (pc::TextCursorMasks{0xFFFF, 0x7700}));
  EXPECT_TRUE(s.client.out_untouched());  // the host's record is only read
}

// Positions are pixels divided by 8, whatever the cell height; a move places pixel (x8, x8).
TEST(MouseGraphics, PositionsAreInUnitsOfEightPixels) {
  GraphicsSession s;
  s.mouse().move_to_pixel(100, 61);
  EXPECT_EQ(s.client.mouse_state(), (MouseState{12, 7, 2, 0}));
  EXPECT_EQ(s.client.mouse_move(10, 5), 0);
  EXPECT_EQ(s.mouse().position(), (pc::MousePosition{80, 40}));
}

}  // namespace
}  // namespace pcscreen::input
