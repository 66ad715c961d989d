// SPDX-License-Identifier: MIT
#include "frontend/window/live_window.hpp"

#include <exception>
#include <ostream>

#include "host/session.hpp"
#include "live/input_recording.hpp"
#include "live/run_loop.hpp"
#include "live/wall_clock.hpp"

namespace pcscreen::frontend::window {

// Runs an application in a window through live::RunLoop, with WindowFrontEnd for the picture and
// input. run_live_in_window makes the session, calls run_session_in_window on it, and turns a
// closed window or an exception into a message and an exit status.
WindowRunEnd run_session_in_window(host::Session& session, const live::Application& application,
                                   const LiveWindowOptions& options, std::ostream& messages) {
  std::optional<live::InputRecording> recording;
  // Declared before the loop, so that it outlives the observer that holds a reference to it.
  if (options.save_keys) recording.emplace(*options.save_keys);
  WindowFrontEnd front_end(options.window, messages);
  live::SteadyWallClock clock;
  live::RunLoop loop(session, front_end, clock);
  if (recording) {
    loop.set_observer([&recording](const live::InputEvent& event) { recording->add(event); });
  }
  const int status = loop.run(application);
  // A closed window wins over the loop's status and skips the last picture and sound.
  if (front_end.closed()) return {.status = live::RunLoop::kInputEnded, .closed = true};
  // Shows what the application drew after its last wait.
  front_end.present(session.machine());
  front_end.finish_sound();
  return {.status = status};
}

int run_live_in_window(const live::Application& application, const LiveWindowOptions& options,
                       std::ostream& err) {
  const std::string& command = options.window.command;
  try {
    host::Session session(options.machine);
    const WindowRunEnd end = run_session_in_window(session, application, options, err);
    if (end.closed) {
      err << command << ": the window was closed\n";
      return 1;
    }
    return end.status;
  } catch (const WindowUnavailable& error) {
    err << command << ": " << error.what() << "\n";
    // kNoWindow is 1 too, so only the message tells this from other failures.
    return kNoWindow;
  } catch (const std::exception& error) {
    err << command << ": " << error.what() << "\n";
    return 1;
  }
}

}  // namespace pcscreen::frontend::window
