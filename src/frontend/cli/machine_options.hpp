// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pc/core/machine_config.hpp"

namespace CLI {
class App;
}

namespace pcscreen::frontend {

// The PC that `pcscreen run` and `pcscreen edit` start their application on: --adapter, --rows
// and the start-up option letters of --options, with the checks the parser cannot make.
class MachineOptions {
 public:
  // Adds the three options to `command`; `mouse_note` ends the help of --options with what the
  // command does about the mouse letter M.
  void add_to(CLI::App& command, const std::string& mouse_note);

  // What is wrong with the options together, for the command's usage message; none when the
  // adapter shows the rows and every letter is a start-up option.
  std::optional<std::string> problem() const;

  // The option letters this adapter will not act on, as notes to print before the run goes on.
  std::vector<std::string> notes() const;
  // The PC of the options, with a three-button mouse. Only after problem() found none.
  pc::MachineConfig machine() const;
  // The start-up option letters, as given.
  const std::string& letters() const { return letters_; }

 private:
  std::string adapter_ = "vga";
  std::string rows_ = "25";
  std::string letters_;
};

}  // namespace pcscreen::frontend
