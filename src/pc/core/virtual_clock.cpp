// SPDX-License-Identifier: MIT
#include "pc/core/virtual_clock.hpp"

namespace pcscreen::pc {

std::uint64_t VirtualClock::catch_up() {
  if (checkpoint_) {
    next_tick_ns_ = now_ns_ + checkpoint_interval_ns_;
    // A copy: the checkpoint may hand the ticks back, which replaces the function it runs.
    const std::function<void()> checkpoint = checkpoint_;
    checkpoint();
    return 0;
  }
  std::uint64_t due = 0;
  while (next_tick_ns_ <= now_ns_) {
    ++ticks_on_grid_;
    next_tick_ns_ = grid_start_ns_ + tick_offset_ns(ticks_on_grid_ + 1);
    ++due;
  }
  return due;
}

}  // namespace pcscreen::pc
