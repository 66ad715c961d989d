// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace pcscreen::frontend::terminal {

// What the front end has switched on in the terminal beyond the alternate screen and
// bracketed paste, which it always turns on: what the way out has to undo, and nothing else.
struct TerminalModes {
  bool mouse = false;              // button reports, motion with a button held, SGR form
  bool motion = false;             // every motion, with no button held too
  bool kitty_keyboard = false;     // the kitty protocol's flags pushed
  bool modify_other_keys = false;  // xterm's modifyOtherKeys set
  bool kitty_graphics = false;     // kitty images may be shown: they are deleted on leaving
  friend bool operator==(const TerminalModes&, const TerminalModes&) = default;
};

// What the terminal is sent on the way in: the alternate screen, a cleared page, the mouse
// reported in SGR form (buttons, and motion while one is held) where the session has a mouse,
// bracketed paste, and the queries whose answers say which keyboard protocol to turn on.
std::string enter_sequence(bool mouse);

// Every motion reported, or only motion with a button held again.
std::string motion_sequence(bool on);

// Turns on the keyboard protocol once the terminal has answered: the kitty protocol's flags
// where it knows them, xterm's modifyOtherKeys otherwise.
std::string keyboard_protocol_sequence(bool kitty);

// What undoes it: attributes reset, the cursor shown in the terminal's own shape, whatever of
// `modes` is on turned off, paste reporting off, the main screen back. An open synchronized
// frame is the restore record's to end (it knows whether one is open).
std::string leave_sequence(const TerminalModes& modes);

}  // namespace pcscreen::frontend::terminal
