// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "pc/core/machine.hpp"
#include "pc_test_calls.hpp"

namespace pcscreen::pc {
namespace {

using platform::Regs;

struct StatusCase {
  Adapter adapter;
  std::uint16_t port;
};

class ColourStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(ColourStatus, Bit0AlternatesOnEveryRead) {
  Machine m(MachineConfig::profile(GetParam().adapter));
  std::uint8_t last = m.in(GetParam().port) & 1;
  for (int i = 0; i < 20; ++i) {
    const std::uint8_t now = m.in(GetParam().port) & 1;
    ASSERT_NE(now, last) << "read " << i;
    last = now;
  }
}

// A wait for the start of a retrace, as a snow-free writer does it, always gets through.
TEST_P(ColourStatus, ARetraceWaitEnds) {
  Machine m(MachineConfig::profile(GetParam().adapter));
  for (int cell = 0; cell < 100; ++cell) {
    int reads = 0;
    while ((m.in(GetParam().port) & 1) != 0)
      ASSERT_LT(++reads, 10);
    while ((m.in(GetParam().port) & 1) == 0)
      ASSERT_LT(++reads, 10);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, ColourStatus,
    testing::Values(StatusCase{Adapter::kCga, 0x3DA}, StatusCase{Adapter::kVgaColour, 0x3DA},
                    StatusCase{Adapter::kEgaColour, 0x3DA}, StatusCase{Adapter::kMcgaColour, 0x3DA},
                    StatusCase{Adapter::kVgaMono, 0x3BA}, StatusCase{Adapter::kMda, 0x3BA}));

// Bit 7 of 3BAh sampled for five timer ticks, the way a program tells a Hercules card from an
// MDA: true when it changed.
bool vertical_sync_seen(Machine& m) {
  const std::uint16_t deadline = static_cast<std::uint16_t>(m.read16({0x6C, 0x40}) + 5);
  const std::uint8_t first = m.in(0x3BA) & 0x80;
  while (m.read16({0x6C, 0x40}) < deadline) {
    if ((m.in(0x3BA) & 0x80) != first) return true;
  }
  return false;
}

TEST(MonoStatus, Bit7TogglesOnAHerculesCard) {
  Machine m(MachineConfig::profile(Adapter::kHercules));
  EXPECT_TRUE(vertical_sync_seen(m));
}

TEST(MonoStatus, Bit7NeverChangesOnAnMda) {
  Machine m(MachineConfig::profile(Adapter::kMda));
  const std::uint32_t before = m.ticks();
  EXPECT_FALSE(vertical_sync_seen(m));
  // The polling loop ended because the tick count moved on: memory reads cost virtual time.
  EXPECT_GE(m.ticks() - before, 5u);
}

TEST(Crtc, IndexAndDataPortsFollowTheMonoOrColourAddressing) {
  Machine m;  // VGA, mode 3: CRTC at 3D4h
  m.out(0x3D4, 0x0E);
  m.out(0x3D5, 0x01);
  m.out(0x3D4, 0x0F);
  m.out(0x3D5, 0x23);
  EXPECT_EQ(m.crtc().cursor_location(), 0x0123);
  m.out(0x3D4, 0x0F);
  EXPECT_EQ(m.in(0x3D5), 0x23);
  // Nothing answers at the monochrome address while the VGA is in colour addressing.
  m.out(0x3B4, 0x0F);
  m.out(0x3B5, 0x77);
  EXPECT_EQ(m.crtc().cursor_location(), 0x0123);
  EXPECT_EQ(m.in(0x3B5), 0xFF);
  test_calls::set_mode(m, 7);
  m.out(0x3B4, 0x0F);
  m.out(0x3B5, 0x45);
  EXPECT_EQ(m.crtc().reg(0x0F), 0x45);
}

TEST(Crtc, The6845LetsOnlyTheCursorAndLightPenRegistersBeRead) {
  Machine m(MachineConfig::profile(Adapter::kCga));
  m.out(0x3D4, 0x0A);
  EXPECT_EQ(m.in(0x3D5), 0x00);
  EXPECT_EQ(m.crtc().reg(0x0A), 0x06);
  m.out(0x3D4, 0x0E);
  m.out(0x3D5, 0x02);
  EXPECT_EQ(m.in(0x3D5), 0x02);
  // The 6845 decodes its two ports across 3D0h-3D7h.
  m.out(0x3D0, 0x0F);
  m.out(0x3D1, 0x10);
  EXPECT_EQ(m.crtc().cursor_location(), 0x0210);
}

TEST(Crtc, VgaRegisters0To7AreProtectedAfterAModeSet) {
  Machine m;
  const std::uint8_t total = m.crtc().reg(0x00);
  m.out(0x3D4, 0x00);
  m.out(0x3D5, 0x11);
  EXPECT_EQ(m.crtc().reg(0x00), total);
  m.out(0x3D4, 0x11);
  m.out(0x3D5, m.crtc().reg(0x11) & 0x7F);
  m.out(0x3D4, 0x00);
  m.out(0x3D5, 0x11);
  EXPECT_EQ(m.crtc().reg(0x00), 0x11);
}

TEST(ModeControl, IsWriteOnlyAndMirroredByTheBiosAtPowerOn) {
  Machine m(MachineConfig::profile(Adapter::kCga));
  EXPECT_EQ(m.bios_byte(0x65), 0x29);
  EXPECT_EQ(m.mode_control(), std::optional<std::uint8_t>(0x29));
  EXPECT_EQ(m.in(0x3D8), 0xFF);
  m.out(0x3D8, 0x09);  // blink enable (bit 5) off
  EXPECT_EQ(m.mode_control(), std::optional<std::uint8_t>(0x09));
  EXPECT_EQ(m.colour_select(), std::optional<std::uint8_t>(0x30));
  Machine vga;
  EXPECT_FALSE(vga.mode_control().has_value());
}

}  // namespace
}  // namespace pcscreen::pc
