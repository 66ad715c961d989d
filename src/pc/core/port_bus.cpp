// SPDX-License-Identifier: MIT
#include "pc/core/port_bus.hpp"

namespace pcscreen::pc {

// Routes each port access through a table of unowned device pointers, one per port, null where
// nothing answers.
PortBus::PortBus() = default;

void PortBus::attach(std::uint16_t first, std::uint16_t last, PortDevice& device) {
  // A 16-bit counter would wrap past FFFFh and never end the loop when last is FFFFh.
  for (std::uint32_t p = first; p <= last; ++p)
    devices_[p] = &device;
}

void PortBus::detach(std::uint16_t first, std::uint16_t last) {
  for (std::uint32_t p = first; p <= last; ++p)
    devices_[p] = nullptr;
}

std::uint8_t PortBus::in(std::uint16_t port) {
  PortDevice* device = devices_[port];
  return device != nullptr ? device->in(port) : 0xFF;
}

void PortBus::out(std::uint16_t port, std::uint8_t value) {
  if (PortDevice* device = devices_[port]) device->out(port, value);
}

}  // namespace pcscreen::pc
