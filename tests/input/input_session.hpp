// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "host/session.hpp"
#include "pc/core/machine.hpp"
#include "pc/core/machine_config.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::input::testing {

// A cell word of text memory: character low, attribute high.
constexpr std::uint16_t cell(char character, std::uint8_t attribute) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(character) | (attribute << 8));
}
// The cell as the mouse driver shows it under the default text cursor (masks 7FFFh, 7700h).
constexpr std::uint16_t under_default_cursor(std::uint16_t word) {
  return static_cast<std::uint16_t>((word & 0x7FFF) ^ 0x7700);
}

// A host session on a VGA with a three-button mouse (or none) and the driver started.
struct InputSession {
  explicit InputSession(int mouse_buttons = 3, std::optional<std::string_view> options = "M")
      : session(config(mouse_buttons)), machine(session.machine()), client(session.client()) {
    // A wait that nothing can end stops soon instead of after the default number of polls.
    machine.keyboard().set_poll_limit(2000);
    started_status = client.init(options);
  }

  static pc::MachineConfig config(int mouse_buttons) {
    pc::MachineConfig c = pc::MachineConfig::profile(pc::Adapter::kVgaColour);
    c.mouse_buttons = mouse_buttons;
    return c;
  }

  driver::DriverState& state() { return session.driver().state(); }
  pc::MouseDriver& mouse() { return machine.mouse(); }
  pc::Keyboard& keyboard() { return machine.keyboard(); }

  // What the user does while the driver waits: each step runs at one poll or read of the
  // keyboard BIOS that finds the buffer empty, the first at the first such poll. When the steps
  // are used up no more input comes.
  void script(std::vector<std::function<void()>> steps) {
    auto remaining = std::make_shared<std::vector<std::function<void()>>>(std::move(steps));
    auto next = std::make_shared<std::size_t>(0);
    keyboard().set_input_source([remaining, next](bool) {
      if (*next >= remaining->size()) return false;
      (*remaining)[(*next)++]();
      return true;
    });
  }

  host::Session session;
  pc::Machine& machine;
  host::Client& client;
  std::int16_t started_status = 0;
};

}  // namespace pcscreen::input::testing
