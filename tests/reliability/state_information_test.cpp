// SPDX-License-Identifier: MIT
// The video BIOS's state information (INT 10h AH=1Bh): byte 2Dh bit 0 says what bit 0 of the
// video flags at 40:89h says, that the VGA is active.
#include <gtest/gtest.h>

#include "pc/core/machine.hpp"
#include "platform/regs.hpp"

namespace pcscreen::reliability {
namespace {

using platform::Regs;

constexpr FarPtr kBuffer{0x0000, 0x3000};
constexpr std::uint16_t kVideoFlags = 0x89;

std::uint8_t state_byte_2d(pc::Machine& m) {
  Regs regs{.ax = 0x1B00, .bx = 0, .di = kBuffer.offset, .es = kBuffer.segment};
  m.interrupt(0x10, regs);
  EXPECT_EQ(regs.al(), 0x1B);
  return m.memory().read8(kBuffer.plus(0x2D).linear());
}

class StateInformation : public ::testing::TestWithParam<pc::Adapter> {};

TEST_P(StateInformation, Byte2DBit0FollowsTheVideoFlags) {
  pc::Machine m(pc::MachineConfig::profile(GetParam()));
  const std::uint8_t flags = m.bios_byte(kVideoFlags);
  EXPECT_EQ(state_byte_2d(m) & 0x01, flags & 0x01);
  // Whatever the flag says, the record says the same, and the other bits stay as they were.
  const std::uint8_t other_bits = state_byte_2d(m) & 0xFE;
  for (const std::uint8_t bit : {0x00, 0x01}) {
    m.memory().write8(0x400 + kVideoFlags, static_cast<std::uint8_t>((flags & 0xFE) | bit));
    const std::uint8_t b = state_byte_2d(m);
    EXPECT_EQ(b & 0x01, bit);
    EXPECT_EQ(b & 0xFE, other_bits);
  }
}

INSTANTIATE_TEST_SUITE_P(Ps2Class, StateInformation,
                         ::testing::Values(pc::Adapter::kVgaColour, pc::Adapter::kVgaMono,
                                           pc::Adapter::kMcgaColour));

TEST(StateInformation, TheVgaReportsItselfActive) {
  for (const pc::Adapter a : {pc::Adapter::kVgaColour, pc::Adapter::kVgaMono}) {
    pc::Machine m(pc::MachineConfig::profile(a));
    EXPECT_EQ(m.bios_byte(kVideoFlags) & 0x01, 0x01);
    EXPECT_EQ(state_byte_2d(m) & 0x01, 0x01);
  }
}

}  // namespace
}  // namespace pcscreen::reliability
