#include <optional>
#include <sstream>
#include <utility>

#include "api/session_impl.hpp"
#include "frontend/terminal/output/terminal_caps.hpp"
#include "frontend/terminal/terminal_front_end.hpp"
#include "frontend/terminal/terminal_modes.hpp"
#include "frontend/window/window_front_end.hpp"
#include "live/input_recording.hpp"
#include "live/run_loop.hpp"
#include "live/wall_clock.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen {

namespace {

const char* variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

void Session::Impl::play_script(live::KeyScript script) {
  pc::Machine& machine = session.machine();
  machine.keyboard().set_input_source({});
  player = std::make_unique<live::ScriptPlayer>(std::move(script));
  player->attach(machine);
}

live::KeyScript Session::Impl::script_of_keys(const std::vector<std::string>& keys) {
  live::KeyScript script;
  for (const std::string& key : keys)
    script.push_back(live::ScriptLine{live::KeyPress{key}, 0});
  return script;
}

HeadlessRun Session::Impl::run(Session& owner, const Program& program) {
  if (!program) throw Error(ErrorCode::kNullArgument, "a program to run is needed");
  input_exhausted = false;
  script_failure.reset();
  HeadlessRun result;
  try {
    result.exit_status = program(owner);
  } catch (const Error& e) {
    if (e.code() != ErrorCode::kInputExhausted || script_failure) throw;
  }
  if (script_failure) throw Error(ErrorCode::kBadArgument, *script_failure);
  result.script_ended = input_exhausted;
  if (player) result.unplayed = player->remaining();
  return result;
}

HeadlessRun Session::run_script(const Program& program, std::string_view script) {
  impl_->play_script(Impl::translating([&] { return live::parse_key_script(script); }));
  return impl_->run(*this, program);
}

HeadlessRun Session::run_headless(const Program& program, const std::vector<std::string>& keys) {
  impl_->play_script(Impl::script_of_keys(keys));
  return impl_->run(*this, program);
}

HeadlessRun Session::run_headless(const Program& program) {
  return impl_->run(*this, program);
}

// The terminal front end and the real-time run loop over this session's machine: the
// terminal in raw mode and the alternate screen until the program returns, given back on
// every way out.
int Session::run_terminal(const Program& program, const TerminalOptions& options) {
  namespace terminal = frontend::terminal;
  if (!program) throw Error(ErrorCode::kNullArgument, "a program to run is needed");
  if (!terminal::TerminalDevice::available()) {
    throw Error(ErrorCode::kNotSupported,
                "a live run needs a terminal on standard input and output");
  }
  return Impl::translating([&] {
    terminal::TerminalDevice device;
    terminal::TerminalRestore restore(device.input_fd(), device.saved_settings(),
                                      terminal::leave_sequence());
    device.enter_raw_mode();
    terminal::TerminalFrontEndOptions front_options;
    front_options.colours =
        terminal::colour_depth_from_environment(std::getenv("TERM"), std::getenv("COLORTERM"));
    front_options.quiet = options.quiet;
    if (!options.record.empty()) front_options.record = options.record;
    front_options.term = variable("TERM");
    terminal::TerminalFrontEnd front_end(device, restore, front_options);

    impl_->player.reset();
    impl_->session.machine().keyboard().set_input_source({});
    live::SteadyWallClock clock;
    live::RunLoop loop(impl_->session, front_end, clock);
    std::optional<live::InputRecording> recording;
    if (!options.save_keys.empty()) {
      recording.emplace(options.save_keys);
      if (!recording->good()) throw Error(ErrorCode::kIo, "cannot write " + options.save_keys);
      loop.set_observer([&recording](const live::InputEvent& event) { recording->add(event); });
    }
    const int status = loop.run([&](host::Session&) { return program(*this); });
    restore.restore();
    return status;
  });
}

// The window front end and the real-time run loop over this session's machine.
int Session::run_window(const Program& program, const WindowOptions& options) {
  namespace window = frontend::window;
  if (!program) throw Error(ErrorCode::kNullArgument, "a program to run is needed");
  if (options.scale < 1 || options.scale > 8) {
    throw Error(ErrorCode::kBadArgument, "the window's scale is a whole factor from 1 to 8");
  }
  window::WindowOptions window_options;
  window_options.scale = options.scale;
  window_options.aspect = options.aspect;
  window_options.full_screen = options.full_screen;
  window_options.quiet = options.quiet;
  window_options.title = options.title;
  window_options.command = options.title;
  return Impl::translating([&] {
    std::optional<live::InputRecording> recording;
    if (!options.save_keys.empty()) {
      recording.emplace(options.save_keys);
      if (!recording->good()) throw Error(ErrorCode::kIo, "cannot write " + options.save_keys);
    }
    std::ostringstream messages;
    std::optional<window::WindowFrontEnd> front_end;
    try {
      front_end.emplace(window_options, messages);
    } catch (const window::WindowUnavailable& e) {
      throw Error(ErrorCode::kNotSupported, e.what());
    }
    impl_->player.reset();
    impl_->session.machine().keyboard().set_input_source({});
    live::SteadyWallClock clock;
    live::RunLoop loop(impl_->session, *front_end, clock);
    if (recording) {
      loop.set_observer([&recording](const live::InputEvent& event) { recording->add(event); });
    }
    const int status = loop.run([&](host::Session&) { return program(*this); });
    if (front_end->closed()) return live::RunLoop::kInputEnded;
    front_end->present(impl_->session.machine());
    front_end->finish_sound();
    return status;
  });
}

}  // namespace pcscreen
