/*
 * Counts the ticks due up to now, one for each kTickNs.
 */
#include "pc/virtual_clock.hpp"

namespace pcscreen::pc {

std::uint64_t VirtualClock::catch_up() {
  std::uint64_t due = 0;
  // A tick due exactly now counts; stepping from the old deadline keeps the remainder, so no drift
  // builds up.
  while (next_tick_ns_ <= now_ns_) {
    next_tick_ns_ += kTickNs;
    ++due;
  }
  return due;
}

}  // namespace pcscreen::pc
