// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc_test_calls.hpp"

namespace pcscreen::pc {
namespace {

using platform::Regs;
using test_calls::dos;

TEST(TimerBios, EachTickCountsAtTheBiosDataArea) {
  MachineConfig c;
  c.power_on_ticks = 100;
  Machine m(c);
  EXPECT_EQ(m.ticks(), 100u);
  m.advance_ticks(7);
  EXPECT_EQ(m.ticks(), 107u);
}

TEST(TimerBios, TheLowWordWrapsIntoTheHighWord) {
  MachineConfig c;
  c.power_on_ticks = 0xFFFE;
  Machine m(c);
  m.advance_ticks(1);
  EXPECT_EQ(m.bios_word(0x6C), 0xFFFF);
  EXPECT_EQ(m.bios_word(0x6E), 0);
  m.advance_ticks(1);
  EXPECT_EQ(m.bios_word(0x6C), 0x0000);
  EXPECT_EQ(m.bios_word(0x6E), 1);
  m.advance_ticks(2);
  EXPECT_EQ(m.bios_word(0x6C), 0x0002);
}

TEST(TimerBios, TheDayRollsOverAtMidnight) {
  Machine m;
  m.memory().write32(0x46C, 0x1800AF);
  m.advance_ticks(1);
  EXPECT_EQ(m.ticks(), 0u);
  EXPECT_EQ(m.bios_byte(0x70), 1);
}

TEST(TimerBios, DoorOperationsAloneMoveTimeOn) {
  Machine m;
  // One tick is 54925 us and every door operation costs 1 us: a loop that polls the tick count
  // sees it change.
  const std::uint16_t start = m.read16({0x6C, 0x40});
  int reads = 0;
  while (m.read16({0x6C, 0x40}) == start)
    ASSERT_LT(++reads, 60000);
  EXPECT_GT(reads, 50000);
}

TEST(TimerBios, NoTickIsDeliveredWhileInterruptsAreDisabled) {
  Machine m;
  m.disable_interrupts();
  m.advance_ticks(3);
  EXPECT_EQ(m.ticks(), 0u);
  m.enable_interrupts();
  EXPECT_EQ(m.ticks(), 1u);  // the one held request, as a PIC holds it
}

// A program's tick routine installed through DOS, invoked by the timer BIOS through vector 1Ch,
// chaining to the routine it found there.
TEST(TimerBios, AnInstalledTickRoutineRunsAndChains) {
  Machine m;
  int earlier = 0;
  int ours = 0;
  const FarPtr earlier_routine = m.bind_interrupt_routine("earlier", [&](Regs&) { ++earlier; });
  dos(m, Regs{.ax = 0x251C, .dx = earlier_routine.offset, .ds = earlier_routine.segment});
  const Regs found = dos(m, Regs{.ax = 0x351C});
  const FarPtr saved{found.bx, found.es};
  EXPECT_EQ(saved, earlier_routine);
  const FarPtr our_routine = m.bind_interrupt_routine("ours", [&](Regs& r) {
    ++ours;
    m.chain_interrupt(saved, r);
  });
  dos(m, Regs{.ax = 0x251C, .dx = our_routine.offset, .ds = our_routine.segment});
  EXPECT_EQ(m.vector(0x1C), our_routine);
  m.advance_ticks(4);
  EXPECT_EQ(ours, 4);
  EXPECT_EQ(earlier, 4);
}

TEST(TimerBios, DosGetsAndSetsEveryVector) {
  Machine m;
  for (int v = 0; v < 256; ++v) {
    if (v == 0x21) continue;  // DOS's own: set through DOS, it would leave DOS unreachable
    const FarPtr p{static_cast<std::uint16_t>(v * 3), static_cast<std::uint16_t>(0x1000 + v)};
    const FarPtr before = m.vector(static_cast<std::uint8_t>(v));
    dos(m, Regs{.ax = static_cast<std::uint16_t>(0x2500 | v), .dx = p.offset, .ds = p.segment});
    const Regs r = dos(m, Regs{.ax = static_cast<std::uint16_t>(0x3500 | v)});
    ASSERT_EQ((FarPtr{r.bx, r.es}), p) << "vector " << v;
    m.set_vector(static_cast<std::uint8_t>(v), before);
  }
}

TEST(TimerBios, ATickStormDeliversATickAtEveryOperation) {
  MachineConfig c;
  c.tick_storm = true;
  Machine m(c);
  EXPECT_EQ(m.ticks(), 0u);  // power-on itself is not stormed
  for (int i = 0; i < 10; ++i)
    m.read8({0, 0});
  EXPECT_EQ(m.ticks(), 10u);
  m.disable_interrupts();  // itself an operation, still with interrupts enabled
  const std::uint32_t masked = m.ticks();
  for (int i = 0; i < 10; ++i)
    m.read8({0, 0});
  EXPECT_EQ(m.ticks(), masked);
}

}  // namespace
}  // namespace pcscreen::pc
