// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace pcscreen::frontend::terminal {

// What the terminal is sent on the way in: the alternate screen, a cleared page, the mouse
// reported in SGR form with every button and every motion, bracketed paste, and the queries
// whose answers say which keyboard protocol to turn on.
std::string enter_sequence();

// Turns on the keyboard protocol once the terminal has answered: the kitty protocol's flags
// where it knows them, xterm's modifyOtherKeys otherwise.
std::string keyboard_protocol_sequence(bool kitty);

// What undoes it, whatever state a frame was left in: synchronized output ended, attributes
// reset, the cursor shown in the terminal's own shape, mouse and paste reporting off, the
// keyboard protocol popped, the main screen back.
std::string leave_sequence();

}  // namespace pcscreen::frontend::terminal
