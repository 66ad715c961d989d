// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/door.hpp"

namespace pcscreen::platform {

// Display adapter registers reached directly by port.
class DisplayPorts {
 public:
  static constexpr std::uint16_t kMonoStatus = 0x3BA;    // bit 7: vertical sync on a Hercules
  static constexpr std::uint16_t kColourStatus = 0x3DA;  // bit 0: display enable / retrace
  static constexpr std::uint16_t kSequencer = 0x3C4;
  static constexpr std::uint16_t kGraphicsController = 0x3CE;

  explicit DisplayPorts(Door& door) : door_(door) {}

  std::uint8_t mono_status() { return door_.in(kMonoStatus); }
  // On an EGA or VGA this read also sets the attribute controller's flip-flop back to "index".
  std::uint8_t colour_status() { return door_.in(kColourStatus); }
  // The mode control port lies four above the CRTC index port: 0x3D4 gives 0x3D8, 0x3B4 gives
  // 0x3B8.
  void write_mode_control(std::uint16_t crtc_base, std::uint8_t value) {
    door_.out(static_cast<std::uint16_t>(crtc_base + 4), value);
  }
  void write_graphics_controller(std::uint8_t index, std::uint8_t value) {
    // The index goes first because it selects the register behind the data port, and it stays
    // selected afterwards.
    door_.out(kGraphicsController, index);
    door_.out(kGraphicsController + 1, value);
  }
  void write_sequencer(std::uint8_t index, std::uint8_t value) {
    // Both writes belong together: another index written in between would send the value to a
    // different register.
    door_.out(kSequencer, index);
    door_.out(kSequencer + 1, value);
  }

 private:
  Door& door_;
};

}  // namespace pcscreen::platform
