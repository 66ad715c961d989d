// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "live/input_event.hpp"

namespace pcscreen::frontend::terminal {

// The event that types one character the terminal sent: TextInput for printable ASCII and for
// the code page's characters 80h-FFh (typed as Alt with their number on the keypad), a
// KeyPress of Alt with the keypad number for its symbols 01h-1Fh and 7Fh (faces, arrows, the
// house), and nothing for a character code page 437 lacks.
std::optional<live::InputEvent> text_event(char32_t code_point);

}  // namespace pcscreen::frontend::terminal
