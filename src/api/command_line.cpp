// SPDX-License-Identifier: MIT
#include "api/command_line.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "api/c_handle.hpp"
#include "live/run_input.hpp"

namespace pcscreen::api {

const char* const kCommandLineUsage =
    "Options:\n"
    "  --adapter NAME   display adapter (mda, hercules, cga, ega, ega-mono, ega-cga, mcga,\n"
    "                   mcga-mono, mcga-digital, vga, vga-mono)\n"
    "  --rows N         text rows (25; 28 and 50 on a VGA, 43 on an EGA or VGA)\n"
    "  --mouse          a two-button mouse\n"
    "  --headless       run without a terminal, even where there is one\n"
    "  --script FILE    run headless from this key script (docs/KEY_SCRIPTS.md)\n"
    "  --keys \"KEYS\"    run headless from these keys, blank-separated (\"Down Enter\")\n"
    "  --window         live in a window instead of the terminal\n"
    "  --scale N        the window's picture enlarged N times (1 to 8)\n"
    "  --aspect         the window's picture in the 4:3 shape of the monitor\n"
    "  --record FILE    live in the terminal: an asciicast v2 recording of it\n"
    "  --save-keys FILE live: save the input as a key script\n"
    "  --quiet          live: no sound (no BEL in the terminal)\n"
    "  --text FILE      write the last screen as plain text (\"-\": standard output)\n"
    "  --ansi FILE      write the last screen as ANSI-coloured text\n"
    "  --png FILE       write the last screen as a PNG picture\n";

std::string program_name(int argc, char** argv) {
  if (argc <= 0 || argv == nullptr || argv[0] == nullptr || argv[0][0] == '\0') return "pcscreen";
  const std::string path = argv[0];
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
}

std::string usage_text(const std::string& name, const std::string& program_help) {
  std::string text = "Usage: " + name + " [options] [--] [arguments]\n" + kCommandLineUsage;
  text +=
      "  --               what follows goes to the program, options included; so does every\n"
      "                   argument that is not an option\n";
  if (!program_help.empty()) {
    text += "\n" + program_help;
    if (text.back() != '\n') text += '\n';
  }
  return text;
}

std::string parse_command_line(int argc, char** argv, CommandLine& command) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--") {
      for (++i; i < argc; ++i)
        command.program_args.emplace_back(argv[i]);
      break;
    }
    if (option.empty() || option[0] != '-' || option == "-") {
      command.program_args.push_back(option);
      continue;
    }
    if (option == "--help" || option == "-h") {
      command.help = true;
      continue;
    }
    if (option == "--headless") {
      command.headless = true;
      continue;
    }
    if (option == "--mouse") {
      command.profile.mouse_buttons = 2;
      continue;
    }
    if (option == "--quiet") {
      command.terminal.quiet = true;
      command.window_options.quiet = true;
      continue;
    }
    if (option == "--window") {
      command.window = true;
      continue;
    }
    if (option == "--aspect") {
      command.window_options.aspect = true;
      continue;
    }
    const bool takes_value = option == "--adapter" || option == "--rows" || option == "--keys" ||
                             option == "--script" || option == "--save-keys" ||
                             option == "--record" || option == "--scale" || option == "--text" ||
                             option == "--ansi" || option == "--png";
    if (!takes_value) return "unknown option \"" + option + "\"";
    if (i + 1 >= argc) return option + " needs a value";
    const std::string value = argv[++i];
    if (option == "--adapter") {
      const std::optional<Adapter> adapter = adapter_from_name(value);
      if (!adapter) return "--adapter: unknown adapter \"" + value + "\"";
      command.profile.adapter = *adapter;
    } else if (option == "--rows") {
      try {
        command.profile.rows = std::stoi(value);
      } catch (const std::exception&) {
        return "--rows: \"" + value + "\" is not a number";
      }
    } else if (option == "--keys") {
      // The same checks as every entry point's: each name is known before anything runs.
      const live::RunInput input = live::input_from_key_names(value);
      if (!input.problem.empty()) return input.problem;
      command.keys = c_api::split_keys(value.c_str());
      command.headless = true;
    } else if (option == "--script") {
      const live::RunInput input = live::input_from_script_file(value);
      if (!input.problem.empty()) return input.problem;
      std::ifstream file(value, std::ios::binary);
      command.script = std::string(std::istreambuf_iterator<char>(file), {});
      command.script_path = value;
    } else if (option == "--record") {
      command.terminal.record = value;
    } else if (option == "--save-keys") {
      command.terminal.save_keys = value;
      command.window_options.save_keys = value;
    } else if (option == "--scale") {
      try {
        command.window_options.scale = std::stoi(value);
      } catch (const std::exception&) {
        return "--scale: \"" + value + "\" is not a number";
      }
      if (command.window_options.scale < 1 || command.window_options.scale > 8) {
        return "--scale: a whole factor from 1 to 8";
      }
    } else if (option == "--text") {
      command.text = value;
    } else if (option == "--ansi") {
      command.ansi = value;
    } else {
      command.png = value;
    }
  }
  if (command.keys && command.script) return "--keys and --script exclude each other";
  if (command.window && (command.keys || command.script || command.headless)) {
    return "--window runs live, so it takes no --keys, --script or --headless";
  }
  if (command.window && !command.terminal.record.empty()) {
    return "--record records the terminal, not --window";
  }
#ifdef __EMSCRIPTEN__
  // In the browser the page is the only place a live run can show: there is no terminal.
  if (!command.keys && !command.script && !command.headless) command.window = true;
#endif
  return {};
}

bool wants_live(const CommandLine& command) {
  if (command.headless || command.keys || command.script) return false;
  // A window needs no terminal. Without one, both input and output must be terminals, so a run in
  // a pipe goes headless.
  return command.window || (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO));
}

namespace {

bool write_text_file(const std::string& path, const std::string& text) {
  if (path == "-") {
    // Flushed before the state is tested, so that a failure to write shows up in the result.
    std::cout << text << std::flush;
    return static_cast<bool>(std::cout);
  }
  std::ofstream file(path, std::ios::binary);
  file << text;
  return static_cast<bool>(file);
}

// Why a file could not be written, as the system says it.
std::string reason() {
  return errno != 0 ? std::string(": ") + std::strerror(errno) : std::string();
}

}  // namespace

bool write_screens(Session& session, const CommandLine& command, const std::string& name) {
  bool ok = true;
  const auto deliver = [&](const std::optional<std::string>& path, auto make) {
    if (!path) return;
    try {
      const std::string text = make();
      errno = 0;
      if (!write_text_file(*path, text)) {
        std::cerr << name << ": cannot write " << *path << reason() << "\n";
        ok = false;
      }
    } catch (const Error& e) {
      std::cerr << name << ": " << e.what() << "\n";
      ok = false;
    }
  };
  deliver(command.text, [&] { return session.text(Screen::kLast); });
  deliver(command.ansi, [&] { return session.ansi(Colours::kSixteen, Screen::kLast); });
  if (command.png) {
    try {
      session.save_png(*command.png, Screen::kLast);
    } catch (const Error& e) {
      std::cerr << name << ": " << e.what() << "\n";
      ok = false;
    }
  }
  return ok;
}

int run_command(Session& session, const CommandLine& command, const std::string& name,
                const std::function<int()>& run_live,
                const std::function<HeadlessRun()>& run_headless) {
  int status = kExitFailure;
  bool failed = false;
  // An option that cannot apply is said, and the run goes on without it.
  if (!command.window && (command.window_options.aspect || command.window_options.scale != 1)) {
    std::cerr << name
              << ": --scale and --aspect are for the window; without --window they "
                 "change nothing\n";
  }
  try {
    if (wants_live(command)) {
      status = run_live();
    } else {
      if (!command.headless && !command.keys && !command.script) {
        std::cerr << name
                  << ": standard input and output are not both a terminal, so the program runs "
                     "headless with no input (--keys, --script or --window give it some)\n";
      }
      const HeadlessRun run = run_headless();
      // A headless run that used up its input has done what it was asked.
      status = run.script_ended ? 0 : run.exit_status.value_or(0);
      if (run.unplayed > 0) {
        std::cerr << name << ": the program returned with " << run.unplayed
                  << " events of its input left\n";
      }
    }
  } catch (const Error& e) {
    std::cerr << name << ": " << e.what() << "\n";
    failed = true;
  }
  const bool written = write_screens(session, command, name);
  if (failed || !written) return kExitFailure;
  // What the host saw misused is said at the end of every run, and the exit status says so.
  const std::vector<std::string> misuses = session.host_report().errors;
  if (!misuses.empty()) {
    std::cerr << name << ": the host saw " << misuses.size()
              << (misuses.size() == 1 ? " misuse:\n" : " misuses:\n");
    for (const std::string& misuse : misuses)
      std::cerr << "  " << misuse << "\n";
    return kExitMisuse;
  }
  return status;
}

}  // namespace pcscreen::api
