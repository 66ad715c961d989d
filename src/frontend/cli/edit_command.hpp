// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <string>

#include "frontend/cli/cli_environment.hpp"
#include "frontend/cli/headless_options.hpp"
#include "frontend/cli/live_options.hpp"
#include "frontend/cli/machine_options.hpp"

namespace CLI {
class App;
}

namespace pcscreen::frontend {

// `pcscreen edit [FILE]`: the text editor on the driver, live in the terminal or a window, or
// headless from key names or a key script with the screen it ends on written as text or a
// PNG, in the options of `pcscreen run` and the library's ready-made main.
class EditCommand {
 public:
  explicit EditCommand(CLI::App& tool);

  bool parsed() const;
  const char* name() const { return "pcscreen edit"; }
  // Checks what the parser could not, and runs the editor. Returns the exit status.
  int run(std::ostream& out, std::ostream& err, const CliEnvironment& environment) const;

 private:
  int run_headless(std::ostream& out, std::ostream& err, const CliEnvironment& environment) const;

  CLI::App* command_ = nullptr;
  std::string file_;
  MachineOptions machine_;
  HeadlessOptions headless_;
  LiveOptions live_;
};

}  // namespace pcscreen::frontend
