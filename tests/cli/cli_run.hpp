// SPDX-License-Identifier: MIT
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "frontend/cli/cli_app.hpp"

namespace pcscreen::frontend::test {

// What one run of the command line gave: its exit status and what it wrote.
struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the command line `pcscreen ARGS...` in this process with the given environment.
inline CliRun run(std::vector<std::string> args, CliEnvironment environment = {}) {
  args.insert(args.begin(), "pcscreen");
  std::vector<const char*> argv;
  for (const std::string& arg : args)
    argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  CliRun result;
  result.status = run_cli(static_cast<int>(argv.size()), argv.data(), out, err, environment);
  result.out = out.str();
  result.err = err.str();
  return result;
}

}  // namespace pcscreen::frontend::test
