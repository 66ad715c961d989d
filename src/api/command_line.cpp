// SPDX-License-Identifier: MIT
#include "api/command_line.hpp"

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <iterator>

#include "api/c_handle.hpp"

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
    "  --save-keys FILE live: save the input as a key script\n"
    "  --quiet          live: no sound (no BEL in the terminal)\n"
    "  --text FILE      write the last screen as plain text (\"-\": standard output)\n"
    "  --ansi FILE      write the last screen as ANSI-coloured text\n"
    "  --png FILE       write the last screen as a PNG picture\n";

std::string parse_command_line(int argc, char** argv, CommandLine& command) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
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
    const bool takes_value = option == "--adapter" || option == "--rows" || option == "--keys" ||
                             option == "--script" || option == "--save-keys" ||
                             option == "--scale" || option == "--text" || option == "--ansi" ||
                             option == "--png";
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
      command.keys = c_api::split_keys(value.c_str());
      command.headless = true;
    } else if (option == "--script") {
      std::ifstream file(value, std::ios::binary);
      if (!file) return "--script: cannot read " + value;
      command.script = std::string(std::istreambuf_iterator<char>(file), {});
      command.script_path = value;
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
  return {};
}

bool wants_live(const CommandLine& command) {
  if (command.headless || command.keys || command.script) return false;
  return command.window || (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO));
}

namespace {

bool write_text_file(const std::string& path, const std::string& text) {
  if (path == "-") {
    std::cout << text << std::flush;
    return static_cast<bool>(std::cout);
  }
  std::ofstream file(path, std::ios::binary);
  file << text;
  return static_cast<bool>(file);
}

}  // namespace

bool write_screens(Session& session, const CommandLine& command, const std::string& name) {
  bool ok = true;
  const auto deliver = [&](const std::optional<std::string>& path, auto make) {
    if (!path) return;
    try {
      if (!write_text_file(*path, make())) {
        std::cerr << name << ": cannot write " << *path << "\n";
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
  try {
    if (wants_live(command)) {
      status = run_live();
    } else {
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
  return status;
}

}  // namespace pcscreen::api
