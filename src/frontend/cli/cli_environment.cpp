// SPDX-License-Identifier: MIT
#include "frontend/cli/cli_environment.hpp"

#include <unistd.h>

#include <cstdlib>

namespace pcscreen::frontend {

// Gathers the terminal state and two variables in one struct; the pointers refer to the process
// environment, not to copies.
CliEnvironment process_environment() {
  CliEnvironment environment;
  environment.stdout_is_terminal = isatty(STDOUT_FILENO) == 1;
  environment.no_color = std::getenv("NO_COLOR");
  environment.colorterm = std::getenv("COLORTERM");
  return environment;
}

}  // namespace pcscreen::frontend
