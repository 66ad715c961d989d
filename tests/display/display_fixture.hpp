// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "driver/driver.hpp"
#include "host/client.hpp"
#include "host/reference_host.hpp"
#include "host/session.hpp"
#include "pc/core/machine.hpp"
#include "pc/core/machine_config.hpp"
#include "state/screen_info.hpp"

namespace pcscreen::display::testing {

// A fresh emulated PC of one profile with the driver loaded as a host loads it, and the
// reference host's typed client to call it.
struct DisplayBench {
  explicit DisplayBench(const pc::MachineConfig& config)
      : session(config),
        machine(session.machine()),
        host(session.host()),
        client(session.client()) {}

  driver::DriverState& state() { return session.driver().state(); }

  // What start-up reads before it has the display classified: the BIOS video mode.
  void read_entry_mode() { state().life.entry_mode = state().pc.video.get_mode().al(); }

  // The ScreenInfo word at a byte offset, read from emulated memory as a host reads it.
  std::uint16_t info_word(std::uint16_t offset) {
    return machine.memory().read16(state().info.address().plus(offset).linear());
  }
  void set_info_word(std::uint16_t offset, std::uint16_t value) {
    machine.memory().write16(state().info.address().plus(offset).linear(), value);
  }

  host::Session session;
  pc::Machine& machine;
  host::ReferenceHost& host;
  host::Client& client;
};

}  // namespace pcscreen::display::testing
