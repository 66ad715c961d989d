// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pc/core/bios_data_area.hpp"
#include "pc/core/machine_core.hpp"

namespace pcscreen::pc {

// The BIOS routine behind the timer interrupt (IRQ 0, vector 08h). On every tick of channel 0
// of the timer (about 18.2 a second) it counts the ticks since midnight in the double word at
// 40h:6Ch, rolls over to 0 after a day (1800B0h ticks) setting the midnight flag at 40h:70h,
// and then issues interrupt 1Ch, the user's timer hook, through its vector.
class TimerBios {
 public:
  static constexpr std::uint32_t kTicksPerDay = 0x1800B0;
  static constexpr std::uint8_t kVector = 0x08;
  static constexpr std::uint8_t kUserTickVector = 0x1C;

  explicit TimerBios(MachineCore& core) : core_(core), bios_(core.memory()) {}

  // Installs the routine on vector 08h and a user hook that returns at once on 1Ch, and sets
  // the tick count found at power-on.
  void install(std::uint16_t power_on_ticks);
  void tick();
  // Whether a program put its own routine on 08h or 1Ch: a tick may then do more than count.
  bool hooked();

 private:
  MachineCore& core_;
  BiosDataArea bios_;
  std::uint32_t own_tick_routine_ = 0;  // packed far pointers as installed
  std::uint32_t own_user_hook_ = 0;
};

}  // namespace pcscreen::pc
