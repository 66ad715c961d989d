// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "pc/core/machine_core.hpp"
#include "pc/mouse/mouse_driver.hpp"
#include "pc/video/vga.hpp"

namespace pcscreen::pc::testing {

// A machine core with a VGA and the mouse driver; the BIOS data area is written by hand to
// stand for the video mode a video BIOS would have set.
class MouseFixture : public ::testing::Test {
 protected:
  // These are the linear addresses where the text screen begins in colour and monochrome modes.
  static constexpr std::uint32_t kColourText = 0xB8000;
  static constexpr std::uint32_t kMonoText = 0xB0000;

  // The mode is stored before the driver is built, so the driver finds an 80 x 25 colour text
  // screen from its first access.
  explicit MouseFixture(int buttons = 3) {
    set_text_mode(0x03, 80, 25);
    mouse = std::make_unique<MouseDriver>(core, &vga, buttons);
  }

  // Stores the mode number, the columns, a page offset of 0 and the last row number at their BIOS
  // addresses; 25 rows are stored as 24.
  void set_text_mode(std::uint8_t mode, std::uint16_t columns, std::uint8_t rows) {
    core.memory().write8(0x449, mode);
    core.memory().write16(0x44A, columns);
    core.memory().write16(0x44E, 0);
    core.memory().write8(0x484, static_cast<std::uint8_t>(rows - 1));
  }
  // Only the mode byte changes; columns, page offset and rows keep the values of the last
  // set_text_mode.
  void set_graphics_mode(std::uint8_t mode) { core.memory().write8(0x449, mode); }

  platform::Regs int33(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                       std::uint16_t dx = 0, std::uint16_t es = 0) {
    platform::Regs regs{.ax = ax, .bx = bx, .cx = cx, .dx = dx, .es = es};
    core.interrupt(0x33, regs);
    return regs;
  }

  // The index goes out first because the data port writes to whichever register was selected last.
  void gc(std::uint8_t index, std::uint8_t value) {
    core.ports().out(0x3CE, index);
    core.ports().out(0x3CF, value);
  }
  void seq(std::uint8_t index, std::uint8_t value) {
    core.ports().out(0x3C4, index);
    core.ports().out(0x3C5, value);
  }

  // The stride is fixed at 80 cells of two bytes, whatever column count was set: (12, 7) gives (7
  // * 80 + 12) * 2 = 1144.
  std::uint16_t cell(int col, int row, std::uint32_t base = kColourText) {
    return core.memory().read16(base + static_cast<std::uint32_t>((row * 80 + col) * 2));
  }
  void set_cell(int col, int row, std::uint16_t value, std::uint32_t base = kColourText) {
    core.memory().write16(base + static_cast<std::uint32_t>((row * 80 + col) * 2), value);
  }

  // The core is declared first because the VGA and the driver are built on it and must be
  // destroyed before it.
  MachineCore core;
  Vga vga{core, Vga::Model::kVga};
  std::unique_ptr<MouseDriver> mouse;
};

}  // namespace pcscreen::pc::testing
