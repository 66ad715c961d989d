#pragma once

// The encoder and the input parser the terminal front end uses.
#include "frontend/terminal/interim/interim_encoder.hpp"
#include "frontend/terminal/interim/interim_input_parser.hpp"

namespace pcscreen::frontend::terminal {

using ScreenEncoder = InterimEncoder;
using InputParser = InterimInputParser;

}  // namespace pcscreen::frontend::terminal
