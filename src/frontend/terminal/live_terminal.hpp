// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "frontend/terminal/output/terminal_caps.hpp"
#include "live/application.hpp"
#include "pc/core/machine_config.hpp"

namespace pcscreen::host {
class Session;
}

namespace pcscreen::frontend::terminal {

// How `pcscreen run` (and every command that runs an application live) runs it.
struct LiveRunOptions {
  pc::MachineConfig machine;                              // adapter, rows, mouse
  bool quiet = false;                                     // the beep sends no BEL
  GraphicsView graphics = GraphicsView::kAuto;            // how graphics screens are shown
  BlockSymbols block_symbols = BlockSymbols::kQuadrants;  // what picture cells are drawn with
  std::optional<std::filesystem::path> record;       // asciicast v2 of what the terminal is sent
  std::optional<std::filesystem::path> save_keys;    // the user's input as a key script
  std::optional<std::filesystem::path> dump_screen;  // the emulated screen after each frame
  std::string command = "pcscreen run";              // how messages name the command
};

// The exit status when there is no terminal to run in.
inline constexpr int kNoTerminal = 2;

// Runs `application` on a fresh session of `options.machine`, live in the terminal on standard
// input and output, in real time, until it returns; gives the terminal back as it was found.
// Returns the application's status; kNoTerminal (with a one-line message on `err`) without a
// terminal; 1 when the run failed (the message on `err`) or input ended first.
int run_live_in_terminal(const live::Application& application, const LiveRunOptions& options,
                         std::ostream& err);

// The same on a session that already exists (options.machine is not used), for hosts that own
// theirs. The terminal must be there (TerminalDevice::available); failures are thrown, with
// the terminal given back first.
struct TerminalRunEnd {
  int status = 0;            // the application's, or live::RunLoop::kInputEnded
  bool input_ended = false;  // the terminal's input ended while the application waited for it
};
TerminalRunEnd run_session_in_terminal(host::Session& session, const live::Application& application,
                                       const LiveRunOptions& options);

}  // namespace pcscreen::frontend::terminal
