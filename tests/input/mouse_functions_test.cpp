// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "input/input_session.hpp"
#include "pc/keyboard/input_exhausted.hpp"

namespace pcscreen::input {
namespace {

using testing::InputSession;

constexpr std::uint16_t kClick = 0x1000;
constexpr std::uint16_t kEnter = 0x101;

// Each mouse function without a started mouse: -1, and the record stays as the host placed it.
struct AbsentCase {
  const char* name;
  int buttons;
  std::optional<std::string_view> options;
  // What happens between the start and the calls.
  void (*after_start)(host::Client&);
};

class MouseAbsent : public ::testing::TestWithParam<AbsentCase> {};

TEST_P(MouseAbsent, MouseFunctionsAnswerMinusOneWriteNothingAndTheKeyWaitReadsKeysOnly) {
  InputSession s(GetParam().buttons, GetParam().options);
  ASSERT_EQ(s.started_status, 0);
  GetParam().after_start(s.client);
  const std::uint16_t visibility = static_cast<std::uint16_t>(s.mouse().visibility_counter());

  s.client.mouse_state();
  EXPECT_EQ(s.client.status(), -1);
  EXPECT_TRUE(s.client.out_untouched());
  s.client.mouse_click();
  EXPECT_EQ(s.client.status(), -1);
  EXPECT_TRUE(s.client.out_untouched());
  const auto before = s.mouse().position();
  EXPECT_EQ(s.client.mouse_move(10, 5), -1);
  EXPECT_EQ(s.mouse().position(), before);
  const std::array<std::uint8_t, 1> shape{'*'};
  EXPECT_EQ(s.client.mouse_shape(shape), -1);
  EXPECT_TRUE(s.client.out_untouched());

  // A button pressed during the wait does not end it; the key does.
  s.script(
      {[&] { s.mouse().press(pc::MouseButton::kLeft); }, [&] { s.keyboard().type_text("\r"); }});
  EXPECT_EQ(s.client.get_key(), kEnter);
  EXPECT_EQ(s.client.status(), 0);
  // Refreshes and typing made no call to the mouse driver.
  s.client.write_text(0, 0, "x", 0x0700);
  EXPECT_EQ(static_cast<std::uint16_t>(s.mouse().visibility_counter()), visibility);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseAbsent,
    ::testing::Values(AbsentCase{"NoMouseOnTheMachine", 0, "M", [](host::Client&) {}},
                      AbsentCase{"OptionMNotGiven", 3, "", [](host::Client&) {}},
                      AbsentCase{"AfterSuspend", 3, "m", [](host::Client& c) { c.suspend(); }},
                      AbsentCase{"OptionMForgottenAfterTerminate", 3, "M",
                                 [](host::Client& c) {
                                   c.terminate();
                                   c.init("");
                                 }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// After the start the cursor is hidden with the default text cursor, the position is that of
// the reset (the centre), and the state record carries the four words in order.
TEST(MouseStart, HiddenWithTheDefaultTextCursorAndTheStateRecordInOrder) {
  InputSession s(3);
  EXPECT_FALSE(s.mouse().visible());
  EXPECT_EQ(s.mouse().visibility_counter(), -1);
  EXPECT_EQ(s.mouse().text_cursor(), (pc::TextCursorMasks{0x7FFF, 0x7700}));

  EXPECT_EQ(s.client.mouse_state(), (MouseState{40, 12, 3, 0}));
  EXPECT_EQ(s.client.status(), 0);
  s.mouse().move_to_cell(7, 9);
  s.mouse().press(pc::MouseButton::kMiddle);
  EXPECT_EQ(s.client.mouse_state(), (MouseState{7, 9, 3, 4}));
  // Before the first click the click record holds position 0, 0.
  EXPECT_EQ(s.client.mouse_click().column, 0);
  EXPECT_EQ(s.client.mouse_click().row, 0);
}

TEST(MouseMove, PlacesTheMouseInUnitsOfEightAndTheNextWaitTakesItAsAMovement) {
  InputSession s(2);
  s.client.mouse_state();  // the baseline: the centre
  EXPECT_EQ(s.client.mouse_move(10, 5), 0);
  EXPECT_EQ(s.mouse().position(), (pc::MousePosition{80, 40}));
  EXPECT_FALSE(s.mouse().visible());

  bool visible_during_wait = false;
  s.script({[] {}, [&] { visible_during_wait = s.mouse().visible(); },
            [&] { s.mouse().press(pc::MouseButton::kLeft); }});
  EXPECT_EQ(s.client.get_key(), kClick);
  EXPECT_TRUE(visible_during_wait);
  EXPECT_EQ(s.client.mouse_click(), (MouseClick{10, 5, 1}));
}

// A click: which button it reports, given the buttons down at the last reading and at the
// reading that finds the click.
struct ClickCase {
  const char* name;
  std::vector<pc::MouseButton> down_before_reading;  // seen by FN_MOUSE_STATE
  std::vector<pc::MouseButton> released_after_reading;
  std::vector<pc::MouseButton> pressed_during_wait;  // all at one poll
  std::uint16_t expected_button;
};

class Click : public ::testing::TestWithParam<ClickCase> {};

TEST_P(Click, ReportsTheLowestNewlyPressedButton) {
  const ClickCase& c = GetParam();
  InputSession s(3);
  for (auto b : c.down_before_reading)
    s.mouse().press(b);
  s.client.mouse_state();
  for (auto b : c.released_after_reading)
    s.mouse().release(b);
  s.mouse().move_to_cell(12, 3);
  s.script({[] {},
            [&] {
              for (auto b : c.pressed_during_wait)
                s.mouse().press(b);
            }});
  EXPECT_EQ(s.client.get_key(), kClick);
  EXPECT_EQ(s.client.mouse_click(), (MouseClick{12, 3, c.expected_button}));
  EXPECT_EQ(s.client.mouse_click(), (MouseClick{12, 3, c.expected_button}));  // kept
}

using B = pc::MouseButton;
INSTANTIATE_TEST_SUITE_P(
    Mouse, Click,
    ::testing::Values(ClickCase{"Left", {}, {}, {B::kLeft}, 1},
                      ClickCase{"Right", {}, {}, {B::kRight}, 2},
                      ClickCase{"Middle", {}, {}, {B::kMiddle}, 4},
                      ClickCase{"LeftBeforeRight", {}, {}, {B::kRight, B::kLeft}, 1},
                      ClickCase{"RightBeforeMiddle", {}, {}, {B::kMiddle, B::kRight}, 2},
                      ClickCase{"HeldLeftIsNoClick", {B::kLeft}, {}, {B::kRight}, 2},
                      ClickCase{"ReleasedAndPressedAgain", {B::kLeft}, {B::kLeft}, {B::kLeft}, 1}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(Click, ButtonsPressedTogetherGiveLeftThenRightCountsAsHeldUntilPressedAgain) {
  InputSession s(3);
  s.script({[&] {
    s.mouse().press(B::kLeft);
    s.mouse().press(B::kRight);
  }});
  EXPECT_EQ(s.client.get_key(), kClick);
  EXPECT_EQ(s.client.mouse_click().button, 1);

  s.script({[&] { s.mouse().release(B::kLeft); }, [] {}, [&] { s.keyboard().type_text("\r"); }});
  EXPECT_EQ(s.client.get_key(), kEnter);  // the right button, still down, is no click

  s.script({[&] { s.mouse().release(B::kRight); }, [&] { s.mouse().press(B::kRight); }});
  EXPECT_EQ(s.client.get_key(), kClick);
  EXPECT_EQ(s.client.mouse_click().button, 2);
}

TEST(Click, ButtonDownBeforeTheWaitClicksAtTheFirstPollAfterAReadingThatSawItUp) {
  InputSession s(2);
  s.client.mouse_state();
  s.mouse().press(B::kLeft);
  EXPECT_EQ(s.client.get_key(), kClick);  // no input script: the first poll finds it
}

TEST(Click, AWaitingKeyComesFirstAndTheClickStaysForTheNextWait) {
  InputSession s(2);
  s.mouse().press(B::kLeft);
  s.keyboard().type_text("a");
  EXPECT_EQ(s.client.get_key(), 0x61);
  EXPECT_FALSE(s.client.key_ready());
  EXPECT_EQ(s.client.get_key(), kClick);
  // A click is not a key: nothing waits, and the wait does not end on the held button.
  EXPECT_FALSE(s.client.key_ready());
  s.script({});
  EXPECT_THROW(s.client.get_key(), pc::InputExhausted);
}

TEST(Click, IsNotSeenWhenPressedAndReleasedBetweenTwoPolls) {
  InputSession s(2);
  s.script({[&] {
              s.mouse().press(B::kLeft);
              s.mouse().release(B::kLeft);
            },
            [&] { s.keyboard().type_text("z"); }});
  EXPECT_EQ(s.client.get_key(), 0x7A);
}

}  // namespace
}  // namespace pcscreen::input
