// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "driver/bios_calls.hpp"
#include "host/session.hpp"
#include "pc/core/machine.hpp"
#include "pc/core/machine_config.hpp"
#include "pcscreen/records.hpp"

namespace pcscreen {

inline void PrintTo(const ColourTriple& c, std::ostream* os) {
  char text[32];
  std::snprintf(text, sizeof text, "{%04X, %04X, %04X}", c.red, c.green, c.blue);
  *os << text;
}

}  // namespace pcscreen

namespace pcscreen::sound::testing {

// A DAC colour as the hardware holds it: three 6-bit intensities.
struct Dac {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend constexpr bool operator==(const Dac&, const Dac&) = default;
};

inline void PrintTo(const Dac& d, std::ostream* os) {
  *os << "{" << int{d.red} << ", " << int{d.green} << ", " << int{d.blue} << "}";
}

// The loaded driver on a fresh PC of one profile. The machine is set up and inspected from its
// own side (ports and firmware reached directly), which costs no virtual time and, with the
// trace switched on only afterwards, leaves nothing in the trace.
struct SoundSession {
  explicit SoundSession(pc::Adapter adapter = pc::Adapter::kVgaColour)
      : session(pc::MachineConfig::profile(adapter)),
        machine(session.machine()),
        client(session.client()) {}

  void trace_from_here() {
    machine.trace().clear();
    machine.trace().enable();
  }
  // The video BIOS calls the driver made itself, with AX = 10xxh for the given subfunction.
  std::vector<platform::Regs> palette_calls(std::uint8_t subfunction) {
    return driver::testing::video_calls(machine.trace(), 0x10, subfunction);
  }
  std::vector<platform::Regs> all_video_calls() {
    return driver::testing::video_calls(machine.trace());
  }

  // --- the display hardware, as firmware reaches it ---
  void bios(platform::Regs regs) { machine.firmware_interrupt(0x10, regs); }
  void set_palette_register(std::uint8_t index, std::uint8_t dac) {
    bios({.ax = 0x1000, .bx = static_cast<std::uint16_t>((dac << 8) | index)});
  }
  void set_overscan(std::uint8_t dac) {
    bios({.ax = 0x1001, .bx = static_cast<std::uint16_t>(dac << 8)});
  }
  void set_dac(std::uint8_t index, Dac colour) {
    machine.ports().out(0x3C8, index);
    machine.ports().out(0x3C9, colour.red);
    machine.ports().out(0x3C9, colour.green);
    machine.ports().out(0x3C9, colour.blue);
  }
  Dac dac(std::uint8_t index) const {
    const pc::DacColour c = machine.vga()->dac(index);
    return {c.red, c.green, c.blue};
  }
  std::array<Dac, 256> whole_dac() const {
    std::array<Dac, 256> all{};
    for (unsigned i = 0; i < all.size(); ++i)
      all[i] = dac(static_cast<std::uint8_t>(i));
    return all;
  }
  // The DAC register that attribute colour `index` shows now (16: the one the overscan
  // register names).
  std::uint8_t dac_register_of(std::uint8_t index) const {
    if (index == 16) return machine.vga()->attribute_register(0x11);
    return machine.vga()->dac_index_of_attribute_colour(index);
  }

  host::Session session;
  pc::Machine& machine;
  host::Client& client;
};

}  // namespace pcscreen::sound::testing
