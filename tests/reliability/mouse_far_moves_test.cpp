// SPDX-License-Identifier: MIT
// The mouse asked to move far past the screen (a key script's or a terminal's coordinates)
// stops at the screen's edge; the scaling to virtual units does not overflow.
#include <gtest/gtest.h>

#include <climits>

#include "pc/core/machine.hpp"
#include "platform/regs.hpp"

namespace pcscreen::reliability {
namespace {

pc::MachineConfig with_mouse() {
  pc::MachineConfig config;
  config.mouse_buttons = 2;
  return config;
}

void start_mouse(pc::Machine& m, std::uint8_t mode) {
  platform::Regs set_mode{.ax = mode};
  m.interrupt(0x10, set_mode);
  platform::Regs reset{.ax = 0x0000};
  m.interrupt(0x33, reset);
}

struct FarMove {
  int x, y;
  std::uint16_t expected_x, expected_y;  // virtual units on an 80 x 25 text screen
};

class MouseFarMoves : public ::testing::TestWithParam<FarMove> {};

TEST_P(MouseFarMoves, CellsFarAwayStopAtTheEdge) {
  const FarMove& f = GetParam();
  pc::Machine m(with_mouse());
  start_mouse(m, 0x03);
  m.mouse().move_to_cell(f.x, f.y);
  EXPECT_EQ(m.mouse().x(), f.expected_x);
  EXPECT_EQ(m.mouse().y(), f.expected_y);
}

INSTANTIATE_TEST_SUITE_P(Places, MouseFarMoves,
                         ::testing::Values(FarMove{333333310, 5, 632, 40},
                                           FarMove{INT_MAX, INT_MAX, 632, 192},
                                           FarMove{INT_MIN, INT_MIN, 0, 0},
                                           FarMove{-5, 300000000, 0, 192}, FarMove{10, 5, 80, 40}));

TEST(MouseFarMoves, PixelsFarAwayStopAtTheEdgeInGraphics) {
  pc::Machine m(with_mouse());
  start_mouse(m, 0x12);
  m.mouse().move_to_pixel(INT_MAX, INT_MAX);
  EXPECT_EQ(m.mouse().x(), 639);
  EXPECT_EQ(m.mouse().y(), 479);
  m.mouse().move_to_pixel(INT_MIN, -1);
  EXPECT_EQ(m.mouse().x(), 0);
  EXPECT_EQ(m.mouse().y(), 0);
}

}  // namespace
}  // namespace pcscreen::reliability
