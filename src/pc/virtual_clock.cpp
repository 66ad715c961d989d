#include "pc/virtual_clock.hpp"

namespace pcscreen::pc {

std::uint64_t VirtualClock::advance_ns(std::uint64_t ns) {
  now_ns_ += ns;
  std::uint64_t due = 0;
  while (next_tick_ns_ <= now_ns_) {
    next_tick_ns_ += kTickNs;
    ++due;
  }
  return due;
}

}  // namespace pcscreen::pc
