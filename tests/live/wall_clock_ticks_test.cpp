// SPDX-License-Identifier: MIT
#include "live/wall_clock_ticks.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace pcscreen::live {
namespace {

using namespace std::chrono_literals;

const Clock::time_point kStart = Clock::time_point{} + 5s;

TEST(WallClockTicks, TickLengthIsTheTimersDivisorOfItsInputClock) {
  // 1193182 ticks last exactly 65536 seconds; one tick 54925401 ns and a fraction.
  EXPECT_EQ(WallClockTicks::offset(1'193'182), std::chrono::seconds(65'536));
  EXPECT_EQ(WallClockTicks::offset(1), std::chrono::nanoseconds(54'925'401));
  EXPECT_EQ(WallClockTicks::offset(182'065),
            std::chrono::nanoseconds(9'999'993'161'143));  // floor(n * 65536e9 / 1193182)
}

TEST(WallClockTicks, NoTickBeforeItsTimeAndEachOnlyOnce) {
  WallClockTicks ticks(kStart);
  EXPECT_FALSE(ticks.take_due(kStart));
  EXPECT_FALSE(ticks.take_due(kStart + WallClockTicks::offset(1) - 1ns));
  EXPECT_TRUE(ticks.take_due(kStart + WallClockTicks::offset(1)));
  EXPECT_FALSE(ticks.take_due(kStart + WallClockTicks::offset(1)));
  EXPECT_EQ(ticks.next_due(), kStart + WallClockTicks::offset(2));
  EXPECT_EQ(ticks.taken(), 1u);
}

TEST(WallClockTicks, ALongRunWithLateWakeUpsDoesNotDrift) {
  // Every look comes a little late (up to 3 ms), as a woken process does: the schedule stays
  // on the start's grid, so after a simulated day the count is what the time says.
  WallClockTicks ticks(kStart);
  const std::uint64_t day = 1'573'042;  // ticks in 86400 s, rounded down
  std::uint64_t lateness_ns = 0;
  for (std::uint64_t n = 1; n <= day; ++n) {
    lateness_ns = (lateness_ns * 7919 + 104'729) % 3'000'000;
    ASSERT_TRUE(
        ticks.take_due(kStart + WallClockTicks::offset(n) + std::chrono::nanoseconds(lateness_ns)));
  }
  EXPECT_EQ(ticks.taken(), day);
  EXPECT_EQ(ticks.next_due(), kStart + WallClockTicks::offset(day + 1));
  // The next tick is the first after the day's end, to the nanosecond.
  EXPECT_GT(ticks.next_due(), kStart + 86'400s);
  EXPECT_LE(ticks.next_due() - WallClockTicks::offset(1), kStart + 86'400s);
}

TEST(WallClockTicks, AfterAStallTheLateTickComesOnceThenTheClockRunsOn) {
  WallClockTicks ticks(kStart);
  const Clock::time_point woken = kStart + 10s;  // 182 ticks missed
  EXPECT_TRUE(ticks.take_due(woken));
  EXPECT_FALSE(ticks.take_due(woken));
  EXPECT_FALSE(ticks.take_due(woken + WallClockTicks::offset(1) - 1ns));
  EXPECT_EQ(ticks.next_due(), woken + WallClockTicks::offset(1));
  EXPECT_TRUE(ticks.take_due(woken + WallClockTicks::offset(1)));
  EXPECT_EQ(ticks.taken(), 2u);
}

TEST(WallClockTicks, AfterAStallTheCatchUpKeepsItsTicksAndDropsTheRest) {
  struct Case {
    unsigned catch_up;
    std::uint64_t missed;  // whole ticks fallen due during the stall
    std::uint64_t taken;   // what the first look after it takes, in calls in a row
  };
  for (const Case c : {Case{91, 18, 18}, Case{91, 91, 91}, Case{91, 92, 92}, Case{91, 182, 92},
                       Case{91, 100'000, 92}, Case{5, 3, 3}, Case{0, 182, 1}}) {
    SCOPED_TRACE(testing::Message() << "catch-up " << c.catch_up << ", missed " << c.missed);
    WallClockTicks ticks(kStart, c.catch_up);
    // Half a tick past the last missed one: late, but not yet the next.
    const Clock::time_point woken =
        kStart + WallClockTicks::offset(c.missed) + WallClockTicks::offset(1) / 2;
    std::uint64_t taken = 0;
    while (ticks.take_due(woken))
      ASSERT_LE(++taken, c.missed);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(ticks.taken(), c.taken);
    // The clock runs on from there: the next tick is due within one period, not before.
    EXPECT_GT(ticks.next_due(), woken);
    EXPECT_LE(ticks.next_due(), woken + WallClockTicks::offset(1));
    EXPECT_TRUE(ticks.take_due(ticks.next_due()));
    EXPECT_EQ(ticks.taken(), c.taken + 1);
  }
}

TEST(WallClockTicks, AStallWithinTheCatchUpKeepsTheScheduleOfTheStart) {
  // A hidden tab woken once a second: every look takes what fell due, and a day later the
  // count is still what the time says.
  WallClockTicks ticks(kStart, 91);
  for (int second = 1; second <= 86'400; ++second) {
    while (ticks.take_due(kStart + std::chrono::seconds(second))) {
    }
  }
  EXPECT_EQ(ticks.taken(), 1'573'042u);
  EXPECT_EQ(ticks.next_due(), kStart + WallClockTicks::offset(1'573'043));
}

TEST(WallClockTicks, OneTickLateIsNotAStall) {
  // Looking just before the second tick is due is late for the first one only: no new start.
  WallClockTicks ticks(kStart);
  EXPECT_TRUE(ticks.take_due(kStart + WallClockTicks::offset(2) - 1ns));
  EXPECT_EQ(ticks.next_due(), kStart + WallClockTicks::offset(2));
}

}  // namespace
}  // namespace pcscreen::live
