#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

#include "frontend/window/window_front_end.hpp"
#include "live/application.hpp"
#include "pc/core/machine_config.hpp"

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

}  // namespace pcscreen::frontend::window
