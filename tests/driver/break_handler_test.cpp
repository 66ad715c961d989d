// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "pc/core/machine_fault.hpp"
#include "screen/text_session.hpp"

namespace pcscreen::driver::testing {
namespace {

using screen::testing::TextSession;

// Ctrl-Break reaches interrupt 1Bh from the keyboard BIOS, Ctrl-C interrupt 23h from DOS; both
// are raised here by firmware through the vector table, as the hardware would.
class BreakHandler : public ::testing::TestWithParam<std::uint8_t> {
 protected:
  void raise() {
    platform::Regs regs{.ax = 0x1234, .bx = 0x5678, .cx = 0x9ABC, .dx = 0xDEF0};
    const platform::Regs before = regs;
    s.machine.firmware_interrupt(GetParam(), regs);
    EXPECT_EQ(regs, before);  // every register as it was
  }
  TextSession s;
};

TEST_P(BreakHandler, SetsTheHostsBreakWordThroughItsVectorWhileStarted) {
  s.start();
  EXPECT_EQ(s.machine.routine_name(s.machine.vector(GetParam())), "break handler");
  raise();
  EXPECT_EQ(s.host.break_flag(), 1);
}

TEST_P(BreakHandler, IsNotReachedAfterSuspend) {
  s.start();
  s.client.suspend();
  if (GetParam() == 0x23) {
    // DOS's own Ctrl-C handler is back, and it ends the program.
    EXPECT_THROW(raise(), pc::MachineFault);
  } else {
    raise();
  }
  EXPECT_EQ(s.host.break_flag(), 0);
}

TEST_P(BreakHandler, IsBoundOnceAndHookedAgainOnResume) {
  s.start();
  const FarPtr handler = s.machine.vector(GetParam());
  s.client.suspend();
  ASSERT_NE(s.machine.vector(GetParam()), handler);
  s.client.init("");
  EXPECT_EQ(s.machine.vector(GetParam()), handler);
  raise();
  EXPECT_EQ(s.host.break_flag(), 1);
}

TEST_P(BreakHandler, NeverClearsTheWordItself) {
  s.start();
  raise();
  raise();
  EXPECT_EQ(s.host.break_flag(), 1);
  s.host.set_break_flag(0);
  raise();
  EXPECT_EQ(s.host.break_flag(), 1);
}

TEST_P(BreakHandler, FollowsNoNullBreakWordPointer) {
  s.start();
  // The host's table names no break word: nothing is written, least of all at 0000:0000.
  s.machine.memory().write32(s.host.services().linear() + 0x10, 0);
  const std::uint32_t vector0 = s.machine.memory().read32(0);
  raise();
  EXPECT_EQ(s.machine.memory().read32(0), vector0);
  EXPECT_EQ(s.host.break_flag(), 0);
}

TEST_P(BreakHandler, UsesTheTableOfTheLatestInit) {
  s.start();
  // The host moves its table and break word, and tells the driver at a repeated FN_INIT.
  const FarPtr table = s.host.program_alloc(0x40);
  const FarPtr word = s.host.program_alloc(2);
  for (std::uint16_t i = 0; i < 0x40; ++i)
    s.machine.memory().write8(table.plus(i).linear(),
                              s.machine.memory().read8(s.host.services().plus(i).linear()));
  s.machine.memory().write32(table.plus(0x10).linear(), word.packed());
  s.machine.memory().write16(word.linear(), 0);
  ASSERT_EQ(s.client.init("", table), 0);
  raise();
  EXPECT_EQ(s.machine.memory().read16(word.linear()), 1);
  EXPECT_EQ(s.host.break_flag(), 0);
}

INSTANTIATE_TEST_SUITE_P(Vectors, BreakHandler, ::testing::Values(0x1B, 0x23),
                         [](const auto& test) {
                           return test.param == 0x1B ? "ctrl_break" : "ctrl_c";
                         });

}  // namespace
}  // namespace pcscreen::driver::testing
