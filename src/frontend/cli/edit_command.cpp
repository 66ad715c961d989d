// SPDX-License-Identifier: MIT
#include "frontend/cli/edit_command.hpp"

#include <CLI/CLI.hpp>

#include <fstream>

#include "apps/edit/edit_app.hpp"
#include "frontend/cli/cli_app.hpp"
#include "frontend/cli/screenshot.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/output/png_io.hpp"
#include "frontend/render/renderer.hpp"
#include "host/session.hpp"
#include "live/key_script.hpp"
#include "live/script_player.hpp"

namespace pcscreen::frontend {
namespace {

// Puts the edit subcommand on the tool's command line and, once the parser has filled in the
// options, decides between a headless and a live run. The option groups for the machine, the
// headless input and the live view each check their own part; run() asks them in turn and stops at
// the first problem with the usage status. After that the same file name and option letters go
// into the editor on either path, and only the headless one can read the editor's own errors
// afterwards.
constexpr const char* kEditFooter =
    "Without --keys or --script the editor runs live in this terminal, or with --window in a\n"
    "window (see pcscreen run --help for the keys, the mouse, the terminal and the window).\n"
    "With --keys (key names) or --script (a key script file) it runs headless: that is its\n"
    "only input, and when it is played out the screen it shows is written as text (--text\n"
    "FILE, --ansi FILE, \"-\" for standard output; printed when no file is asked for) and as a\n"
    "PNG (--png FILE).\n"
    "\n"
    "The window shows the PC's monitor (SDL), --scale times, 4:3 with --aspect (without\n"
    "--window these two change nothing, and it is said); Alt+Enter switches to full screen,\n"
    "F12 saves a PNG of the screen. Live in the terminal, --record FILE writes what the\n"
    "terminal is sent as an asciicast v2 recording, and --dump-screen FILE the emulated\n"
    "screen's cells after every frame, as with pcscreen run.\n"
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

// The parser keeps references to the members registered here and fills them while it parses, so
// this object has to stay at the same address from construction until parsing is done.
EditCommand::EditCommand(CLI::App& tool) {
  command_ = tool.add_subcommand("edit",
                                 "a text editor on the driver, live in this terminal or a "
                                 "window, or headless from a key script");
  command_->footer(kEditFooter);
  // The name is the placeholder; a type name as well would show it twice in --help.
  command_->add_option("FILE", file_, "the file to edit (a new one is made when saved)")
      ->type_name("");
  machine_.add_to(*command_, " (the mouse, M, is always asked for)");
  headless_.add_to(*command_);
  live_.add_to(*command_);
}

bool EditCommand::parsed() const {
  return command_->parsed();
}

// Notes go to `err` as soon as the machine options pass, so a run that then fails a later check
// has already printed them.
int EditCommand::run(std::ostream& out, std::ostream& err,
                     const CliEnvironment& environment) const {
  if (const std::optional<std::string> problem = machine_.problem()) return usage(err, *problem);
  for (const std::string& note : machine_.notes())
    err << name() << ": " << note << "\n";
  if (const std::optional<std::string> note = live_.note()) err << name() << ": " << *note << "\n";
  if (const std::optional<std::string> problem = live_.problem(headless_.wanted())) {
    return usage(err, *problem);
  }
  // run_headless() dereferences the parsed script without testing it, so this check has to come
  // first.
  if (const std::optional<std::string> problem = headless_.problem()) return usage(err, *problem);
  if (headless_.wanted()) return run_headless(out, err, environment);
  const live::Application editor = apps::edit::editor_application({file_, machine_.letters()});
  // The title carries the file name only when there is one: "a.txt" gives "pcscreen edit a.txt".
  return live_.run(editor, machine_.machine(),
                   file_.empty() ? "pcscreen edit" : "pcscreen edit " + file_, name(), err);
}

int EditCommand::run_headless(std::ostream& out, std::ostream& err,
                              const CliEnvironment& environment) const {
  try {
    // The script is saved before the run, so the copy is there even when the run itself fails.
    if (const std::string& save_keys = live_.save_keys(); !save_keys.empty()) {
      std::ofstream copy(save_keys, std::ios::binary | std::ios::trunc);
      copy << live::format_key_script(*headless_.input().script);
      // A file that could not be opened also leaves the stream failed, so this test covers that
      // case too.
      if (!copy) {
        err << "pcscreen edit: cannot write " << save_keys << "\n";
        return kExitFailure;
      }
    }
    apps::edit::EditorApp editor({file_, machine_.letters()});
    // std::ref passes this very editor instead of a copy, so errors() below sees what the run
    // collected.
    const int status =
        headless_.run(std::ref(editor), machine_.machine(), 1, name(), out, err, environment);
    for (const std::string& error : editor.errors())
      err << "pcscreen edit: " << error << "\n";
    // An error of the editor outranks the run's status: status 0 with one error still returns
    // kExitFailure.
    return editor.errors().empty() ? status : kExitFailure;
  } catch (const std::exception& error) {
    err << "pcscreen edit: " << error.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace pcscreen::frontend
