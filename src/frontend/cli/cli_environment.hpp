// SPDX-License-Identifier: MIT
#pragma once

namespace pcscreen::frontend {

// What the command-line tool learns from the process it runs in. Tests pass their own.
struct CliEnvironment {
  bool stdout_is_terminal = false;
  const char* no_color = nullptr;   // the NO_COLOR variable, null when unset
  const char* colorterm = nullptr;  // the COLORTERM variable, null when unset
};

// The environment of this process: whether standard output is a terminal, and the variables.
CliEnvironment process_environment();

}  // namespace pcscreen::frontend
