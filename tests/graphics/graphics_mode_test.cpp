// SPDX-License-Identifier: MIT
#include "graphics/graphics_mode.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/blink_timer.hpp"
#include "graphics_session.hpp"
#include "screen/presentation.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::graphics {
namespace {

using display::ScreenInfo;
using testing::GraphicsSession;
using testing::vga_with_rows;

constexpr std::uint8_t kMode12h = 0x12;

TEST(GraphicsMode, OptionGStartsInMode12hWithTheGraphicsPresentation) {
  GraphicsSession s(vga_with_rows(50));
  const FarPtr firmware_tick = s.tick_vector();
  s.start("g");
  EXPECT_EQ(s.bios_mode(), kMode12h);
  EXPECT_TRUE(screen::graphics_active(s.state()));
  EXPECT_EQ(s.info_word(ScreenInfo::kColumns), 80);
  EXPECT_EQ(s.info_word(ScreenInfo::kRows), 53);
  EXPECT_EQ(s.info_word(ScreenInfo::kLimits), 0xFF00);
  EXPECT_NE(s.tick_vector(), firmware_tick);
  EXPECT_EQ(s.state().graphics.old_tick_vector, firmware_tick);
  EXPECT_EQ(s.state().life.opt_g, 1);
  // The images hold the 53 graphics rows.
  EXPECT_EQ(s.state().display.max_rows, 53);
}

class TerminateFromGraphics : public ::testing::TestWithParam<int> {};

// Terminating leaves graphics: the blink handler is gone, and the text mode comes back with
// the row count it had.
TEST_P(TerminateFromGraphics, RestoresVectorModeAndRows) {
  const int rows = GetParam();
  GraphicsSession s(vga_with_rows(rows));
  const FarPtr firmware_tick = s.tick_vector();
  s.start("G");
  ASSERT_EQ(s.bios_mode(), kMode12h);
  EXPECT_EQ(s.client.terminate(), 0);
  EXPECT_EQ(s.tick_vector(), firmware_tick);
  EXPECT_EQ(s.state().graphics.old_tick_vector.segment, 0);
  EXPECT_EQ(s.bios_mode(), 3);
  EXPECT_EQ(s.machine.text_rows(), rows);
  EXPECT_FALSE(screen::graphics_active(s.state()));
}

INSTANTIATE_TEST_SUITE_P(Rows, TerminateFromGraphics, ::testing::Values(25, 28, 50));

TEST(GraphicsMode, WithoutOptionGStartsInText) {
  GraphicsSession s;
  s.start("");
  EXPECT_EQ(s.bios_mode(), 3);
  EXPECT_FALSE(screen::graphics_active(s.state()));
  EXPECT_EQ(s.state().graphics.old_tick_vector.segment, 0);
}

TEST(GraphicsMode, GraphicsKind5StartsInGraphicsWithoutOptionAndCannotBeLeft) {
  GraphicsSession s;
  s.start("");
  s.set_info_word(ScreenInfo::kGraphicsKind, 5);
  ASSERT_EQ(s.client.suspend(), 0);
  s.start("");
  EXPECT_EQ(s.bios_mode(), kMode12h);
  EXPECT_EQ(s.client.leave_graphics(), 0);
  EXPECT_EQ(s.bios_mode(), kMode12h);
  EXPECT_EQ(leave_graphics_if_possible(s.state()), 0);
  EXPECT_EQ(enter_graphics_if_possible(s.state()), 1);
}

TEST(GraphicsMode, LeaveGraphicsAfterOptionGDoesNothing) {
  GraphicsSession s;
  s.start("G");
  EXPECT_EQ(s.client.leave_graphics(), 0);
  EXPECT_EQ(s.bios_mode(), kMode12h);
  EXPECT_TRUE(screen::graphics_active(s.state()));
}

class EnterAndLeaveByKind : public ::testing::TestWithParam<std::uint16_t> {};

// Kind 4, and any other non-zero kind but 5 a host stores, enters on demand and leaves again,
// redrawing the text screen at once.
TEST_P(EnterAndLeaveByKind, EntersOnDemandAndLeavesWithARedraw) {
  GraphicsSession s;
  s.start("");
  s.set_info_word(ScreenInfo::kGraphicsKind, GetParam());
  ASSERT_EQ(s.client.write_text(0, 0, "Hi", 0x1E00), 0);
  EXPECT_EQ(enter_graphics_if_possible(s.state()), 1);
  EXPECT_EQ(s.bios_mode(), kMode12h);
  EXPECT_TRUE(screen::graphics_active(s.state()));
  // Entering only marks the screen: the text appears in pixels at the next refresh.
  EXPECT_FALSE(s.state().screen.pending.rect_empty);
  EXPECT_TRUE(s.state().screen.force_full);
  ASSERT_EQ(s.client.flush(), 0);
  EXPECT_EQ(s.cell_pixels(0, 0, 19), testing::painted(testing::expected_glyph(16, 19, 'H'), 14, 1));

  EXPECT_EQ(leave_graphics_if_possible(s.state()), 1);
  EXPECT_EQ(s.bios_mode(), 3);
  EXPECT_FALSE(screen::graphics_active(s.state()));
  EXPECT_EQ(s.machine.text_cell(0, 0), 0x1E48);
  EXPECT_EQ(s.machine.text_cell(1, 0), 0x1E69);
  EXPECT_TRUE(s.state().screen.pending.rect_empty);
  EXPECT_EQ(s.machine.bios_cursor_position().row, 25) << "text cursor below the screen";
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnterAndLeaveByKind, ::testing::Values(4, 7));

TEST(GraphicsMode, EnterWhileActiveSetsNoModeAndInvalidatesNothing) {
  GraphicsSession s;
  s.start("G");
  ASSERT_EQ(s.client.flush(), 0);
  ASSERT_TRUE(s.state().screen.pending.rect_empty);
  s.machine.trace().clear();
  s.machine.trace().enable();
  EXPECT_EQ(enter_graphics_if_possible(s.state()), 1);
  EXPECT_TRUE(s.machine.trace().events().empty());
  EXPECT_TRUE(s.state().screen.pending.rect_empty);
}

TEST(GraphicsMode, ColourEgaHasNoGraphicsToEnterOrLeave) {
  GraphicsSession s(pc::MachineConfig::profile(pc::Adapter::kEgaColour));
  s.start("G");
  EXPECT_EQ(s.bios_mode(), 3);
  EXPECT_EQ(enter_graphics_if_possible(s.state()), 0);
  EXPECT_EQ(s.client.leave_graphics(), 0);
  EXPECT_EQ(s.bios_mode(), 3);
  EXPECT_EQ(leave_graphics_if_possible(s.state()), 1);
}

// A kind the host stores where no probe matched has no tables to draw with: the display stays
// in text, and a window asking for pixels is refused.
TEST(GraphicsMode, StoredKindWithoutTablesStaysInText) {
  for (std::uint16_t kind : {4, 5}) {
    GraphicsSession s(pc::MachineConfig::profile(pc::Adapter::kEgaColour));
    s.start("G");
    s.set_info_word(ScreenInfo::kGraphicsKind, kind);
    ASSERT_EQ(s.client.suspend(), 0);
    s.start("G");
    EXPECT_EQ(s.bios_mode(), 3) << kind;
    EXPECT_FALSE(screen::graphics_active(s.state())) << kind;
    EXPECT_EQ(enter_graphics_if_possible(s.state()), 0) << kind;
    EXPECT_EQ(s.state().graphics.old_tick_vector.segment, 0) << kind;
  }
}

// A repeated FN_INIT that finds graphics active keeps it: the mode to return to stays the text
// mode, the handler is installed once, and leaving (where allowed) or terminating gets the
// text screen back.
TEST(RepeatedInitInGraphics, WithOptionGKeepsGraphicsAndTheModeToReturnTo) {
  GraphicsSession s;
  const FarPtr firmware_tick = s.tick_vector();
  s.start("G");
  const FarPtr handler = s.tick_vector();
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(s.client.suspend(), 0);
    EXPECT_EQ(s.bios_mode(), kMode12h) << "suspend keeps graphics";
    EXPECT_EQ(s.tick_vector(), handler);
    s.start("");
    EXPECT_EQ(s.bios_mode(), kMode12h);
    EXPECT_TRUE(screen::graphics_active(s.state()));
    EXPECT_EQ(s.info_word(ScreenInfo::kRows), 25);
    EXPECT_EQ(s.tick_vector(), handler);
    EXPECT_EQ(s.state().graphics.old_tick_vector, firmware_tick);
    EXPECT_EQ(s.state().graphics.pre_graphics_mode & 0xFF, 3);
  }
  s.start("");  // while started, too
  EXPECT_EQ(s.state().graphics.pre_graphics_mode & 0xFF, 3);
  ASSERT_EQ(s.client.terminate(), 0);
  EXPECT_EQ(s.bios_mode(), 3);
  EXPECT_EQ(s.tick_vector(), firmware_tick);
}

TEST(RepeatedInitInGraphics, EnteredOnDemandStaysUntilLeft) {
  GraphicsSession s;
  const FarPtr firmware_tick = s.tick_vector();
  s.start("");
  ASSERT_EQ(enter_graphics_if_possible(s.state()), 1);
  ASSERT_EQ(s.client.suspend(), 0);
  s.start("");
  EXPECT_EQ(s.bios_mode(), kMode12h);
  EXPECT_TRUE(screen::graphics_active(s.state()));
  EXPECT_EQ(s.state().life.opt_g, 0);
  ASSERT_EQ(s.client.write_text(0, 1, "ok", 0x0700), 0);
  EXPECT_EQ(s.client.leave_graphics(), 0);
  EXPECT_EQ(s.bios_mode(), 3);
  EXPECT_EQ(s.tick_vector(), firmware_tick);
  EXPECT_EQ(s.machine.text_cell(0, 1), 0x076F);
}

// The driver's own interrupts (not the firmware's nested ones) as "vector:AX", in order.
std::vector<std::string> driver_interrupts(const pc::Trace& trace) {
  std::vector<std::string> calls;
  for (const auto& e : trace.events()) {
    if (e.kind != pc::TraceEvent::Kind::kInterrupt || e.depth != 0) continue;
    char text[16];
    std::snprintf(text, sizeof text, "%02X:%04X", e.vector, e.in.ax);
    calls.emplace_back(text);
  }
  return calls;
}

std::ptrdiff_t position(const std::vector<std::string>& calls, const std::string& call) {
  const auto it = std::find(calls.begin(), calls.end(), call);
  EXPECT_NE(it, calls.end()) << call;
  return it - calls.begin();
}

// Entering: the text cursor below the screen first, then the mode found, mode 12h, and the
// blink handler installed last.
TEST(GraphicsModeSteps, EnteringHidesTheTextCursorThenSetsTheModeThenHooks) {
  GraphicsSession s;
  s.start("");
  s.machine.trace().clear();
  s.machine.trace().enable();
  ASSERT_EQ(enter_graphics_if_possible(s.state()), 1);
  const std::vector<std::string> expected{"10:0200", "10:0F00", "10:0012", "21:351C", "21:251C"};
  EXPECT_EQ(driver_interrupts(s.machine.trace()), expected);
  EXPECT_EQ(s.machine.trace().events().front().in.dx, 25 << 8) << "row 25, column 0";
}

// Leaving: the handler goes first, then the mode and its font come back, blinking is set up
// for text, and only then does the text cursor go below the screen.
TEST(GraphicsModeSteps, LeavingUnhooksThenSetsModeAndFontThenHidesTheTextCursor) {
  GraphicsSession s(vga_with_rows(28));
  s.start("");
  ASSERT_EQ(enter_graphics_if_possible(s.state()), 1);
  s.machine.trace().clear();
  s.machine.trace().enable();
  ASSERT_EQ(leave_graphics_if_possible(s.state()), 1);
  const auto calls = driver_interrupts(s.machine.trace());
  const auto unhook = position(calls, "21:251C");
  const auto mode = position(calls, "10:0003");
  const auto font = position(calls, "10:1111");
  const auto blink = position(calls, "10:1003");
  const auto cursor = position(calls, "10:0200");
  EXPECT_LT(unhook, mode);
  EXPECT_LT(mode, font);
  EXPECT_LT(font, blink);
  EXPECT_LT(blink, cursor);
  EXPECT_EQ(s.machine.text_rows(), 28);
}

// The vector changes happen with interrupts disabled, so no tick finds a half-changed hook.
TEST(BlinkHook, ChangesTheTickVectorWithInterruptsDisabled) {
  GraphicsSession s;
  s.start("");
  const FarPtr dos = s.machine.vector(0x21);
  std::vector<bool> enabled_at_1c_calls;
  s.machine.set_vector(0x21,
                       s.machine.bind_firmware_interrupt(
                           "dos watcher", [&s, &enabled_at_1c_calls, dos](platform::Regs& regs) {
                             const std::uint16_t ax = regs.ax;
                             if (ax == 0x351C || ax == 0x251C)
                               enabled_at_1c_calls.push_back(s.machine.interrupts_enabled());
                             s.machine.chain_interrupt(dos, regs);
                           }));
  hook_blink_timer(s.state());
  EXPECT_TRUE(s.machine.interrupts_enabled());
  unhook_blink_timer(s.state());
  EXPECT_TRUE(s.machine.interrupts_enabled());
  EXPECT_EQ(enabled_at_1c_calls, (std::vector<bool>{false, false, false}));
}

TEST(BlinkHook, SecondHookKeepsTheFirstVectorAndUnhookWhenUnhookedDoesNothing) {
  GraphicsSession s;
  s.start("");
  driver::DriverState& state = s.state();
  const FarPtr firmware_tick = s.tick_vector();
  hook_blink_timer(state);
  const FarPtr handler = s.tick_vector();
  hook_blink_timer(state);
  EXPECT_EQ(state.graphics.old_tick_vector, firmware_tick);
  EXPECT_EQ(s.tick_vector(), handler);
  unhook_blink_timer(state);
  EXPECT_EQ(s.tick_vector(), firmware_tick);
  state.graphics.cursor.shown = 0xFFFF;
  unhook_blink_timer(state);
  EXPECT_EQ(state.graphics.cursor.shown, 0xFFFF);
  EXPECT_EQ(s.tick_vector(), firmware_tick);
}

// The handler found on interrupt 1Ch goes on running at every tick while graphics is active.
TEST(BlinkHook, ChainsToThePreviousTickHandler) {
  GraphicsSession s;
  int calls = 0;
  s.machine.set_vector(
      0x1C, s.machine.bind_firmware_interrupt("host tick", [&calls](platform::Regs&) { ++calls; }));
  s.start("G");
  ASSERT_EQ(s.client.set_cursor(0, 0), 0);
  calls = 0;
  s.machine.advance_ticks(3);
  EXPECT_EQ(calls, 3);
  EXPECT_NE(s.state().graphics.cursor.shown, 0) << "and the cursor blinks";
}

// Installing the handler starts with the cursor off, whatever the cursor state was before.
TEST(BlinkHook, CursorIsOffAfterTheHook) {
  GraphicsSession s;
  s.start("");
  driver::DriverState& state = s.state();
  state.graphics.cursor.blink_disabled = 0;
  state.graphics.cursor.shown = 0xFFFF;
  state.graphics.cursor.blink_countdown = 1;
  hook_blink_timer(state);
  EXPECT_EQ(state.graphics.cursor.blink_disabled, 1);
  EXPECT_EQ(state.graphics.cursor.shown, 0);
  s.machine.advance_ticks(5);
  EXPECT_EQ(state.graphics.cursor.shown, 0);
  unhook_blink_timer(state);
}

}  // namespace
}  // namespace pcscreen::graphics
