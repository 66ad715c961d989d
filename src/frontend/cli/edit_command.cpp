// SPDX-License-Identifier: MIT
#include "frontend/cli/edit_command.hpp"

#include <CLI/CLI.hpp>

#include <fstream>

#include "apps/edit/edit_app.hpp"
#include "frontend/cli/cli_app.hpp"
#include "frontend/cli/graphics_option.hpp"
#include "frontend/cli/screenshot.hpp"
#include "frontend/render/display_hardware.hpp"
#include "frontend/render/png_io.hpp"
#include "frontend/render/renderer.hpp"
#include "frontend/terminal/live_terminal.hpp"
#include "frontend/window/live_window.hpp"
#include "host/session.hpp"
#include "live/key_script.hpp"
#include "live/script_player.hpp"

namespace pcscreen::frontend {
namespace {

constexpr const char* kEditFooter =
    "Without --keys the editor runs live in this terminal, or with --window in a window (see\n"
    "pcscreen run --help for the keys, the mouse, the terminal and the window). With --keys\n"
    "it runs headless: the key script (docs/KEY_SCRIPTS.md) is its only input, and when the\n"
    "script is played out the screen it shows is printed (--text, --ansi) and written as a\n"
    "PNG (--png).\n"
    "\n"
    "The window shows the PC's monitor (SDL), --scale times, 4:3 with --aspect; Alt+Enter\n"
    "switches to full screen, F12 saves a PNG of the screen.\n"
    "\n"
    "In the editor: F1 the keys, F10 or Alt+letter the menus, F2 save, Alt+X exit.\n"
    "\n"
    "Exit status: 0 done, 1 the run or a file failed, 2 the command line was wrong or there\n"
    "is no terminal.";

int usage(std::ostream& err, const std::string& message) {
  err << "pcscreen edit: " << message << " (see pcscreen edit --help)\n";
  return kExitUsage;
}

}  // namespace

EditCommand::EditCommand(CLI::App& tool) {
  command_ = tool.add_subcommand("edit",
                                 "a text editor on the driver, live in this terminal or a "
                                 "window, or headless from a key script");
  command_->footer(kEditFooter);
  // The name is the placeholder; a type name as well would show it twice in --help.
  command_->add_option("FILE", file_, "the file to edit (a new one is made when saved)")
      ->type_name("");
  machine_.add_to(*command_, " (the mouse, M, is always asked for)");
  command_->add_option("--keys", keys_, "run headless with this key script as the input")
      ->type_name("SCRIPT");
  command_->add_option("--png", png_, "headless: write the last screen to this PNG file")
      ->type_name("FILE");
  auto* text = command_->add_flag("--text", text_, "headless: print the last screen as text");
  command_->add_flag("--ansi", ansi_, "headless: print it as ANSI-coloured text")->excludes(text);
  command_->add_option("--scale", scale_, "enlarge the PNG or the window by a whole factor")
      ->type_name("N")
      ->check(CLI::Range(1, 8));
  command_->add_option("--save-keys", save_keys_, "write the input as a key script to this file")
      ->type_name("FILE");
  auto* window = command_->add_flag("--window", window_, "run in a window instead of the terminal");
  command_->add_flag("--aspect", aspect_, "window: the 4:3 shape of the monitor's picture")
      ->needs(window);
  command_->add_flag("--quiet", quiet_, "live: the beep stays silent");
  add_graphics_option(*command_, graphics_, block_symbols_);
}

bool EditCommand::parsed() const {
  return command_->parsed();
}

int EditCommand::run(std::ostream& out, std::ostream& err,
                     const CliEnvironment& environment) const {
  if (const std::optional<std::string> problem = machine_.problem()) return usage(err, *problem);
  for (const std::string& note : machine_.notes())
    err << name() << ": " << note << "\n";
  if (window_ && !keys_.empty()) {
    return usage(err, "--window runs live and --keys headless: give one of them");
  }
  if (!keys_.empty()) return run_headless(out, err, environment);
  if (!png_.empty() || text_ || ansi_) {
    return usage(err, "--png, --text and --ansi show the screen of a headless run: add --keys");
  }
  const live::Application editor = apps::edit::editor_application({file_, machine_.letters()});
  if (window_) {
    window::LiveWindowOptions in_window;
    in_window.machine = machine_.machine();
    in_window.window.scale = scale_;
    in_window.window.aspect = aspect_;
    in_window.window.quiet = quiet_;
    in_window.window.title = file_.empty() ? "pcscreen edit" : "pcscreen edit " + file_;
    in_window.window.command = name();
    if (!save_keys_.empty()) in_window.save_keys = std::filesystem::path(save_keys_);
    return window::run_live_in_window(editor, in_window, err);
  }
  terminal::LiveRunOptions options;
  options.machine = machine_.machine();
  options.quiet = quiet_;
  options.graphics =
      terminal::graphics_view_named(graphics_).value_or(terminal::GraphicsView::kAuto);
  options.block_symbols =
      terminal::block_symbols_named(block_symbols_).value_or(terminal::BlockSymbols::kQuadrants);
  if (!save_keys_.empty()) options.save_keys = std::filesystem::path(save_keys_);
  options.command = name();
  return terminal::run_live_in_terminal(editor, options, err);
}

int EditCommand::run_headless(std::ostream& out, std::ostream& err,
                              const CliEnvironment& environment) const {
  try {
    live::KeyScript script = live::read_key_script_file(keys_);
    if (!save_keys_.empty()) {
      std::ofstream copy(save_keys_, std::ios::binary | std::ios::trunc);
      copy << live::format_key_script(script);
      if (!copy) {
        err << "pcscreen edit: cannot write " << save_keys_ << "\n";
        return kExitFailure;
      }
    }
    host::Session session(machine_.machine());
    apps::edit::EditorApp editor({file_, machine_.letters()});
    const live::HeadlessRun run = live::run_headless(session, std::ref(editor), std::move(script));
    for (const std::string& error : editor.errors())
      err << "pcscreen edit: " << error << "\n";
    if (!editor.errors().empty()) return kExitFailure;

    RenderOptions render;
    const ScreenPicture picture = render_display(display_hardware_of(session.machine()), render);
    if (text_ || ansi_ || png_.empty()) {
      const TextOutput output = text_   ? TextOutput::kPlain
                                : ansi_ ? TextOutput::kAnsi
                                        : TextOutput::kAuto;
      if (!print_screen_text(picture, output, environment, out)) {
        err << "pcscreen edit: the screen shows graphics, so there is no text to print\n";
      }
    }
    if (!png_.empty()) {
      const RgbImage image = sized_for_people(picture.image, scale_, false);
      write_png(png_, image);
      err << "pcscreen edit: wrote " << png_ << " (" << image.width() << "x" << image.height()
          << ")\n";
    }
    if (run.unplayed > 0) {
      err << "pcscreen edit: the editor exited with " << run.unplayed
          << " events of the script left unplayed\n";
    }
    return run.exit_status.value_or(kExitSuccess);
  } catch (const live::KeyScriptError& error) {
    err << "pcscreen edit: " << keys_ << ": " << error.what() << "\n";
    return kExitFailure;
  } catch (const std::exception& error) {
    err << "pcscreen edit: " << error.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace pcscreen::frontend
