// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc/core/machine_core.hpp"
#include "pc/core/machine_fault.hpp"
#include "pc/core/trace.hpp"
#include "platform/regs.hpp"

namespace pcscreen::pc {
namespace {

using platform::Regs;

std::string far_text(FarPtr p) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04x:%04x", p.segment, p.offset);
  return buf;
}

TEST(MachineCoreInterrupts, ASoftwareInterruptRunsTheRoutineItsVectorNames) {
  MachineCore core;
  const FarPtr routine = core.bind_firmware_interrupt(
      "test 60", [](Regs& r) { r.bx = static_cast<std::uint16_t>(r.ax + 1); });
  core.set_vector(0x60, routine);
  // The vector lives in memory at 0000:0180, offset word then segment word.
  EXPECT_EQ(core.memory().read16(0x180), routine.offset);
  EXPECT_EQ(core.memory().read16(0x182), routine.segment);

  Regs regs{.ax = 5};
  core.interrupt(0x60, regs);
  EXPECT_EQ(regs.bx, 6);
}

TEST(MachineCoreInterrupts, AVectorWrittenInMemoryIsTheOneFollowed) {
  MachineCore core;
  int calls = 0;
  const FarPtr routine = core.bind_firmware_interrupt("test 61", [&](Regs&) { ++calls; });
  core.memory().write32(0x61 * 4, routine.packed());
  Regs regs;
  core.interrupt(0x61, regs);
  EXPECT_EQ(calls, 1);
}

TEST(MachineCoreInterrupts, AnUnusedVectorReturnsAtOnce) {
  MachineCore core;
  Regs regs{.ax = 0x1234, .bx = 1, .flags = Regs::kCarry};
  const Regs before = regs;
  core.interrupt(0x7F, regs);
  EXPECT_EQ(regs, before);
}

// A handler installed over a vector saves the previous one and chains to it; the trace shows
// the interrupt entering the new handler and the chain, nested inside it, reaching the old.
TEST(MachineCoreInterrupts, AnInstalledHandlerChainsToThePreviousOne) {
  MachineCore core;
  const FarPtr previous = core.bind_firmware_interrupt("old 60", [](Regs& r) { r.cx = 0x1111; });
  core.set_vector(0x60, previous);

  const FarPtr saved = core.vector(0x60);
  const FarPtr handler = core.bind_interrupt_routine("new 60", [&](Regs& r) {
    r.dx = 0x2222;
    core.chain_interrupt(saved, r);
  });
  core.set_vector(0x60, handler);

  core.trace().enable();
  Regs regs;
  core.interrupt(0x60, regs);
  EXPECT_EQ(regs.cx, 0x1111);
  EXPECT_EQ(regs.dx, 0x2222);

  const std::vector<TraceEvent>& events = core.trace().events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, TraceEvent::Kind::kInterrupt);
  EXPECT_EQ(events[0].vector, 0x60);
  EXPECT_EQ(events[0].routine, handler);
  EXPECT_EQ(events[0].depth, 0);
  EXPECT_EQ(events[1].kind, TraceEvent::Kind::kChain);
  EXPECT_EQ(events[1].routine, previous);
  EXPECT_EQ(events[1].depth, 1);
  EXPECT_EQ(events[1].out.cx, 0x1111);
  const std::vector<std::string> lines = core.trace().lines();
  EXPECT_EQ(lines[0].rfind("int 60 ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("  chain " + far_text(previous) + " ", 0), 0u) << lines[1];
}

// The same through DOS, as a program installs a handler: 35h reads the old vector (ES:BX),
// 25h sets the new one (DS:DX).
TEST(MachineInterrupts, AHandlerInstalledThroughDosChainsToThePreviousOne) {
  Machine machine;
  const auto dos_set_vector = [&](std::uint8_t number, FarPtr routine) {
    Regs r{.ax = static_cast<std::uint16_t>(0x2500 | number),
           .dx = routine.offset,
           .ds = routine.segment};
    machine.interrupt(0x21, r);
  };
  const auto dos_get_vector = [&](std::uint8_t number) {
    Regs r{.ax = static_cast<std::uint16_t>(0x3500 | number)};
    machine.interrupt(0x21, r);
    return FarPtr{r.bx, r.es};
  };
  const FarPtr previous = machine.bind_firmware_interrupt("old 60", [](Regs& r) { r.cx = 0x1111; });
  dos_set_vector(0x60, previous);
  const FarPtr saved = dos_get_vector(0x60);
  EXPECT_EQ(saved, previous);
  const FarPtr handler = machine.bind_interrupt_routine("new 60", [&](Regs& r) {
    r.dx = 0x2222;
    machine.chain_interrupt(saved, r);
  });
  dos_set_vector(0x60, handler);
  EXPECT_EQ(machine.vector(0x60), handler);

  machine.trace().enable();
  Regs regs;
  machine.interrupt(0x60, regs);
  EXPECT_EQ(regs.cx, 0x1111);
  EXPECT_EQ(regs.dx, 0x2222);
  const std::vector<TraceEvent>& events = machine.trace().events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].routine, handler);
  EXPECT_EQ(events[1].kind, TraceEvent::Kind::kChain);
  EXPECT_EQ(events[1].routine, previous);
  EXPECT_EQ(events[1].depth, 1);
}

TEST(MachineCoreFaults, AFarCallToAnUnboundAddressThrowsAClearFault) {
  MachineCore core;
  try {
    core.far_call({0x1234, 0x5000}, {});
    FAIL() << "no fault";
  } catch (const MachineFault& fault) {
    EXPECT_EQ(std::string(fault.what()), "far call to 5000:1234, where no routine is bound");
  }
}

TEST(MachineCoreFaults, AFarCallToAnInterruptRoutineIsAFaultToo) {
  MachineCore core;
  const FarPtr routine = core.bind_interrupt_routine("irq", [](Regs&) {});
  EXPECT_THROW(core.far_call(routine, {}), MachineFault);
}

TEST(MachineCoreFaults, AnInterruptThroughAVectorToNowhereThrows) {
  MachineCore core;
  core.set_vector(0x61, {0x5678, 0x1234});
  Regs regs;
  try {
    core.interrupt(0x61, regs);
    FAIL() << "no fault";
  } catch (const MachineFault& fault) {
    EXPECT_NE(std::string(fault.what()).find("1234:5678"), std::string::npos) << fault.what();
  }
}

TEST(MachineCoreFarCalls, ABoundRoutineGetsItsWordsAndReturnsDxAx) {
  MachineCore core;
  std::vector<std::uint16_t> seen;
  const FarPtr routine = core.bind_far_routine("sum", [&](std::span<const std::uint16_t> args) {
    seen.assign(args.begin(), args.end());
    return std::uint32_t{0x00020001};
  });
  const std::vector<std::uint16_t> args{1, 2, 3};
  EXPECT_EQ(core.far_call(routine, args), 0x00020001u);
  EXPECT_EQ(seen, args);
  EXPECT_EQ(core.routine_name(routine), "sum");
}

class TimerTicks : public ::testing::Test {
 protected:
  TimerTicks() {
    core.set_vector(0x08, core.bind_firmware_interrupt("count ticks", [this](Regs&) { ++ticks; }));
  }
  MachineCore core;
  int ticks = 0;
};

TEST_F(TimerTicks, AreDeliveredAsTheyFallDue) {
  core.advance_ticks(3);
  EXPECT_EQ(ticks, 3);
}

TEST_F(TimerTicks, AreHeldWhileInterruptsAreDisabledAndDeliveredOnEnable) {
  core.disable_interrupts();
  core.advance_ticks(3);
  EXPECT_EQ(ticks, 0);
  core.enable_interrupts();
  // The interrupt controller holds one request per line, so the held ticks arrive as one.
  EXPECT_EQ(ticks, 1);
  core.advance_ticks(1);
  EXPECT_EQ(ticks, 2);
}

TEST_F(TimerTicks, DoorOperationsMoveVirtualTimeOneStepEach) {
  const std::uint64_t start = core.clock().now_ns();
  for (int i = 0; i < 10; ++i)
    core.in(0x60);
  EXPECT_EQ(core.clock().now_ns() - start, 10 * VirtualClock::kStepNs);
  // About 55 000 operations make one tick.
  const std::uint64_t per_tick = VirtualClock::kTickNs / VirtualClock::kStepNs;
  for (std::uint64_t i = 0; i < per_tick; ++i)
    core.in(0x60);
  EXPECT_EQ(ticks, 1);
}

// A direct view is a door operation like any other: it moves virtual time one step and the
// tick that falls due in that step is delivered in it, with or without a tick storm, whether
// it is asked for near a tick or far from one, and whether the door grants it or not.
struct ViewStepCase {
  const char* name;
  std::uint64_t steps_before_tick;  // how far the next tick is when the views start
  bool tick_storm;
  std::uint16_t offset;  // of the view asked for, in segment 1000h
};

class DirectViewSteps : public ::testing::TestWithParam<ViewStepCase> {};

TEST_P(DirectViewSteps, AreTimedAndInterruptedAsEveryOperation) {
  const ViewStepCase& c = GetParam();
  MachineCore views, reads;
  int view_ticks = 0, read_ticks = 0;
  views.set_vector(0x08, views.bind_firmware_interrupt("ticks", [&](Regs&) { ++view_ticks; }));
  reads.set_vector(0x08, reads.bind_firmware_interrupt("ticks", [&](Regs&) { ++read_ticks; }));
  for (MachineCore* core : {&views, &reads}) {
    core->advance_ns(core->clock().ns_to_next_tick() - c.steps_before_tick * VirtualClock::kStepNs);
    core->clock().set_tick_storm(c.tick_storm);
  }
  const FarPtr at{c.offset, 0x1000};
  for (int op = 0; op < 8; ++op) {
    const std::span<std::uint8_t> view = views.ram_span(at, 64);
    static_cast<void>(reads.read8(at));
    EXPECT_EQ(views.clock().now_ns(), reads.clock().now_ns()) << "operation " << op;
    EXPECT_EQ(view_ticks, read_ticks) << "operation " << op;
    if (c.offset + 64u <= 0x10000u) {
      ASSERT_EQ(view.size(), 64u);
      EXPECT_EQ(view.data(), views.memory().ram_span(at.linear(), 64).data());
    } else {
      EXPECT_TRUE(view.empty()) << "a view that leaves its segment is refused";
    }
  }
  EXPECT_GT(view_ticks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirectViewSteps,
    testing::Values(ViewStepCase{"TickOnTheFirstView", 1, false, 0x0100},
                    ViewStepCase{"TickOnTheSecondView", 2, false, 0x0100},
                    ViewStepCase{"TickOnTheFifthView", 5, false, 0x0100},
                    ViewStepCase{"TickOnARefusedView", 3, false, 0xFFF0},
                    ViewStepCase{"TickStormFarFromATick", 20000, true, 0x0100},
                    ViewStepCase{"TickStormOnRefusedViews", 20000, true, 0xFFF0}),
    [](const testing::TestParamInfo<ViewStepCase>& param_info) { return param_info.param.name; });

// The same operations on two fresh machines give the same trace, timer interrupts included.
TEST(MachineCoreTrace, IsDeterministic) {
  const auto run = [] {
    MachineCore core;
    core.set_vector(0x08, core.bind_firmware_interrupt(
                              "tick", [&core](Regs&) { core.ports().out(0x20, 0x20); }));
    core.trace().enable();
    for (int i = 0; i < 120000; ++i) {
      core.out(0x43, static_cast<std::uint8_t>(i));
      if (i % 1000 == 0) {
        Regs regs{.ax = static_cast<std::uint16_t>(i)};
        core.interrupt(0x10, regs);
      }
    }
    return core.trace().text();
  };
  const std::string first = run();
  const std::string second = run();
  EXPECT_EQ(first, second);
  std::size_t irqs = 0;
  for (std::size_t at = first.find("irq int 08"); at != std::string::npos;
       at = first.find("irq int 08", at + 1)) {
    ++irqs;
  }
  EXPECT_EQ(irqs, 2u);  // 120 000 operations of 1 us each span two timer ticks
}

// A tick is 54925401.15 ns: the fraction is carried, so 1193182 ticks take exactly 65536 s and a
// whole day of ticks lands where the timer chip would put it.
TEST(VirtualClockGrid, TicksFallDueOnTheExactGrid) {
  VirtualClock clock;
  EXPECT_EQ(VirtualClock::kTickNs, 54'925'401u);
  EXPECT_EQ(clock.advance_ns(65'536ull * 1'000'000'000ull - 1), 1'193'181u);
  EXPECT_EQ(clock.advance_ns(1), 1u);
  // 0x1800B0 ticks, a day of the BIOS tick count, one nanosecond short and then on the dot.
  VirtualClock day;
  const std::uint64_t day_ns = VirtualClock::tick_offset_ns(0x1800B0);
  EXPECT_EQ(day_ns, 86'399'853'031'641u);  // floor(0x1800B0 * 65536e9 / 1193182)
  EXPECT_EQ(day.advance_ns(day_ns - 1), 0x1800AFu);
  EXPECT_EQ(day.advance_ns(1), 1u);
}

}  // namespace
}  // namespace pcscreen::pc
