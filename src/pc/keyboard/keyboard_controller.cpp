// SPDX-License-Identifier: MIT
#include "pc/keyboard/keyboard_controller.hpp"

#include "pc/core/machine_core.hpp"

namespace pcscreen::pc {

// Passes queued scan codes through a one-byte output register: send queues, latch_next moves the
// front byte out and requests the interrupt, and a read of the data port frees the register for
// the next.
KeyboardController::KeyboardController(MachineCore& core) : core_(core) {
  core.ports().attach(kData, kData, *this);
  core.ports().attach(kStatus, kStatus, *this);
}

std::uint8_t KeyboardController::in(std::uint16_t port) {
  if (port == kStatus) return static_cast<std::uint8_t>(0x1C | (full_ ? kOutputFull : 0));
  // Copied first, because latch_next overwrites output_; with nothing latched, a read repeats the
  // last byte.
  const std::uint8_t value = output_;
  if (full_) {
    full_ = false;
    latch_next();
  }
  return value;
}

void KeyboardController::out(std::uint16_t, std::uint8_t) {}

void KeyboardController::send(std::uint8_t scan_code) {
  queue_.push_back(scan_code);
  if (!full_) latch_next();
}

void KeyboardController::latch_next() {
  if (queue_.empty()) return;
  output_ = queue_.front();
  queue_.pop_front();
  full_ = true;
  core_.request_hardware_interrupt(kVector);
}

}  // namespace pcscreen::pc
