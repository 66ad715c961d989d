// SPDX-License-Identifier: MIT
#include "pc/core/timer_bios.hpp"

namespace pcscreen::pc {

// Counts timer ticks in BIOS memory and passes each one on to the user hook. Call install first:
// it records the addresses that hooked compares with the live vectors.
void TimerBios::install(std::uint16_t power_on_ticks) {
  bios_.set_dword(BiosDataArea::kTicks, power_on_ticks);
  bios_.set_byte(BiosDataArea::kMidnight, 0);
  core_.set_vector(
      kVector, core_.bind_firmware_interrupt("timer BIOS", [this](platform::Regs&) { tick(); }));
  core_.set_vector(kUserTickVector,
                   core_.bind_firmware_interrupt("user timer tick", [](platform::Regs&) {}));
  own_tick_routine_ = core_.vector(kVector).packed();
  own_user_hook_ = core_.vector(kUserTickVector).packed();
}

bool TimerBios::hooked() {
  return core_.vector(kVector).packed() != own_tick_routine_ ||
         core_.vector(kUserTickVector).packed() != own_user_hook_;
}

void TimerBios::tick() {
  std::uint32_t ticks = bios_.dword(BiosDataArea::kTicks) + 1;
  // From 1800AFh the next tick reaches 1800B0h and is stored as 0.
  if (ticks >= kTicksPerDay) {
    ticks = 0;
    bios_.set_byte(BiosDataArea::kMidnight, 1);
  }
  // Stored before the hook runs, so the hook reads the new count.
  bios_.set_dword(BiosDataArea::kTicks, ticks);
  platform::Regs regs;
  core_.firmware_interrupt(kUserTickVector, regs);
}

}  // namespace pcscreen::pc
