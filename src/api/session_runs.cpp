// SPDX-License-Identifier: MIT
#include <sstream>
#include <utility>

#include "api/session_impl.hpp"
#ifdef __EMSCRIPTEN__
#include "frontend/web/live_page.hpp"
#else
#include "frontend/terminal/live_terminal.hpp"
#include "frontend/terminal/terminal_device.hpp"
#include "frontend/window/live_window.hpp"
#endif
#include "live/script_player.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen {

// Sets where the keyboard's input comes from, runs a program against the session and reports how
// the run ended. A scripted run installs a player through play_script and then goes through
// Impl::run, which reads the flags that driver_call leaves behind. A live run drops the player
// first, so that the front end is the keyboard's one source, and then hands the inner session and
// the program to a terminal, a window or the web page. Which live front ends exist is chosen at
// build time.
void Session::Impl::take_live_input() {
  player.reset();
  session.machine().keyboard().set_input_source({});
}

// Takes the script by value and moves it into the new player, which the session then owns. The old
// source is cleared before the player changes, so the keyboard has no source until the new player
// is attached.
void Session::Impl::play_script(live::KeyScript script) {
  pc::Machine& machine = session.machine();
  machine.keyboard().set_input_source({});
  player = std::make_unique<live::ScriptPlayer>(std::move(script));
  player->attach(machine);
}

// Turns each key name into one script line, in the order given. An empty list gives an empty
// script.
live::KeyScript Session::Impl::script_of_keys(const std::vector<std::string>& keys) {
  live::KeyScript script;
  for (const std::string& key : keys) {
    // Every name is checked before the program runs on them.
    if (!pc::Keyboard::knows_name(key)) {
      throw Error(ErrorCode::kBadArgument, "unknown key name \"" + key + "\"");
    }
    script.push_back(live::ScriptLine{live::KeyPress{key}, 0});
  }
  return script;
}

// Runs the program once and sorts its endings into results and errors. Running out of input is a
// normal end, reported through script_ended; other errors reach the caller.
HeadlessRun Session::Impl::run(Session& owner, const Program& program) {
  if (!program) throw Error(ErrorCode::kNullArgument, "a program to run is needed");
  // Both belong to one run: a value left from the run before would make this one report the wrong
  // ending.
  input_exhausted = false;
  script_failure.reset();
  HeadlessRun result;
  try {
    result.exit_status = program(owner);
  } catch (const Error& e) {
    // Only exhausted input is swallowed, and only when the script itself did not fail. exit_status
    // then keeps the value HeadlessRun gives it, since the assignment never happened.
    if (e.code() != ErrorCode::kInputExhausted || script_failure) throw;
  }
  // Reached when the program caught the error of a refused script event and returned normally.
  // driver_call kept the message, so the run still fails.
  if (script_failure) throw Error(ErrorCode::kBadArgument, *script_failure);
  // Taken from the flag and not from the catch, so it is also true when the program handled the
  // exhausted input itself and returned a status.
  result.script_ended = input_exhausted;
  if (player) result.unplayed = player->remaining();
  return result;
}

// True once a driver call has found no input left or the machine has stopped. Impl::run clears
// only the first flag, so a stopped machine still counts when another run starts.
bool Session::run_over() const {
  return impl_->input_exhausted || impl_->machine_stopped;
}

const std::vector<std::string>& Session::program_args() const {
  return impl_->program_args;
}

void Session::set_program_args(std::vector<std::string> args) {
  impl_->program_args = std::move(args);
}

HeadlessRun Session::run_script(const Program& program, std::string_view script) {
  // The script is parsed before play_script is entered, so one that does not parse throws while
  // the earlier player is still in place.
  impl_->play_script(Impl::translating([&] { return live::parse_key_script(script); }));
  return impl_->run(*this, program);
}

HeadlessRun Session::run_headless(const Program& program, const std::vector<std::string>& keys) {
  // An unknown key name throws here, before the keyboard's input is touched and before the program
  // starts.
  impl_->play_script(Impl::script_of_keys(keys));
  return impl_->run(*this, program);
}

// Leaves the input as it stands: a player attached by an earlier run goes on from where it is, and
// its remaining lines are what the result counts as unplayed.
HeadlessRun Session::run_headless(const Program& program) {
  return impl_->run(*this, program);
}

#ifdef __EMSCRIPTEN__
// A browser has no terminal to run in.
int Session::run_terminal(const Program& program, const TerminalOptions&) {
  // Checked first, so a null program gets the same error here as in the native build.
  if (!program) throw Error(ErrorCode::kNullArgument, "a program to run is needed");
  throw Error(ErrorCode::kNotSupported, "a live run in a terminal needs the native library");
}

// In the browser the page is the window: the program runs live on it, and the window's
// options (scale, shape, sound) are the page's own controls.
int Session::run_window(const Program& program, const WindowOptions&) {
  if (!program) throw Error(ErrorCode::kNullArgument, "a program to run is needed");
  return Impl::translating([&] {
    impl_->take_live_input();
    return frontend::web::run_session_on_page(impl_->session,
                                              [&](host::Session&) { return program(*this); })
        .status;
  });
}
#else
// The terminal front end and the real-time run loop over this session's machine: the
// terminal in raw mode and the alternate screen until the program returns, given back on
// every way out.
int Session::run_terminal(const Program& program, const TerminalOptions& options) {
  namespace terminal = frontend::terminal;
  if (!program) throw Error(ErrorCode::kNullArgument, "a program to run is needed");
  // Checked before take_live_input, so a refused run leaves any attached script in place.
  if (!terminal::TerminalDevice::available()) {
    throw Error(ErrorCode::kNotSupported,
                "a live run needs a terminal on standard input and output");
  }
  terminal::LiveRunOptions run_options;
  run_options.quiet = options.quiet;
  // An empty string means that nothing was asked for, so the option is left unset instead of being
  // given an empty path.
  if (!options.record.empty()) run_options.record = options.record;
  if (!options.save_keys.empty()) run_options.save_keys = options.save_keys;
  return Impl::translating([&] {
    impl_->take_live_input();
    return terminal::run_session_in_terminal(
               impl_->session, [&](host::Session&) { return program(*this); }, run_options)
        .status;
  });
}

// The window front end and the real-time run loop over this session's machine.
int Session::run_window(const Program& program, const WindowOptions& options) {
  namespace window = frontend::window;
  if (!program) throw Error(ErrorCode::kNullArgument, "a program to run is needed");
  // Both ends are allowed: 1 and 8 pass, 0 and 9 are refused before the input source changes.
  if (options.scale < 1 || options.scale > 8) {
    throw Error(ErrorCode::kBadArgument, "the window's scale is a whole factor from 1 to 8");
  }
  window::LiveWindowOptions run_options;
  run_options.window.scale = options.scale;
  run_options.window.aspect = options.aspect;
  run_options.window.full_screen = options.full_screen;
  run_options.window.quiet = options.quiet;
  run_options.window.title = options.title;
  run_options.window.command = options.title;
  if (!options.save_keys.empty()) run_options.save_keys = options.save_keys;
  return Impl::translating([&] {
    impl_->take_live_input();
    // Collects what the window run writes as messages; the text goes away with this stream when
    // the call ends, and only the status is returned.
    std::ostringstream messages;
    const window::WindowRunEnd end = window::run_session_in_window(
        impl_->session, [&](host::Session&) { return program(*this); }, run_options, messages);
    return end.status;
  });
}

#endif

}  // namespace pcscreen
