// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include "pc/core/adapter_traits.hpp"
#include "pc/core/address_space.hpp"
#include "pc/video/crtc.hpp"
#include "pc/video/vga.hpp"

namespace pcscreen::pc {
class Machine;
}

namespace pcscreen::frontend {

// The parts of a PC that make the picture on its monitor: the adapter's registers and video
// memory, and the BIOS data the firmware keeps about the text font. Read, never changed.
struct DisplayHardware {
  pc::AdapterTraits traits;
  const pc::AddressSpace& memory;
  const pc::Crtc& crtc;
  const pc::Vga* vga = nullptr;  // EGA, MCGA and VGA
  // The mode control and colour select registers of the MDA, Hercules card, CGA and MCGA.
  std::optional<std::uint8_t> mode_control;
  std::optional<std::uint8_t> colour_select;
};

// The display hardware of an emulated PC.
DisplayHardware display_hardware_of(const pc::Machine& machine);

}  // namespace pcscreen::frontend
