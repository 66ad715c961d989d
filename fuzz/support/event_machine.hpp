// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "live/input_event.hpp"
#include "pc/core/machine.hpp"
#include "pc/core/machine_snapshot.hpp"

namespace pcscreen::fuzz {

// A PC with a three-button mouse that takes input events as a live run gives them, put back to
// its booted state before every input.
class EventMachine {
 public:
  EventMachine();

  void reset() { snapshot_->restore(machine_); }

  enum class Fed { kTaken, kRefused, kEnded };
  // Gives one event and then reads the keys that fill the buffer, as a program would. kRefused
  // when the PC does not take the event; kEnded when the PC stopped on it (a fault is added to
  // `found`, all but DOS ending the program on Ctrl+C, which a user may press).
  Fed feed(const live::InputEvent& event, std::vector<std::string>& found);

 private:
  pc::Machine machine_;
  std::optional<pc::MachineSnapshot> snapshot_;
};

}  // namespace pcscreen::fuzz
