#pragma once

#include <string>

namespace pcscreen::frontend::terminal {

// What the terminal is sent on the way in: the alternate screen, a cleared page, the mouse
// reported in SGR form with every button and every motion, bracketed paste, and the keyboard
// protocol pushed.
std::string enter_sequence();

// What undoes it, whatever state a frame was left in: synchronized output ended, attributes
// reset, the cursor shown in the terminal's own shape, mouse and paste reporting off, the
// keyboard protocol popped, the main screen back.
std::string leave_sequence();

}  // namespace pcscreen::frontend::terminal
