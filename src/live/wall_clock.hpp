// SPDX-License-Identifier: MIT
#pragma once

#include "live/front_end.hpp"

namespace pcscreen::live {

// The time of day as the run loop reads it. Live runs use the steady clock; tests step their
// own, so that hours of ticks take no time.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual Clock::time_point now() = 0;
};

class SteadyWallClock final : public WallClock {
 public:
  Clock::time_point now() override { return Clock::now(); }
};

}  // namespace pcscreen::live
