// SPDX-License-Identifier: MIT
#include "driver/startup.hpp"

namespace pcscreen::driver {

namespace {
// The option text lies in one segment; a string without a NUL ends where the segment wraps.
constexpr std::uint32_t kLongestOptionText = 0x10000;
}  // namespace

void count_options(DriverState& state, FarPtr options) {
  LifecycleState& life = state.life;
  life.opt_f = life.opt_p = life.opt_g = life.opt_m = 0;
  if (options.is_null()) return;
  for (std::uint32_t k = 0; k < kLongestOptionText; ++k) {
    const std::uint8_t c = state.pc.door.read8(options.plus(k));
    if (c == 0) return;
    switch (c) {
      case 'F':
      case 'f':
        ++life.opt_f;
        break;
      case 'P':
      case 'p':
        ++life.opt_p;
        break;
      case 'G':
      case 'g':
        ++life.opt_g;
        break;
      case 'M':
      case 'm':
        ++life.opt_m;
        break;
      default:
        break;
    }
  }
}

}  // namespace pcscreen::driver
