// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/door.hpp"

namespace pcscreen::platform {

// Counter 2 of the interval timer and the system control port, which between them drive the
// PC speaker.
class TimerPorts {
 public:
  static constexpr std::uint16_t kCounter2 = 0x42;
  static constexpr std::uint16_t kMode = 0x43;
  static constexpr std::uint16_t kSystemControl = 0x61;

  // Mode word: counter 2 (bits 7-6 = 10), low byte then high byte (bits 5-4 = 11), mode 3, the
  // square wave (bits 3-1 = 011), binary counting (bit 0 = 0).
  static constexpr std::uint8_t kCounter2SquareWave = 0xB6;
  // System control bits: counter 2's gate, and its output connected to the speaker.
  static constexpr std::uint8_t kCounter2Gate = 0x01;
  static constexpr std::uint8_t kSpeakerData = 0x02;

  explicit TimerPorts(Door& door) : door_(door) {}

  // Counter 2 as a square wave of input clock / divisor; the count goes low byte first.
  void set_counter2_square_wave(std::uint16_t divisor) {
    door_.out(kMode, kCounter2SquareWave);
    door_.out(kCounter2, static_cast<std::uint8_t>(divisor & 0xFF));
    door_.out(kCounter2, static_cast<std::uint8_t>(divisor >> 8));
  }
  std::uint8_t system_control() { return door_.in(kSystemControl); }
  void set_system_control(std::uint8_t value) { door_.out(kSystemControl, value); }
  // One bus cycle spent reading the system control port, which changes nothing: an I/O access
  // takes about the same time on every PC whatever the processor's speed.
  void bus_delay() { door_.in(kSystemControl); }

 private:
  Door& door_;
};

}  // namespace pcscreen::platform
