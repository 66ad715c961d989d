// SPDX-License-Identifier: MIT
#include "live/wall_clock_ticks.hpp"

#include <chrono>

namespace pcscreen::live {

namespace {

// One tick lasts 65536 / 1193182 s: kWholeNs and kRemainder / kInputHz nanoseconds.
constexpr std::uint64_t kInputHz = 1'193'182;
constexpr std::uint64_t kTickNumerator = 65'536ull * 1'000'000'000ull;
constexpr std::uint64_t kWholeNs = kTickNumerator / kInputHz;
constexpr std::uint64_t kRemainder = kTickNumerator % kInputHz;

}  // namespace

Clock::duration WallClockTicks::offset(std::uint64_t n) {
  // Exact in whole integers: n * kRemainder stays far below 2^64 for thousands of years.
  const std::uint64_t ns = n * kWholeNs + n * kRemainder / kInputHz;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(ns));
}

bool WallClockTicks::take_due(Clock::time_point now) {
  if (now < next_due()) return false;
  ++taken_;
  if (now >= start_ + offset(index_ + 2 + catch_up_)) {
    // Later than the catch-up allows: this tick and the catch-up's stand for all that were
    // missed, and the schedule restarts so that exactly `catch_up_` ticks are still due now.
    start_ = now - offset(catch_up_);
    index_ = 0;
  } else {
    ++index_;
  }
  return true;
}

}  // namespace pcscreen::live
