// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pc/core/port_bus.hpp"
#include "pc/core/virtual_clock.hpp"

namespace pcscreen::pc {

// The status register of the MDA, Hercules card and CGA (3BAh or 3DAh), read-only.
//
// Bit 0 (horizontal retrace or display enable) alternates on every read, so that a loop waiting
// for a retrace edge always moves on. On the CGA bit 3 reports vertical retrace; on the Hercules
// card bit 7 reports vertical sync, by virtual time (a 50 Hz frame), which is how a program tells
// it from a plain MDA, whose bit 7 never changes.
class DisplayStatus : public PortDevice {
  friend class MachineSnapshot;  // saves and restores the state below
 public:
  enum class Kind { kMda, kHercules, kCga };

  static constexpr std::uint64_t kHerculesFrameNs = 20'000'000;  // 50 Hz
  static constexpr std::uint64_t kHerculesSyncNs = 1'500'000;
  static constexpr std::uint64_t kCgaFrameNs = 16'666'667;  // 60 Hz
  static constexpr std::uint64_t kCgaRetraceNs = 1'250'000;

  DisplayStatus(PortBus& ports, const VirtualClock& clock, Kind kind);

  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  std::uint16_t port() const { return kind_ == Kind::kCga ? 0x3DA : 0x3BA; }

 private:
  const VirtualClock& clock_;
  Kind kind_;
  bool retrace_ = false;
};

}  // namespace pcscreen::pc
