// SPDX-License-Identifier: MIT
#pragma once

// The encoder and the input parser the terminal front end uses.
#include "frontend/terminal/input/terminal_input_parser.hpp"
#include "frontend/terminal/output/terminal_encoder.hpp"

namespace pcscreen::frontend::terminal {

using ScreenEncoder = TerminalEncoder;
using InputParser = TerminalInputParser;

}  // namespace pcscreen::frontend::terminal
