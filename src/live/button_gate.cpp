// SPDX-License-Identifier: MIT
#include "live/button_gate.hpp"

#include "pc/mouse/mouse_driver.hpp"

namespace pcscreen::live {

bool ButtonGate::may_pass(const InputEvent& event, const pc::MouseDriver& mouse) const {
  if (!std::holds_alternative<MouseButtonChange>(event)) return true;
  return !reads_at_last_change_ || mouse.button_reads() != *reads_at_last_change_;
}

void ButtonGate::passed(const InputEvent& event, const pc::MouseDriver& mouse) {
  // Without a mouse the change went nowhere, and no program will look.
  if (std::holds_alternative<MouseButtonChange>(event) && mouse.present()) {
    reads_at_last_change_ = mouse.button_reads();
    asked_since_change_ = false;
  }
}

void ButtonGate::keyboard_asked(const pc::MouseDriver& mouse, bool wait) {
  if (!reads_at_last_change_) return;
  // A program that polled the keyboard once since the change and did not look at the mouse
  // before polling again is not watching the mouse.
  if (wait || (asked_since_change_ && mouse.button_reads() == *reads_at_last_change_)) {
    reads_at_last_change_.reset();
    return;
  }
  asked_since_change_ = true;
}

}  // namespace pcscreen::live
