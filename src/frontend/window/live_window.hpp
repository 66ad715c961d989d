// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "frontend/window/window_front_end.hpp"
#include "live/application.hpp"
#include "pc/core/machine_config.hpp"

namespace pcscreen::host {
class Session;
}

namespace pcscreen::frontend::window {

// How `pcscreen run --window` (and `pcscreen edit --window`) runs an application.
struct LiveWindowOptions {
  pc::MachineConfig machine;
  WindowOptions window;
  std::optional<std::filesystem::path> save_keys;  // the user's input as a key script
};

// The exit status when no window can be opened.
inline constexpr int kNoWindow = 1;

// Runs `application` on a fresh session of `options.machine`, live in a window, in real time,
// until it returns or the window is closed. Returns the application's status; kNoWindow (with
// a message on `err`) when there is no display; 1 when the run failed or the window was closed
// first.
int run_live_in_window(const live::Application& application, const LiveWindowOptions& options,
                       std::ostream& err);

// How a run in the window ended: the application's status, unless the window was closed first.
struct WindowRunEnd {
  int status = 0;
  bool closed = false;
};

// The same on a session that already exists (options.machine is not used), for hosts that own
// theirs. Failures are thrown: WindowUnavailable without a display, live::InputRecordingError
// when the key script cannot be written. The front end's messages go to `messages`.
WindowRunEnd run_session_in_window(host::Session& session, const live::Application& application,
                                   const LiveWindowOptions& options, std::ostream& messages);

}  // namespace pcscreen::frontend::window
