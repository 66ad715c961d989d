// SPDX-License-Identifier: MIT
#include <cstdint>
#include <string>
#include <vector>

#include "pc/mouse_driver_test_fixture.hpp"

// Interrupt 33h, function by function: what each answers and what it changes (position,
// ranges, visibility), and in which video modes the cursor is drawn at all.
namespace pcscreen::pc {
namespace {

using platform::Regs;
using testing::MouseFixture;

// Runs INT 33h calls from two tables. In the first, MouseFunctions makes one call per row with the
// right button held, then compares the registers, position, visibility counter and finally the
// reachable area, a Box. In the second, MouseModes fills video memory with known patterns in each
// graphics mode, shows and hides the cursor, and checks which memory changed. Positions are in the
// driver's own units, which are 8 per cell in text mode.
struct Box {
  int left, top, right, bottom;  // reachable positions, as 0004h and 0003h find them
  friend bool operator==(const Box&, const Box&) = default;
};

// The expected registers repeat the input wherever the function should not answer. The remaining
// fields describe the driver after the call, even for functions that leave it alone, where they
// equal the state after a reset. The text also supplies the test name.
struct MouseCall {
  const char* what;
  Regs in;
  Regs out;  // AX, BX, CX, DX afterwards
  MousePosition position;
  Box reach;
  int visibility;
};

// After the reset of an 80 x 25 text screen: the centre, the whole screen, hidden.
constexpr MousePosition kCentre{320, 96};
// Positions snap to the start of a cell, so the furthest ones are 79 * 8 = 632 and 24 * 8 = 192,
// not 639 and 199.
constexpr Box kWholeScreen{0, 0, 632, 192};

class MouseFunctions : public MouseFixture, public ::testing::WithParamInterface<MouseCall> {
 protected:
  // Finds the limits from outside by asking for the most negative position (8000h is -32768) and
  // the most positive one (32767) and reading back where the driver stops. The earlier position is
  // then restored. The result contains snapping: a range starting at 100 is reported as 96.
  Box reach() {
    const MousePosition kept = mouse->position();
    int33(0x0004, 0, 0x8000, 0x8000);
    const Regs low = int33(0x0003);
    int33(0x0004, 0, 0x7FFF, 0x7FFF);
    const Regs high = int33(0x0003);
    int33(0x0004, 0, kept.x, kept.y);
    return {low.cx, low.dx, high.cx, high.dx};
  }
};

TEST_P(MouseFunctions, AnswerAndChangeOnlyWhatTheFunctionIsFor) {
  const MouseCall& c = GetParam();
  // Pressing the button first gives the state and press-count functions something to report: bit 1
  // in the button mask, one press, and the position 320, 96.
  mouse->press(MouseButton::kRight);  // one press at the centre, still held
  // The interrupt writes its answers into the registers it is given, so it gets a copy and the
  // table row stays intact.
  Regs regs = c.in;
  core.interrupt(0x33, regs);
  EXPECT_EQ(regs.ax, c.out.ax);
  EXPECT_EQ(regs.bx, c.out.bx);
  EXPECT_EQ(regs.cx, c.out.cx);
  EXPECT_EQ(regs.dx, c.out.dx);
  EXPECT_EQ(mouse->position(), c.position);
  EXPECT_EQ(mouse->visibility_counter(), c.visibility);
  // Comes last because finding the limits moves the cursor with further calls, which must not
  // disturb the values checked above.
  EXPECT_EQ(reach(), c.reach);
}

// Builds register sets for the input and the expected column alike; registers not named here are
// zero.
Regs in(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, std::uint16_t dx) {
  return Regs{.ax = ax, .bx = bx, .cx = cx, .dx = dx};
}

// Coordinates are signed: FFF0h is -16 and stops at 0, while 900 stops at 192. The ranges are
// passed high end first and the driver sorts them: 200, 100 reaches from 96 to 200 and pulls the
// centre's 320 down to 200; 60, 40 reaches from 40 to 56 and pulls 96 down to 56. Button 3 does
// not exist, so CX and DX survive, though AX still reports the held button.
INSTANTIATE_TEST_SUITE_P(
    Functions, MouseFunctions,
    ::testing::Values(
        MouseCall{"reset", in(0x0000, 9, 9, 9), in(0xFFFF, 3, 9, 9), kCentre, kWholeScreen, -1},
        MouseCall{"show", in(0x0001, 9, 9, 9), in(0x0001, 9, 9, 9), kCentre, kWholeScreen, 0},
        MouseCall{"hide", in(0x0002, 9, 9, 9), in(0x0002, 9, 9, 9), kCentre, kWholeScreen, -2},
        MouseCall{"state", in(0x0003, 9, 9, 9), in(0x0003, 2, 320, 96), kCentre, kWholeScreen, -1},
        MouseCall{
            "move", in(0x0004, 9, 100, 50), in(0x0004, 9, 100, 50), {96, 48}, kWholeScreen, -1},
        MouseCall{"move past the screen",
                  in(0x0004, 9, 0xFFF0, 900),
                  in(0x0004, 9, 0xFFF0, 900),
                  {0, 192},
                  kWholeScreen,
                  -1},
        MouseCall{"presses of the right button", in(0x0005, 1, 0x40, 0x40), in(0x0002, 1, 320, 96),
                  kCentre, kWholeScreen, -1},
        MouseCall{"presses of the left button", in(0x0005, 0, 0x40, 0x40), in(0x0002, 0, 0, 0),
                  kCentre, kWholeScreen, -1},
        MouseCall{"releases of the right button", in(0x0006, 1, 0x40, 0x40), in(0x0002, 0, 0, 0),
                  kCentre, kWholeScreen, -1},
        MouseCall{"releases of no button", in(0x0006, 3, 0x40, 0x40), in(0x0002, 0, 0x40, 0x40),
                  kCentre, kWholeScreen, -1},
        MouseCall{"horizontal range",
                  in(0x0007, 9, 200, 100),
                  in(0x0007, 9, 200, 100),
                  {200, 96},
                  {96, 0, 200, 192},
                  -1},
        MouseCall{"vertical range",
                  in(0x0008, 9, 60, 40),
                  in(0x0008, 9, 60, 40),
                  {320, 56},
                  {0, 40, 632, 56},
                  -1},
        MouseCall{"text cursor", in(0x000A, 0, 0x00FF, 0x7700), in(0x000A, 0, 0x00FF, 0x7700),
                  kCentre, kWholeScreen, -1},
        MouseCall{"motion counters are not offered", in(0x000B, 9, 9, 9), in(0x000B, 9, 9, 9),
                  kCentre, kWholeScreen, -1},
        MouseCall{"event handlers are not offered", in(0x000C, 9, 9, 9), in(0x000C, 9, 9, 9),
                  kCentre, kWholeScreen, -1},
        MouseCall{"software reset", in(0x0021, 9, 9, 9), in(0xFFFF, 3, 9, 9), kCentre, kWholeScreen,
                  -1}),
    [](const ::testing::TestParamInfo<MouseCall>& p) {
      // Spaces become underscores because GoogleTest allows only letters, digits and underscores
      // in test names. Other punctuation in a row's text would not be converted.
      std::string name;
      for (const char c : std::string(p.param.what))
        name.push_back(c == ' ' ? '_' : c);
      return name;
    });

// --- the modes the cursor is drawn in ---

struct MouseMode {
  std::uint8_t mode;
  MousePosition centre;  // after a reset
  // False also for modes 0Fh and 11h: there the cursor counts as visible but nothing is drawn.
  bool planar;           // drawn into the planes
};

class MouseModes : public MouseFixture, public ::testing::WithParamInterface<MouseMode> {};

TEST_P(MouseModes, OnlyThePlanarModesGetACursorDrawn) {
  const MouseMode& c = GetParam();
  // The mode must be set before the reset below, which derives the centre from it.
  set_graphics_mode(c.mode);
  // Offset 2 gets 02040608h, a different byte in each plane, so a write to a single plane or a
  // shifted copy is noticed.
  for (std::uint32_t offset = 0; offset < 0x10000; ++offset)
    vga.set_planes_at(static_cast<std::uint16_t>(offset), 0x01020304u * (offset & 0xFF));
  // Multiplying by 7 and keeping the low byte gives 256 different values in each run of 256
  // addresses, so stray writes to this 32 KiB window stand out.
  for (std::uint32_t a = 0xB8000; a < 0xC0000; ++a)
    core.memory().write8(a, static_cast<std::uint8_t>(a * 7));
  EXPECT_EQ(int33(0x0000).ax, 0xFFFF);
  EXPECT_EQ(mouse->position(), c.centre);
  int33(0x0001);
  // Visibility follows the show and hide counter in each mode, whereas cursor_drawn tells whether
  // something is on the screen. They differ in the modes that are not planar.
  EXPECT_TRUE(mouse->visible());
  EXPECT_EQ(mouse->cursor_drawn(), c.planar);

  // The count only tells whether the planes were touched; the shape of the cursor plays no part in
  // this test.
  int changed_planes = 0;
  for (std::uint32_t offset = 0; offset < 0x10000; ++offset) {
    if (vga.planes_at(static_cast<std::uint16_t>(offset)) != 0x01020304u * (offset & 0xFF)) {
      ++changed_planes;
    }
  }
  int changed_memory = 0;
  for (std::uint32_t a = 0xB8000; a < 0xC0000; ++a) {
    if (core.memory().read8(a) != static_cast<std::uint8_t>(a * 7)) ++changed_memory;
  }
  EXPECT_EQ(changed_memory, 0) << "no graphics mode draws into B800h";
  if (c.planar) {
    EXPECT_GT(changed_planes, 0);
  } else {
    EXPECT_EQ(changed_planes, 0);
  }
  int33(0x0002);
  // The assertion ends the test at the first wrong offset, which avoids thousands of failure
  // messages when a restore goes wrong.
  for (std::uint32_t offset = 0; offset < 0x10000; ++offset) {
    ASSERT_EQ(vga.planes_at(static_cast<std::uint16_t>(offset)), 0x01020304u * (offset & 0xFF))
        << "hidden: nothing left at " << offset;
  }
}

// The vertical centre is half the line count: 100 of 200, 175 of 350, 240 of 480. The horizontal
// one is 320 throughout because the 320-pixel modes also use 640 units across.
INSTANTIATE_TEST_SUITE_P(
    GraphicsModes, MouseModes,
    ::testing::Values(MouseMode{0x04, {320, 100}, false}, MouseMode{0x05, {320, 100}, false},
                      MouseMode{0x06, {320, 100}, false}, MouseMode{0x0D, {320, 100}, true},
                      MouseMode{0x0E, {320, 100}, true}, MouseMode{0x0F, {320, 175}, false},
                      MouseMode{0x10, {320, 175}, true}, MouseMode{0x11, {320, 240}, false},
                      MouseMode{0x12, {320, 240}, true}, MouseMode{0x13, {320, 100}, false}),
    [](const ::testing::TestParamInfo<MouseMode>& p) {
      // The mode number comes out in decimal, so mode 12h is named mode18.
      return "mode" + std::to_string(p.param.mode);
    });

}  // namespace
}  // namespace pcscreen::pc
