// SPDX-License-Identifier: MIT
#include "display/detection.hpp"

namespace pcscreen::display {

namespace {
constexpr std::uint16_t kProbeTicks = 5;  // about 275 ms, many vertical retraces of any card
constexpr std::uint8_t kVerticalSync = 0x80;
}  // namespace

// A plain MDA never changes bit 7 of its status port; a Hercules card toggles it with every
// vertical sync.
bool hercules_probe(driver::DriverState& state) {
  platform::BiosData& bios = state.pc.bios_data;
  platform::DisplayPorts& ports = state.pc.ports;

  // A deadline past FFFFh would wrap below the tick count and end the probe at once, so a
  // tick count this close to wrapping waits for the wrap first.
  std::uint32_t deadline = bios.ticks() + kProbeTicks;
  while (deadline > 0xFFFF)
    deadline = bios.ticks() + kProbeTicks;

  const std::uint8_t first = ports.mono_status() & kVerticalSync;
  for (;;) {
    if ((ports.mono_status() & kVerticalSync) != first) return true;
    if (bios.ticks() >= deadline) return false;
  }
}

}  // namespace pcscreen::display
