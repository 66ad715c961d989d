// SPDX-License-Identifier: MIT
#include "frontend/render/frames/display_hardware.hpp"

#include "pc/core/machine.hpp"

namespace pcscreen::frontend {

// Bundles what the frame readers need from a machine. Memory, CRTC and VGA are referred to, so the
// machine must outlive the result, while the mode registers are copies.
DisplayHardware display_hardware_of(const pc::Machine& machine) {
  return DisplayHardware{
      pc::traits_of(machine.adapter()), machine.memory(),       machine.crtc(), machine.vga(),
      machine.mode_control(),           machine.colour_select()};
}

}  // namespace pcscreen::frontend
