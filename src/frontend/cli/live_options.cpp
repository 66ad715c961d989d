// SPDX-License-Identifier: MIT
#include "frontend/cli/live_options.hpp"

#include <CLI/CLI.hpp>

#include <filesystem>

#include "frontend/cli/graphics_option.hpp"
#include "frontend/cli/option_notes.hpp"
#include "frontend/terminal/live_terminal.hpp"
#include "frontend/window/live_window.hpp"

namespace pcscreen::frontend {
namespace {

// Gathers the options of a live run and hands them to one of two runners, the window or the
// terminal. The parser checks single values, problem() refuses combinations that contradict each
// other, and note() speaks of options that merely have no effect. run() then copies the members
// into the options of the chosen runner. An option that was not given is an empty string here and
// becomes an absent path there.
std::optional<std::filesystem::path> path_or_none(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return std::filesystem::path(text);
}

}  // namespace

void LiveOptions::add_to(CLI::App& command) {
  command.add_flag("--quiet", quiet_,
                   "the beep does not ring the terminal's bell (in a window: no sound)");
  add_graphics_option(command, graphics_, block_symbols_);
  command
      .add_option("--record", record_,
                  "write what the terminal is sent to this asciicast "
                  "v2 file (FILE.cast), for terminal players")
      ->type_name("FILE");
  command
      .add_option("--save-keys", save_keys_,
                  "write the keys and mouse events, with the "
                  "timer ticks between them, to this key script")
      ->type_name("FILE");
  command
      .add_option("--dump-screen", dump_screen_,
                  "after every frame, write the emulated screen's cells and colours to "
                  "this file (for tests that compare it with the terminal)")
      ->type_name("FILE");
  command.add_flag("--window", window_, "run in a window instead of the terminal");
  command.add_option("--scale", scale_, "window: enlarge the picture by a whole factor")
      ->type_name("N")
      ->check(CLI::Range(1, 8));
  command.add_flag("--aspect", aspect_, "window: the 4:3 shape of the monitor's picture");
}

std::optional<std::string> LiveOptions::note() const {
  return window_options_not_applying(window_, scale_, aspect_);
}

std::optional<std::string> LiveOptions::problem(bool headless) const {
  // This object cannot see --keys or --script, so the caller passes in whether they were given.
  if (window_ && headless) {
    return "--window runs live and --keys or --script headless: give one of them";
  }
  // --save-keys is not refused here, because run() passes it on to the window as well as to the
  // terminal.
  if (window_ && (!record_.empty() || !dump_screen_.empty())) {
    return "--record and --dump-screen are for the terminal, not --window";
  }
  return std::nullopt;
}

int LiveOptions::run(const live::Application& application, const pc::MachineConfig& machine,
                     const std::string& title, const std::string& command,
                     std::ostream& err) const {
  // The window gets the scale, the shape and the title; the recording and the screen dump have no
  // place in its options, which is why problem() refuses them first.
  if (window_) {
    window::LiveWindowOptions in_window;
    in_window.machine = machine;
    in_window.window.scale = scale_;
    in_window.window.aspect = aspect_;
    in_window.window.quiet = quiet_;
    in_window.window.title = title;
    in_window.window.command = command;
    in_window.save_keys = path_or_none(save_keys_);
    return window::run_live_in_window(application, in_window, err);
  }
  terminal::LiveRunOptions options;
  options.machine = machine;
  options.quiet = quiet_;
  // The parser has already limited the names, so the fallback matters only if its list and the
  // terminal's names drift apart; then the view is chosen automatically instead of the run
  // failing.
  options.graphics =
      terminal::graphics_view_named(graphics_).value_or(terminal::GraphicsView::kAuto);
  options.block_symbols =
      terminal::block_symbols_named(block_symbols_).value_or(terminal::BlockSymbols::kQuadrants);
  options.record = path_or_none(record_);
  options.save_keys = path_or_none(save_keys_);
  options.dump_screen = path_or_none(dump_screen_);
  options.command = command;
  return terminal::run_live_in_terminal(application, options, err);
}

}  // namespace pcscreen::frontend
