// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

namespace pcscreen::pc {

// A device answering a range of I/O ports.
class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual std::uint8_t in(std::uint16_t port) = 0;
  virtual void out(std::uint16_t port, std::uint8_t value) = 0;
};

// The I/O port space. An unanswered read floats to FFh and an unanswered write is lost, as on
// an ISA bus with nothing decoding the address.
class PortBus {
 public:
  PortBus();
  // Later attachments override earlier ones on the ports they share.
  void attach(std::uint16_t first, std::uint16_t last, PortDevice& device);
  void detach(std::uint16_t first, std::uint16_t last);
  std::uint8_t in(std::uint16_t port);
  void out(std::uint16_t port, std::uint8_t value);
  bool answered(std::uint16_t port) const { return devices_[port] != nullptr; }
  // The device answering a port, or null.
  PortDevice* device(std::uint16_t port) const { return devices_[port]; }

 private:
  std::array<PortDevice*, 0x10000> devices_{};
};

}  // namespace pcscreen::pc
