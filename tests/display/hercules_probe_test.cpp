// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "display/detection.hpp"
#include "display_fixture.hpp"
#include "pc/core/virtual_clock.hpp"
#include "pc/video/display_status.hpp"

namespace pcscreen::display {
namespace {

using pc::Adapter;
using pc::MachineConfig;
using pc::VirtualClock;
using testing::DisplayBench;

// Virtual time the probe may take beyond the tick it waits for: a few door operations.
constexpr std::uint64_t kSlackNs = 1'000'000;

struct ProbeRun {
  bool answer;
  std::uint32_t ticks_before;
  std::uint32_t ticks_after;
  std::uint64_t elapsed_ns;  // virtual time
};

ProbeRun probe(Adapter adapter, std::uint16_t power_on_ticks) {
  MachineConfig config = MachineConfig::profile(adapter);
  config.power_on_ticks = power_on_ticks;
  DisplayBench bench(config);
  ProbeRun run{};
  run.ticks_before = bench.machine.ticks();
  const std::uint64_t start = bench.machine.clock().now_ns();
  run.answer = hercules_probe(bench.state());
  run.elapsed_ns = bench.machine.clock().now_ns() - start;
  run.ticks_after = bench.machine.ticks();
  return run;
}

// A plain MDA never changes bit 7 of 3BAh: the probe gives up when the tick count reaches the
// deadline, five ticks on. Near the wrap the deadline is taken only once the count has wrapped.
TEST(HerculesProbe, OnAPlainMdaAnswersNoAtTheDeadline) {
  struct Case {
    std::uint16_t start;
    std::uint32_t end;  // the tick count when the probe answers
    unsigned ticks_waited;
  };
  const Case cases[] = {
      {0x0000, 0x00005, 5},  {0x1234, 0x01239, 5},
      {0xFFFA, 0x0FFFF, 5},   // FFFFh is still a 16-bit deadline
      {0xFFFB, 0x10005, 10},  // FFFBh + 5 overflows: wait for 0, then five more
      {0xFFFF, 0x10005, 6},
  };
  for (const Case& c : cases) {
    const ProbeRun run = probe(Adapter::kMda, c.start);
    EXPECT_FALSE(run.answer) << std::hex << c.start;
    EXPECT_EQ(run.ticks_before, c.start);
    EXPECT_EQ(run.ticks_after, c.end) << std::hex << c.start;
    // The first tick falls due part of a period after the probe starts.
    EXPECT_GT(run.elapsed_ns, (c.ticks_waited - 1) * VirtualClock::kTickNs) << std::hex << c.start;
    EXPECT_LE(run.elapsed_ns, c.ticks_waited * VirtualClock::kTickNs + kSlackNs)
        << std::hex << c.start;
  }
}

TEST(HerculesProbe, OnAHerculesCardAnswersYesWithinAFrame) {
  const ProbeRun run = probe(Adapter::kHercules, 0x0100);
  EXPECT_TRUE(run.answer);
  EXPECT_LE(run.elapsed_ns, pc::DisplayStatus::kHerculesFrameNs);
  EXPECT_EQ(run.ticks_after, 0x0100u);
}

// Even a card that would answer at once is first held until the count has wrapped.
TEST(HerculesProbe, NearTheWrapWaitsForItBeforeSampling) {
  const ProbeRun run = probe(Adapter::kHercules, 0xFFFD);
  EXPECT_TRUE(run.answer);
  EXPECT_EQ(run.ticks_after, 0x10000u);
  EXPECT_GT(run.elapsed_ns, 2 * VirtualClock::kTickNs);
}

}  // namespace
}  // namespace pcscreen::display
