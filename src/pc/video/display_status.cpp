// SPDX-License-Identifier: MIT
#include "pc/video/display_status.hpp"

namespace pcscreen::pc {

DisplayStatus::DisplayStatus(PortBus& ports, const VirtualClock& clock, Kind kind)
    : clock_(clock), kind_(kind) {
  ports.attach(port(), port(), *this);
}

std::uint8_t DisplayStatus::in(std::uint16_t) {
  retrace_ = !retrace_;
  std::uint8_t value = 0xF0;  // undriven bits float high
  if (retrace_) value |= 0x01;
  const std::uint64_t now = clock_.now_ns();
  switch (kind_) {
    case Kind::kMda:
      value |= 0x08;  // video on
      break;
    case Kind::kHercules:
      value = static_cast<std::uint8_t>(value & 0x0F);  // bits 4-6 are the card's id, 000
      value |= 0x08;
      // Bit 7 is low during vertical sync.
      if (now % kHerculesFrameNs >= kHerculesSyncNs) value |= 0x80;
      break;
    case Kind::kCga:
      if (now % kCgaFrameNs < kCgaRetraceNs) value |= 0x08;
      break;
  }
  return value;
}

void DisplayStatus::out(std::uint16_t, std::uint8_t) {}

}  // namespace pcscreen::pc
