// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/cli/cli_environment.hpp"
#include "frontend/cli/headless_options.hpp"
#include "frontend/cli/live_options.hpp"
#include "frontend/cli/machine_options.hpp"

namespace CLI {
class App;
}

namespace pcscreen::frontend {

// `pcscreen run APP [FILE...]`: a built-in host application, live in the terminal.
class RunCommand {
 public:
  // Adds the subcommand and its options to the tool's command line.
  explicit RunCommand(CLI::App& tool);

  bool parsed() const;
  const char* name() const { return "pcscreen run"; }
  // Checks what the parser could not, and runs the application. Returns the exit status.
  int run(std::ostream& out, std::ostream& err, const CliEnvironment& environment) const;

 private:
  CLI::App* command_ = nullptr;
  std::string app_;
  std::vector<std::string> files_;
  MachineOptions machine_;
  HeadlessOptions headless_;
  LiveOptions live_;
};

}  // namespace pcscreen::frontend
