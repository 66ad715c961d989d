// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>

#include "frontend/cli/cli_environment.hpp"
#include "frontend/cli/demo_request.hpp"

namespace pcscreen::frontend {

// `pcscreen demo`: starts the driver on a fresh emulated PC, runs the demo application, prints
// the screen it leaves and writes it as a PNG. Returns the exit status.
int run_demo_command(const DemoRequest& request, std::ostream& out, std::ostream& err,
                     const CliEnvironment& environment);

// `pcscreen testcard`: draws a test card on a fresh emulated PC without the driver, and shows
// it like the demo's screen. Returns the exit status.
int run_test_card_command(const TestCardRequest& request, std::ostream& out, std::ostream& err,
                          const CliEnvironment& environment);

}  // namespace pcscreen::frontend
