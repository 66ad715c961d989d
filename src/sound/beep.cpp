// SPDX-License-Identifier: MIT
#include "sound/beep.hpp"

#include "platform/timer_ports.hpp"

namespace pcscreen::sound {

namespace {

// No timer is read: the wait is a count of steps. Each step is one read of the system control
// port rather than a bare decrement, so that it lasts an I/O bus cycle, and the tone keeps its
// length on a processor of any speed.
void busy_wait(platform::TimerPorts& timer, std::uint16_t steps) {
  for (std::uint16_t count = steps; count != 0; --count)
    timer.bus_delay();
}

}  // namespace

void beep(driver::DriverState& state) {
  platform::TimerPorts timer(state.pc.door);
  timer.set_counter2_square_wave(kBeepDivisor);
  const std::uint8_t before = timer.system_control();
  timer.set_system_control(static_cast<std::uint8_t>(before | platform::TimerPorts::kCounter2Gate |
                                                     platform::TimerPorts::kSpeakerData));
  busy_wait(timer, kToneSteps);
  // Writing back the byte as it was read silences the speaker and keeps every other bit.
  timer.set_system_control(before);
  busy_wait(timer, kPauseSteps);
}

}  // namespace pcscreen::sound
