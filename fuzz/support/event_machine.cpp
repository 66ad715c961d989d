// SPDX-License-Identifier: MIT
#include "support/event_machine.hpp"

#include <string_view>

#include "pc/core/machine_fault.hpp"
#include "platform/regs.hpp"

namespace pcscreen::fuzz {

namespace {

pc::MachineConfig with_mouse() {
  pc::MachineConfig config;
  config.mouse_buttons = 3;
  return config;
}

}  // namespace

EventMachine::EventMachine() : machine_(with_mouse()) {
  snapshot_.emplace(machine_);
}

EventMachine::Fed EventMachine::feed(const live::InputEvent& event,
                                     std::vector<std::string>& found) {
  try {
    if (!live::inject(machine_, event)) return Fed::kRefused;
  } catch (const pc::MachineFault& e) {
    if (!std::string_view(e.what()).starts_with("Ctrl+C")) found.emplace_back(e.what());
    return Fed::kEnded;
  }
  // Keep the keyboard buffer from filling: the keys are taken as a program would read them.
  while (machine_.keyboard().buffered() > 8) {
    platform::Regs regs{.ax = 0x1000};  // the extended read takes every key there is
    machine_.interrupt(0x16, regs);
  }
  return Fed::kTaken;
}

}  // namespace pcscreen::fuzz
