// SPDX-License-Identifier: MIT
#include "frontend/cli/headless_options.hpp"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "frontend/cli/cli_app.hpp"
#include "frontend/cli/screenshot.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/output/png_io.hpp"
#include "frontend/render/recovery/screen_text.hpp"
#include "host/session.hpp"
#include "live/script_player.hpp"

namespace pcscreen::frontend {

// Takes a run from option strings to a finished screen: input() turns the key names or the script
// into events, problem() checks them, and run() plays them into a fresh session and writes out the
// screen it ends on. problem() has to come before run(), which uses the parsed script without
// testing it again.
void HeadlessOptions::add_to(CLI::App& command) {
  auto* keys =
      command.add_option("--keys", keys_, "run headless from these key names (\"Down Enter\")")
          ->type_name("\"KEYS\"");
  // The parser refuses both inputs together, so input() never has to choose between two that were
  // given.
  command.add_option("--script", script_, "run headless from this key script")
      ->type_name("FILE")
      ->excludes(keys);
  command
      .add_option("--text", text_,
                  "headless: write the last screen as plain text to FILE (\"-\": standard output)")
      ->type_name("FILE");
  command.add_option("--ansi", ansi_, "headless: write it as ANSI-coloured text to FILE")
      ->type_name("FILE");
  command.add_option("--png", png_, "headless: write it as a PNG picture to FILE")
      ->type_name("FILE");
}

// Nothing is kept between calls, so the input is built anew each time. Without --keys the script
// path is used even if it is empty, so wanted() has to be asked first.
live::RunInput HeadlessOptions::input() const {
  return !keys_.empty() ? live::input_from_key_names(keys_) : live::input_from_script_file(script_);
}

std::optional<std::string> HeadlessOptions::problem() const {
  if (!wanted()) {
    if (!png_.empty() || !text_.empty() || !ansi_.empty()) {
      return "--png, --text and --ansi show the screen of a headless run: add --keys or --script";
    }
    return std::nullopt;
  }
  const live::RunInput checked = input();
  if (!checked.problem.empty()) return checked.problem;
  return std::nullopt;
}

namespace {

// Writes `text` to the file, or to `out` for "-"; false, with the system's reason, when it
// cannot be written.
bool write_text(const std::string& path, const std::string& text, std::ostream& out,
                std::string& reason) {
  if (path == "-") {
    // The flush comes before the test, so that a failure to pass the text on shows in the stream's
    // state.
    out << text << std::flush;
    return static_cast<bool>(out);
  }
  // Cleared so that an old error from some earlier call is not reported as the reason here.
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  if (file) return true;
  reason = errno != 0 ? std::strerror(errno) : "write failed";
  return false;
}

}  // namespace

int HeadlessOptions::run(const live::Application& application, const pc::MachineConfig& machine,
                         int scale, const std::string& command, std::ostream& out,
                         std::ostream& err, const CliEnvironment& environment) const {
  live::RunInput checked = input();
  // Declared outside the try block because the last screen is drawn from its machine after the
  // run.
  host::Session session(machine);
  live::HeadlessRun run;
  try {
    run = live::run_headless(session, application, std::move(*checked.script));
  } catch (const live::KeyScriptError& e) {
    err << command << ": " << e.what() << "\n";
    return kExitFailure;
  }
  const DisplayHardware hardware = display_hardware_of(session.machine());
  ScreenPicture picture = render_display(hardware, {});
  // A graphics screen's text is what the recovery reads back from its dots.
  if (!picture.text) picture.text = recovered_screen_text(hardware);
  // One failed output does not stop the others: with a bad --text path and a good --png path the
  // PNG is still written, and only the exit status tells of the failure.
  bool written = true;
  const auto deliver = [&](const std::string& path, TextOutput output) {
    // The text is built in memory first, so a screen without text leaves an existing file
    // untouched.
    std::ostringstream text;
    if (!print_screen_text(picture, output, environment, text)) {
      err << command << ": the screen shows graphics, so there is no text to write\n";
      written = false;
      return;
    }
    std::string reason;
    if (!write_text(path, text.str(), out, reason)) {
      err << command << ": cannot write " << path << ": " << reason << "\n";
      written = false;
    }
  };
  if (!text_.empty()) deliver(text_, TextOutput::kPlain);
  if (!ansi_.empty()) deliver(ansi_, TextOutput::kAnsi);
  // Only a run that asked for no file prints its screen; --png alone prints no text.
  if (text_.empty() && ansi_.empty() && png_.empty()) deliver("-", TextOutput::kAuto);
  if (!png_.empty()) {
    try {
      const RgbImage image = sized_for_people(picture.image, scale, false);
      write_png(png_, image);
      err << command << ": wrote " << png_ << " (" << image.width() << "x" << image.height()
          << ")\n";
    } catch (const std::exception& e) {
      err << command << ": " << e.what() << "\n";
      written = false;
    }
  }
  // Input left over is only reported; it does not change the exit status.
  if (run.unplayed > 0) {
    err << command << ": the application exited with " << run.unplayed
        << " events of its input left unplayed\n";
  }
  if (!written) return kExitFailure;
  // The application's own status counts only when every output was written; without one the run is
  // a success.
  return run.exit_status.value_or(kExitSuccess);
}

}  // namespace pcscreen::frontend
