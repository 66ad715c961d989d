// SPDX-License-Identifier: MIT
#include "frontend/cli/run_command.hpp"

#include <CLI/CLI.hpp>

#include "apps/registry.hpp"
#include "frontend/cli/cli_app.hpp"

namespace pcscreen::frontend {

namespace {

// Puts the run subcommand on the command line, looks the named application up in the registry and
// starts it headless or live. The parser only collects the name and the files; run() checks them
// against the registry entry, then lets the option groups check theirs. The application is made
// last, once nothing is left to refuse, and its letters and files are given to it at that moment.
constexpr const char* kRunFooter =
    "The application runs on the driver on an emulated PC, live in this terminal, in real\n"
    "time: the timer ticks 18.2 times a second, keys and the mouse reach the PC's keyboard\n"
    "controller and mouse driver as a PC's would. Alt+X quits every built-in application.\n"
    "\n"
    "Keys: letters, digits, Ctrl and Alt combinations, F1 to F12 with Shift, Ctrl and Alt, the\n"
    "cursor keys and the keypad, as the terminal reports them. Ctrl+C reaches the application\n"
    "as Ctrl+C; Ctrl+\\ is Ctrl+Break. Ctrl+Z suspends pcscreen with the terminal given\n"
    "back, and fg carries on. The mouse reports the cell under the pointer and its buttons.\n"
    "\n"
    "The screen sits at the top left of the terminal; a smaller terminal shows a view of it\n"
    "that follows the cursor, and Shift+Alt with an arrow pans it. The graphics mode's text\n"
    "is sent as text (--graphics). The beep rings the terminal's bell unless --quiet.\n"
    "Colours: 24-bit when COLORTERM is truecolor or 24bit, otherwise the terminal's 16.\n"
    "The terminal is given back as it was on every way out: quitting, an error, Ctrl+Z, and\n"
    "the signals INT, TERM, HUP, QUIT, ABRT and SEGV.\n"
    "\n"
    "Exit status: the application's (0 when it quit normally), 1 the run failed or the\n"
    "terminal's input ended, 2 the command line was wrong or there is no terminal.\n"
    "\n"
    "--window shows the PC's monitor in a window instead (SDL): the picture dot for dot,\n"
    "--scale times, 4:3 with --aspect (without --window these two change nothing, and it is\n"
    "said); Alt+Enter full screen, F12 saves a PNG of the screen\n"
    "(pcscreen-N.png here), Ctrl+Pause is Ctrl+Break, the speaker sounds unless --quiet.\n"
    "Without a display it says so and exits with 1 (SDL_VIDEODRIVER=offscreen runs unseen).\n"
    "\n"
    "--keys \"NAMES\" or --script FILE runs the application headless instead, as pcscreen edit\n"
    "and the library's ready-made main do: that is its only input, and the screen it ends on\n"
    "goes to --text FILE, --ansi FILE (\"-\": standard output) and --png FILE, or is printed.";

// Built from the registry, so an application added there appears in --help without a change here.
// Each one gets an indented line of its usage and its summary.
std::string app_list() {
  std::string text = "the application:";
  for (const apps::AppEntry& app : apps::built_in_apps())
    text += "\n  " + app.usage + ": " + app.summary;
  return text;
}

// Returns the usage status along with printing, so that a failed check in run() is a single return
// statement.
int usage(std::ostream& err, const std::string& message) {
  err << "pcscreen run: " << message << " (see pcscreen run --help)\n";
  return kExitUsage;
}

}  // namespace

// As the parser writes into the members registered here, the object must not move before parsing
// is done.
RunCommand::RunCommand(CLI::App& tool) {
  command_ = tool.add_subcommand("run",
                                 "run a built-in application on the driver, live in this "
                                 "terminal or a window (keys: a key and mouse tester; edit)");
  command_->footer(kRunFooter);
  command_->add_option("APP", app_, app_list())->required();
  // Any number of files is taken here, because how many are right depends on the application,
  // which run() looks up.
  command_->add_option("FILE", files_, "the files the application works on")->type_name("FILE");
  machine_.add_to(*command_, ", M mouse");
  headless_.add_to(*command_);
  live_.add_to(*command_);
}

bool RunCommand::parsed() const {
  return command_->parsed();
}

int RunCommand::run(std::ostream& out, std::ostream& err, const CliEnvironment& environment) const {
  const std::optional<apps::AppEntry> app = apps::find_app(app_);
  if (!app) return usage(err, "no application called '" + app_ + "'");
  // The count must match exactly, too many being as wrong as too few: an entry with files equal to
  // 1 and none given reports "takes 1 file".
  if (files_.size() != app->files) {
    return usage(err, "'" + app->usage + "' takes " + std::to_string(app->files) +
                          (app->files == 1 ? " file" : " files"));
  }
  if (const std::optional<std::string> problem = machine_.problem()) return usage(err, *problem);
  for (const std::string& note : machine_.notes())
    err << name() << ": " << note << "\n";
  if (const std::optional<std::string> note = live_.note()) err << name() << ": " << *note << "\n";
  // The headless input is checked before the live options, so with --window and an unknown key
  // name together the message is about the key. EditCommand asks in the other order and would name
  // --window.
  if (const std::optional<std::string> problem = headless_.problem()) return usage(err, *problem);
  if (const std::optional<std::string> problem = live_.problem(headless_.wanted())) {
    return usage(err, *problem);
  }
  const live::Application application = app->make(apps::AppArguments{machine_.letters(), files_});
  if (headless_.wanted()) {
    // The factor 1 leaves the PNG at its own size; --scale belongs to the window and is not used
    // here.
    return headless_.run(application, machine_.machine(), 1, name(), out, err, environment);
  }
  // The title holds the application's name only, without its files.
  return live_.run(application, machine_.machine(), "pcscreen run " + app_, name(), err);
}

}  // namespace pcscreen::frontend
