// SPDX-License-Identifier: MIT
#include <iostream>

#include "frontend/cli/cli_app.hpp"
#include "frontend/cli/cli_environment.hpp"

// Passes the arguments, output streams and environment to run_cli and returns its result as exit
// status.
int main(int argc, char** argv) {
  return pcscreen::frontend::run_cli(argc, argv, std::cout, std::cerr,
                                     pcscreen::frontend::process_environment());
}
