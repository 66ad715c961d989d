// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>

#include "frontend/cli/cli_environment.hpp"

namespace pcscreen::frontend {

// Exit statuses of the pcscreen tool.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // the run itself failed (driver, machine, a file)
inline constexpr int kExitUsage = 2;    // the command line was wrong

// The pcscreen command line: parses argv and runs the command, writing the screen and help to
// `out` and messages to `err`. Returns the exit status.
int run_cli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
            const CliEnvironment& environment);

}  // namespace pcscreen::frontend
