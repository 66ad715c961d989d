// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "driver/bios_calls.hpp"
#include "input/input_session.hpp"

namespace pcscreen::input {
namespace {

using testing::InputSession;
using B = pc::MouseButton;

// The mouse driver functions the driver issued, in order, as "0002 000A:0000:7F00:772A 0001":
// the function number, and for the calls that pass registers also BX, CX and DX.
std::string mouse_calls(const pc::Trace& trace) {
  std::string text;
  for (const platform::Regs& r : driver::testing::driver_interrupts(trace, 0x33)) {
    char call[32];
    if (r.ax == 0x0004 || r.ax == 0x0009 || r.ax == 0x000A) {
      std::snprintf(call, sizeof call, "%04X:%04X:%04X:%04X", r.ax, r.bx, r.cx, r.dx);
    } else {
      std::snprintf(call, sizeof call, "%04X", r.ax);
    }
    if (!text.empty()) text += ' ';
    text += call;
  }
  return text;
}

// Makes the cursor visible: the mouse moves during a key wait, then a click ends the wait.
void show_by_moving(InputSession& s) {
  s.script({[&] { s.mouse().move_to_cell(3, 3); }, [&] { s.mouse().press(B::kLeft); }});
  ASSERT_EQ(s.client.get_key(), 0x1000);
  s.mouse().release(B::kLeft);
  ASSERT_TRUE(s.mouse().visible());
}

struct CallsCase {
  const char* name;
  bool shown_before;  // else hidden until moved, as after the start
  std::function<void(InputSession&)> action;
  const char* expected;
};

void PrintTo(const CallsCase& c, std::ostream* os) {
  *os << c.name;
}

class MouseDriverCalls : public ::testing::TestWithParam<CallsCase> {};

TEST_P(MouseDriverCalls, EachOperationIssuesExactlyTheseFunctionsInOrder) {
  InputSession s(3);
  if (GetParam().shown_before) show_by_moving(s);
  s.machine.trace().clear();
  s.machine.trace().enable();
  GetParam().action(s);
  EXPECT_EQ(mouse_calls(s.machine.trace()), GetParam().expected);
}

void shape(InputSession& s, std::uint8_t character) {
  const std::array<std::uint8_t, 1> text_form{character};
  s.client.mouse_shape(text_form);
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, MouseDriverCalls,
    ::testing::Values(
        CallsCase{"RepeatedStart", false, [](InputSession& s) { s.client.init("M"); },
                  "0000 000A:0000:7FFF:7700"},
        CallsCase{"ShapeWhileShown", true, [](InputSession& s) { shape(s, '*'); },
                  "0002 000A:0000:7F00:772A 0001"},
        CallsCase{"ShapeWhileHiddenUntilMoved", false, [](InputSession& s) { shape(s, 0); },
                  "000A:0000:7FFF:7700"},
        CallsCase{"RefreshWhileShown", true,
                  [](InputSession& s) { s.client.write_text(0, 0, "ab", 0x0700); }, "0002 0001"},
        CallsCase{"RefreshWhileHiddenUntilMoved", false,
                  [](InputSession& s) { s.client.write_text(0, 0, "ab", 0x0700); }, ""},
        CallsCase{"KeyWaitingWhileShown", true,
                  [](InputSession& s) {
                    s.keyboard().type_text("a");
                    s.client.get_key();
                  },
                  "0002"},
        CallsCase{"KeyWaitingWhileHiddenUntilMoved", false,
                  [](InputSession& s) {
                    s.keyboard().type_text("a");
                    s.client.get_key();
                  },
                  ""},
        CallsCase{"SuspendWhileShown", true, [](InputSession& s) { s.client.suspend(); },
                  "0002 0000 000A:0000:7FFF:7700"},
        CallsCase{"SuspendWhileHiddenUntilMoved", false,
                  [](InputSession& s) { s.client.suspend(); }, "0000 000A:0000:7FFF:7700"},
        CallsCase{"Move", false, [](InputSession& s) { s.client.mouse_move(10, 5); },
                  "0004:0000:0050:0028"},
        CallsCase{"State", false, [](InputSession& s) { s.client.mouse_state(); }, "0003"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A repeated start leaves the last reading's buttons as the baseline of the next click: a button
// held through the restart is no click.
TEST(MouseRestart, KeepsTheButtonsOfTheLastReading) {
  InputSession s(3);
  s.mouse().press(B::kLeft);
  ASSERT_EQ(s.client.mouse_state().buttons, 1);
  ASSERT_EQ(s.client.init("M"), 0);
  s.script({[] {}, [&] { s.keyboard().type_text("k"); }});
  EXPECT_EQ(s.client.get_key(), 0x6B);
}

// A repeated start forgets the last reading's position: the reset's position, the same as read
// before, counts as a movement in the next wait and shows the cursor.
TEST(MouseRestart, StartsFromPositionZero) {
  InputSession s(3);
  ASSERT_EQ(s.client.mouse_state(), (MouseState{40, 12, 3, 0}));
  ASSERT_EQ(s.client.init("M"), 0);
  bool visible_during_wait = false;
  s.script({[] {}, [&] { visible_during_wait = s.mouse().visible(); },
            [&] { s.keyboard().type_text("k"); }});
  EXPECT_EQ(s.client.get_key(), 0x6B);
  EXPECT_TRUE(visible_during_wait);
}

}  // namespace
}  // namespace pcscreen::input
