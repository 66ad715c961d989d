// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <deque>

#include "pc/core/port_bus.hpp"

namespace pcscreen::pc {

class MachineCore;

// The keyboard controller's processor side: the output buffer at port 60h and the status at
// port 64h (bit 0: a byte is waiting). The keyboard queues its scan codes here; each one is
// latched into the output buffer in turn and raises IRQ 1 (vector 09h). Reading port 60h
// empties the buffer, and the next queued byte follows at once, its interrupt delivered as
// soon as the current one has been serviced.
class KeyboardController : public PortDevice {
  friend class MachineSnapshot;  // saves and restores the state below
 public:
  static constexpr std::uint16_t kData = 0x60;
  static constexpr std::uint16_t kStatus = 0x64;
  static constexpr std::uint8_t kOutputFull = 0x01;
  static constexpr std::uint8_t kVector = 0x09;

  explicit KeyboardController(MachineCore& core);

  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  // A byte from the keyboard.
  void send(std::uint8_t scan_code);
  bool output_full() const { return full_; }
  std::size_t queued() const { return queue_.size(); }

 private:
  void latch_next();

  MachineCore& core_;
  std::deque<std::uint8_t> queue_;
  std::uint8_t output_ = 0;
  bool full_ = false;
};

}  // namespace pcscreen::pc
