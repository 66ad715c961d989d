// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "live/application.hpp"
#include "pc/core/machine_config.hpp"

namespace CLI {
class App;
}

namespace pcscreen::frontend {

// A live run as `pcscreen run` and `pcscreen edit` both take it: in this terminal, or with
// --window in a window (--scale, --aspect), with --quiet, the graphics view (--graphics,
// --blocks), and what the run records (--record, --save-keys, --dump-screen). One set of
// options, so that the two commands say and check the same.
class LiveOptions {
 public:
  void add_to(CLI::App& command);

  bool window() const { return window_; }
  const std::string& save_keys() const { return save_keys_; }
  // What is said of options that cannot apply, before the run goes on without them.
  std::optional<std::string> note() const;
  // What is wrong with the options for a run, headless or live, for the usage message.
  std::optional<std::string> problem(bool headless) const;

  // Runs the application live on a PC of `machine`, in the window or the terminal; `title`
  // names the window. Only after problem() found none. Returns the exit status.
  int run(const live::Application& application, const pc::MachineConfig& machine,
          const std::string& title, const std::string& command, std::ostream& err) const;

 private:
  bool window_ = false;
  int scale_ = 1;
  bool aspect_ = false;
  bool quiet_ = false;
  std::string graphics_ = "auto";
  std::string block_symbols_ = "quadrants";
  std::string record_;
  std::string save_keys_;
  std::string dump_screen_;
};

}  // namespace pcscreen::frontend
