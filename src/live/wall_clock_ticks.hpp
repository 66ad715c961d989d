// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "live/front_end.hpp"

namespace pcscreen::live {

// When the timer's ticks fall due in real time: 1193182 / 65536 a second (about 18.2065 Hz).
//
// Tick n falls due at start + n periods, computed from the start each time, so that rounding
// never adds up over a long run. A tick is taken at most once per call. After a stall (the
// process stopped, a slow terminal, a hidden browser tab) up to `catch_up` of the missed ticks
// stay due, so that calls in a row take them at once; the rest are dropped and the schedule
// starts again from that moment. With no catch-up the late tick comes once for all of them.
class WallClockTicks {
 public:
  explicit WallClockTicks(Clock::time_point start, unsigned catch_up = 0)
      : start_(start), catch_up_(catch_up) {}

  // The moment the next tick falls due.
  Clock::time_point next_due() const { return due(1); }
  // The moment the nth tick from now falls due (the first is next_due()).
  Clock::time_point due(std::uint64_t n) const { return start_ + offset(index_ + n); }
  // True when a tick is due at `now`; the tick then counts as delivered.
  bool take_due(Clock::time_point now);
  // Ticks taken so far.
  std::uint64_t taken() const { return taken_; }

  // The time from the start to tick n, rounded down to the clock's resolution.
  static Clock::duration offset(std::uint64_t n);

 private:
  Clock::time_point start_;
  unsigned catch_up_;
  std::uint64_t index_ = 0;  // ticks since start_
  std::uint64_t taken_ = 0;
};

}  // namespace pcscreen::live
