// SPDX-License-Identifier: MIT
// A script's mouse moves in each unit reach the mouse driver where they say: a character cell
// of the mode, a pixel of it, or the driver's own virtual coordinates.
#include <gtest/gtest.h>

#include "live/input_event.hpp"
#include "pc/core/machine.hpp"
#include "pc/mouse/mouse_driver.hpp"

namespace pcscreen::live {
namespace {

TEST(MouseMoves, ReachTheMouseDriverInTheirUnit) {
  const struct {
    MouseMove move;
    int x, y;  // virtual, in the 80 x 25 text mode: 8 per cell, kept on a cell's corner
  } cases[] = {
      {{10, 5, MouseUnit::kCell}, 80, 40},         {{0, 0, MouseUnit::kCell}, 0, 0},
      {{79, 24, MouseUnit::kCell}, 632, 192},      {{104, 48, MouseUnit::kVirtual}, 104, 48},
      {{637, 197, MouseUnit::kVirtual}, 632, 192}, {{8, 8, MouseUnit::kVirtual}, 8, 8},
  };
  for (const auto& c : cases) {
    pc::MachineConfig config;
    config.mouse_buttons = 2;
    pc::Machine machine(config);
    ASSERT_TRUE(inject(machine, c.move));
    EXPECT_EQ(machine.mouse().x(), c.x) << c.move.x << "," << c.move.y;
    EXPECT_EQ(machine.mouse().y(), c.y) << c.move.x << "," << c.move.y;
  }
}

}  // namespace
}  // namespace pcscreen::live
