// SPDX-License-Identifier: MIT
#include <cstdint>

#include "pc/mouse_driver_test_fixture.hpp"

namespace pcscreen::pc {
namespace {

using testing::MouseFixture;

// Exercises the mouse driver from both sides: press, release and the move functions act as the
// hardware, int33 acts as the program, and the tests compare what the program is told with what
// was injected. Most run on the fixture's 80 x 25 text screen, where a cell is 8 units wide and
// high; graphics tests select their mode first. NoMouseTest covers a machine without a mouse, and
// two tests build their own MachineCore and MouseDriver to choose the number of buttons.
class MouseDriverTest : public MouseFixture {};

// Passing 0 to the fixture leaves the driver without a mouse, so present() is false and the reset
// answers 0.
class NoMouseTest : public MouseFixture {
 protected:
  NoMouseTest() : MouseFixture(0) {}
};

TEST_F(NoMouseTest, ResetAnswersZeroAndTheOtherFunctionsDoNothing) {
  EXPECT_EQ(int33(0x0000).ax, 0x0000);
  // Cell (40, 12) is the screen's centre, where a cursor would appear after a successful reset.
  // The word holds character 41h with attribute 1Eh.
  set_cell(40, 12, 0x1E41);
  int33(0x0001);
  EXPECT_EQ(cell(40, 12), 0x1E41) << "no cursor is drawn";
  // Three different marker values show that the state function writes none of its result
  // registers.
  const platform::Regs state = int33(0x0003, 0x1111, 0x2222, 0x3333);
  EXPECT_EQ(state.bx, 0x1111);
  EXPECT_EQ(state.cx, 0x2222);
  EXPECT_EQ(state.dx, 0x3333);
  mouse->press(MouseButton::kLeft);
  EXPECT_EQ(mouse->buttons(), 0);
  EXPECT_FALSE(mouse->present());
}

TEST_F(MouseDriverTest, InterruptVectorLeadsToTheDriver) {
  EXPECT_EQ(core.routine_name(core.vector(0x33)), "mouse driver");
}

TEST_F(MouseDriverTest, ResetAnswersPresenceAndButtonCount) {
  for (int buttons : {2, 3}) {
    // Each button count gets its own machine, and the driver has to exist before the interrupt is
    // issued because it is what answers INT 33h there.
    MachineCore machine;
    MouseDriver driver(machine, nullptr, buttons);
    platform::Regs regs{.ax = 0};
    machine.interrupt(0x33, regs);
    EXPECT_EQ(regs.ax, 0xFFFF);
    EXPECT_EQ(regs.bx, buttons);
    EXPECT_FALSE(driver.visible());
    EXPECT_EQ(driver.visibility_counter(), -1);
  }
}

TEST_F(MouseDriverTest, ShowAndHideFollowTheVisibilityCounter) {
  // The reset sets the counter to -1 and two hides lower it to -3. Two shows only bring it back to
  // -1, still hidden; the third reaches 0 and the cursor appears. Since a further show leaves it
  // at 0, a single hide is enough to remove the cursor.
  int33(0x0000);
  int33(0x0002);
  int33(0x0002);
  EXPECT_EQ(mouse->visibility_counter(), -3);
  int33(0x0001);
  int33(0x0001);
  EXPECT_FALSE(mouse->visible());
  int33(0x0001);
  EXPECT_TRUE(mouse->visible());
  EXPECT_TRUE(mouse->cursor_drawn());
  int33(0x0001);
  EXPECT_EQ(mouse->visibility_counter(), 0) << "show never raises the counter above 0";
  int33(0x0002);
  EXPECT_FALSE(mouse->visible());
  EXPECT_FALSE(mouse->cursor_drawn());
}

TEST_F(MouseDriverTest, ResetHidesTheCursorAndRestoresTheCell) {
  // Position 80, 40 is cell (10, 5) at 8 units per cell, the cell whose content is set next.
  int33(0x0004, 0, 80, 40);
  set_cell(10, 5, 0x1E41);
  int33(0x0001);
  // Proves that the cursor really changed the cell; without this the restore check below would
  // pass even if nothing had been drawn.
  ASSERT_NE(cell(10, 5), 0x1E41);
  int33(0x0000);
  EXPECT_EQ(cell(10, 5), 0x1E41);
  EXPECT_FALSE(mouse->visible());
}

TEST_F(MouseDriverTest, ResetCentresThePosition) {
  // Moves away from the centre first, so the reset has a position to correct.
  int33(0x0004, 0, 8, 8);
  int33(0x0000);
  platform::Regs state = int33(0x0003);
  EXPECT_EQ(state.cx, 320);
  EXPECT_EQ(state.dx, 96) << "the middle row's cell, 12 x 8";
  // The second reset must use the new mode: half of 480 lines is 240, and pixel positions are not
  // snapped to cells.
  set_graphics_mode(0x12);
  int33(0x0000);
  state = int33(0x0003);
  EXPECT_EQ(state.cx, 320);
  EXPECT_EQ(state.dx, 240);
}

TEST_F(MouseDriverTest, ButtonStateReportsEachButtonBit) {
  struct Step {
    bool press;
    MouseButton button;
    std::uint16_t expected;
  };
  // The steps build on each other and their order matters. Left is bit 0, right bit 1 and middle
  // bit 2, so all three give 7 and releasing the left one leaves 6.
  const Step steps[] = {
      {true, MouseButton::kLeft, 0x01},    {true, MouseButton::kRight, 0x03},
      {true, MouseButton::kMiddle, 0x07},  {false, MouseButton::kLeft, 0x06},
      {false, MouseButton::kMiddle, 0x02}, {false, MouseButton::kRight, 0x00},
  };
  for (const Step& s : steps) {
    if (s.press) {
      mouse->press(s.button);
    } else {
      mouse->release(s.button);
    }
    EXPECT_EQ(int33(0x0003).bx, s.expected);
  }
}

TEST_F(MouseDriverTest, TwoButtonMouseHasNoMiddleButton) {
  MachineCore machine;
  MouseDriver driver(machine, nullptr, 2);
  // The middle press must be ignored: had it counted, the mask would be 6 instead of 2.
  driver.press(MouseButton::kMiddle);
  driver.press(MouseButton::kRight);
  platform::Regs regs{.ax = 3};
  machine.interrupt(0x33, regs);
  EXPECT_EQ(regs.bx, 0x02);
}

TEST_F(MouseDriverTest, TextModePositionsSnapToCellsAndStayOnTheScreen) {
  struct Case {
    std::uint16_t x, y;
    std::uint16_t expected_x, expected_y;
  };
  // Inputs are signed 16-bit values: FFFBh is -5 and 8000h is -32768, and both stop at 0. Within
  // the screen, 83 and 47 round down to the cell start at 80 and 40.
  const Case cases[] = {
      {80, 40, 80, 40},     {83, 47, 80, 40},  {1000, 1000, 632, 192},
      {639, 199, 632, 192}, {0xFFFB, 0, 0, 0}, {7, 0x8000, 0, 0},
  };
  for (const Case& c : cases) {
    int33(0x0004, 0, c.x, c.y);
    const platform::Regs state = int33(0x0003);
    EXPECT_EQ(state.cx, c.expected_x) << c.x << "," << c.y;
    EXPECT_EQ(state.dx, c.expected_y) << c.x << "," << c.y;
  }
}

TEST_F(MouseDriverTest, TextScreenSizeComesFromTheBiosData) {
  // The new size applies without a driver reset in between: 50 rows end at 49 * 8 = 392, and 40
  // columns end at 39 * 8 = 312.
  set_text_mode(0x03, 80, 50);
  int33(0x0004, 0, 1000, 1000);
  platform::Regs state = int33(0x0003);
  EXPECT_EQ(state.cx, 632);
  EXPECT_EQ(state.dx, 392);
  set_text_mode(0x01, 40, 25);
  int33(0x0004, 0, 1000, 1000);
  state = int33(0x0003);
  EXPECT_EQ(state.cx, 312);
  EXPECT_EQ(state.dx, 192);
}

TEST_F(MouseDriverTest, InjectedCellMovesReportEightUnitsPerCell) {
  mouse->move_to_cell(10, 5);
  const platform::Regs state = int33(0x0003);
  EXPECT_EQ(state.cx, 80);
  EXPECT_EQ(state.dx, 40);
}

TEST_F(MouseDriverTest, GraphicsModePositionsArePixels) {
  set_graphics_mode(0x12);
  struct Case {
    int x, y;
    std::uint16_t expected_x, expected_y;
  };
  // 333 and 471 come back unchanged, which shows that graphics positions do not snap to multiples
  // of 8. Values outside stop at the last pixel or at 0.
  const Case cases[] = {{333, 471, 333, 471}, {700, 500, 639, 479}, {-3, 5, 0, 5}};
  for (const Case& c : cases) {
    mouse->move_to_pixel(c.x, c.y);
    const platform::Regs state = int33(0x0003);
    EXPECT_EQ(state.cx, c.expected_x) << c.x << "," << c.y;
    EXPECT_EQ(state.dx, c.expected_y) << c.x << "," << c.y;
  }
}

TEST_F(MouseDriverTest, NarrowGraphicsModesDoubleTheHorizontalUnits) {
  set_graphics_mode(0x0D);
  // Mode 0Dh is 320 pixels wide but reports 640 units, so pixel 100 becomes 200 while lines stay
  // as they are. Pixel 400 is limited to 639, the last unit, not to 638, the doubled last pixel.
  mouse->move_to_pixel(100, 50);
  platform::Regs state = int33(0x0003);
  EXPECT_EQ(state.cx, 200);
  EXPECT_EQ(state.dx, 50);
  mouse->move_to_pixel(400, 300);
  state = int33(0x0003);
  EXPECT_EQ(state.cx, 639);
  EXPECT_EQ(state.dx, 199);
}

TEST_F(MouseDriverTest, PressAndReleaseCountsAndPositions) {
  // Press and release positions are remembered separately. Both happen at cell (3, 4), or 24, 32,
  // but the second press at cell (6, 7) replaces the press position with 48, 56. The release
  // report further down still gives 24, 32.
  mouse->move_to_cell(3, 4);
  mouse->press(MouseButton::kRight);
  mouse->release(MouseButton::kRight);
  mouse->move_to_cell(6, 7);
  mouse->press(MouseButton::kRight);
  platform::Regs r = int33(0x0005, 1);
  EXPECT_EQ(r.ax, 0x02) << "the buttons down now";
  EXPECT_EQ(r.bx, 2);
  EXPECT_EQ(r.cx, 48);
  EXPECT_EQ(r.dx, 56);
  EXPECT_EQ(int33(0x0005, 1).bx, 0) << "the count starts again after each report";
  r = int33(0x0006, 1);
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 24);
  EXPECT_EQ(r.dx, 32);
  EXPECT_EQ(int33(0x0005, 0).bx, 0) << "the left button was never pressed";
}

TEST_F(MouseDriverTest, RangesLimitThePosition) {
  int33(0x0007, 0, 200, 100);  // given high first: the driver orders them
  int33(0x0008, 0, 16, 40);
  // The position is limited to the range first and snapped afterwards: 0 is raised to 100 and then
  // falls to 96, slightly below the range's low end.
  int33(0x0004, 0, 0, 0);
  platform::Regs state = int33(0x0003);
  EXPECT_EQ(state.cx, 96) << "100 snapped to its cell";
  EXPECT_EQ(state.dx, 16);
  // The last cell, 632, 192, lies beyond both ranges and is held at their upper ends, so injected
  // moves obey the ranges just as function 0004h does.
  mouse->move_to_cell(79, 24);
  state = int33(0x0003);
  EXPECT_EQ(state.cx, 200);
  EXPECT_EQ(state.dx, 40);
  int33(0x0000);
  mouse->move_to_cell(79, 24);
  EXPECT_EQ(int33(0x0003).cx, 632) << "reset gives back the whole screen";
}

TEST_F(MouseDriverTest, UnknownFunctionsLeaveTheRegistersAlone) {
  const platform::Regs regs = int33(0x0055, 1, 2, 3);
  EXPECT_EQ(regs.ax, 0x0055);
  EXPECT_EQ(regs.bx, 1);
  EXPECT_EQ(regs.cx, 2);
  EXPECT_EQ(regs.dx, 3);
}

}  // namespace
}  // namespace pcscreen::pc
