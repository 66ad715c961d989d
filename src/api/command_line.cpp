#include "api/command_line.hpp"

#include <unistd.h>

#include <fstream>
#include <iostream>

#include "api/c_handle.hpp"

namespace pcscreen::api {

const char* const kCommandLineUsage =
    "Options:\n"
    "  --adapter NAME   display adapter (mda, hercules, cga, ega, ega-mono, ega-cga, mcga,\n"
    "                   mcga-mono, mcga-digital, vga, vga-mono)\n"
    "  --rows N         text rows (25; 28 and 50 on a VGA, 43 on an EGA or VGA)\n"
    "  --mouse          a two-button mouse\n"
    "  --headless       run without a terminal\n"
    "  --keys \"KEYS\"    the keys a headless run reads, blank-separated (\"Down Enter\")\n"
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
    const bool takes_value = option == "--adapter" || option == "--rows" || option == "--keys" ||
                             option == "--text" || option == "--ansi" || option == "--png";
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
    } else if (option == "--text") {
      command.text = value;
    } else if (option == "--ansi") {
      command.ansi = value;
    } else {
      command.png = value;
    }
  }
  return {};
}

bool wants_terminal(const CommandLine& command) {
  return !command.headless && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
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

}  // namespace pcscreen::api
