// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "pc/core/machine_core.hpp"
#include "pc/video/vga.hpp"

namespace pcscreen::pc::testing {

// A bare machine core with a VGA attached; registers are programmed through the ports and
// video memory is reached through the A000h window, as a program does.
class VgaFixture : public ::testing::Test {
 protected:
  explicit VgaFixture(Vga::Model model = Vga::Model::kVga) : vga(core, model) {}

  void gc(std::uint8_t index, std::uint8_t value) {
    core.ports().out(0x3CE, index);
    core.ports().out(0x3CF, value);
  }
  void seq(std::uint8_t index, std::uint8_t value) {
    core.ports().out(0x3C4, index);
    core.ports().out(0x3C5, value);
  }
  std::uint8_t gc_read(std::uint8_t index) {
    core.ports().out(0x3CE, index);
    return core.ports().in(0x3CF);
  }
  void poke(std::uint16_t offset, std::uint8_t value) {
    core.memory().write8(Vga::kWindowBase + offset, value);
  }
  std::uint8_t peek(std::uint16_t offset) { return core.memory().read8(Vga::kWindowBase + offset); }
  // Puts one byte into each plane at an offset without going through the registers.
  void fill(std::uint16_t offset, std::uint8_t p0, std::uint8_t p1, std::uint8_t p2,
            std::uint8_t p3) {
    vga.set_planes_at(offset, static_cast<std::uint32_t>(p0) |
                                  (static_cast<std::uint32_t>(p1) << 8) |
                                  (static_cast<std::uint32_t>(p2) << 16) |
                                  (static_cast<std::uint32_t>(p3) << 24));
  }
  void expect_planes(std::uint16_t offset, std::uint8_t p0, std::uint8_t p1, std::uint8_t p2,
                     std::uint8_t p3) {
    EXPECT_EQ(vga.plane_byte(0, offset), p0) << "plane 0 at " << offset;
    EXPECT_EQ(vga.plane_byte(1, offset), p1) << "plane 1 at " << offset;
    EXPECT_EQ(vga.plane_byte(2, offset), p2) << "plane 2 at " << offset;
    EXPECT_EQ(vga.plane_byte(3, offset), p3) << "plane 3 at " << offset;
  }
  // Reads status until the flip-flop is back at index, then writes one attribute register.
  void attribute(std::uint8_t index, std::uint8_t value) {
    core.ports().in(0x3DA);
    core.ports().out(0x3C0, index);
    core.ports().out(0x3C0, value);
  }

  MachineCore core;
  Vga vga;
};

}  // namespace pcscreen::pc::testing
