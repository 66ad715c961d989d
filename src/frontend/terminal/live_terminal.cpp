// SPDX-License-Identifier: MIT
#include "frontend/terminal/live_terminal.hpp"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <ostream>

#include "frontend/terminal/terminal_front_end.hpp"
#include "frontend/terminal/terminal_modes.hpp"
#include "host/session.hpp"
#include "live/input_recording.hpp"
#include "live/run_loop.hpp"
#include "live/wall_clock.hpp"

namespace pcscreen::frontend::terminal {

namespace {

// getenv gives null for an unset variable, and building a std::string from null is undefined, so
// unset becomes "". The caller cannot tell unset from empty.
const char* variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

TerminalRunEnd run_session_in_terminal(host::Session& session, const live::Application& application,
                                       const LiveRunOptions& options) {
  TerminalDevice device;
  // Read once and used twice, so the leave sequence undoes the same mouse mode that the front end
  // is told about.
  const bool mouse = session.machine().mouse().present();
  TerminalRestore restore(device.input_fd(), device.saved_settings(),
                          leave_sequence(TerminalModes{.mouse = mouse}));
  // Raw mode starts after the restore record exists, so an exception from here on unwinds through
  // its destructor. Reversing the two would leave a gap with nothing to put the settings back.
  device.enter_raw_mode();
  TerminalFrontEndOptions front_options;
  front_options.colours =
      colour_depth_from_environment(std::getenv("TERM"), std::getenv("COLORTERM"));
  front_options.repeat_any_character =
      repeat_any_character_from_environment(std::getenv("TERM"), std::getenv("TMUX"));
  front_options.quiet = options.quiet;
  front_options.mouse = mouse;
  front_options.graphics = options.graphics;
  front_options.block_symbols = options.block_symbols;
  front_options.record = options.record;
  front_options.dump_screen = options.dump_screen;
  front_options.term = variable("TERM");
  TerminalFrontEnd front_end(device, restore, front_options);

  live::SteadyWallClock clock;
  live::RunLoop loop(session, front_end, clock);
  std::optional<live::InputRecording> recording;
  if (options.save_keys) {
    recording.emplace(*options.save_keys);
    // The lambda holds a reference to the local optional, so the recording must live until
    // loop.run has returned. Without save_keys no observer is set.
    loop.set_observer([&recording](const live::InputEvent& event) { recording->add(event); });
  }
  const int status = loop.run(application);
  // The normal path gives the terminal back here, while the front end and loop still exist; a
  // throw skips this line and leaves it to the destructor.
  restore.restore();
  return {.status = status, .input_ended = loop.input_ended()};
}

int run_live_in_terminal(const live::Application& application, const LiveRunOptions& options,
                         std::ostream& err) {
  // Checked before the session is built, so this exit leaves nothing to undo.
  if (!TerminalDevice::available()) {
    err << options.command << ": needs a terminal on standard input and output\n";
    return kNoTerminal;
  }
  try {
    host::Session session(options.machine);
    const TerminalRunEnd end = run_session_in_terminal(session, application, options);
    // Printed after run_session_in_terminal has returned, so the line goes to the restored
    // terminal.
    if (end.input_ended) err << options.command << ": the terminal's input ended\n";
    return end.status;
  } catch (const std::exception& error) {
    // The terminal is back by now: the restore record went out of scope on the way here.
    err << options.command << ": " << error.what() << "\n";
    return 1;
  }
}

}  // namespace pcscreen::frontend::terminal
