// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include "live/input_event.hpp"

namespace pcscreen::pc {
class MouseDriver;
}

namespace pcscreen::live {

// Keeps every press and release of the mouse's buttons a state the program can see. A press
// and its release that a front end reads together (one read of the terminal, one batch of
// window events, a zero-length click) would otherwise change the mouse driver twice before the
// program looks once, and a program that polls the button state would miss the click. The gate
// holds a button's change back until the program has asked the mouse driver about the buttons
// (functions 3, 5 or 6) since the change before; events after a held one wait behind it, so
// that everything still arrives in order. The press and release counts stay exact: every
// change reaches the driver, one at a time.
//
// A program that never looks at the mouse would hold the queue for ever: a blocking key read,
// or a second poll of the keyboard with no look at the mouse since the change, opens the gate.
class ButtonGate {
 public:
  // Whether `event` may go to the machine now.
  bool may_pass(const InputEvent& event, const pc::MouseDriver& mouse) const;
  // Notes that `event` went to the machine.
  void passed(const InputEvent& event, const pc::MouseDriver& mouse);
  // The program asks the keyboard for input (`wait`: and blocks until it comes).
  void keyboard_asked(const pc::MouseDriver& mouse, bool wait);

 private:
  std::optional<std::uint64_t> reads_at_last_change_;
  bool asked_since_change_ = false;
};

}  // namespace pcscreen::live
