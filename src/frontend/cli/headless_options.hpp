// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "frontend/cli/cli_environment.hpp"
#include "frontend/render/renderer.hpp"
#include "live/application.hpp"
#include "live/run_input.hpp"
#include "pc/core/machine_config.hpp"

namespace CLI {
class App;
}

namespace pcscreen::frontend {

// A headless run as `pcscreen run` and `pcscreen edit` take it, in the vocabulary of the
// library's ready-made main: --keys "NAMES" or --script FILE as the input, and the last screen
// to --text FILE, --ansi FILE ("-": standard output) and --png FILE. The input is read and
// checked (key names, script lines) before anything runs.
class HeadlessOptions {
 public:
  void add_to(CLI::App& command);

  // Whether the run is headless: --keys or --script was given.
  bool wanted() const { return !keys_.empty() || !script_.empty(); }
  // What is wrong with the options, for the command's usage message: both inputs, a screen
  // asked for without an input, an unknown key name, a script that cannot be read or parsed.
  std::optional<std::string> problem() const;

  // Runs the application headless on a PC of `machine` and writes the last screen where asked
  // (with none asked for, its text on `out`). Only after problem() found none. `scale`
  // enlarges the PNG. Returns the exit status.
  int run(const live::Application& application, const pc::MachineConfig& machine, int scale,
          const std::string& command, std::ostream& out, std::ostream& err,
          const CliEnvironment& environment) const;
  // The checked input.
  live::RunInput input() const;

 private:
  std::string keys_;
  std::string script_;
  std::string text_;
  std::string ansi_;
  std::string png_;
};

}  // namespace pcscreen::frontend
