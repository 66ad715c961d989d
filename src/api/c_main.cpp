// The C interface: a ready-made main() for ported programs and the examples.
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "api/c_handle.hpp"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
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

struct Command {
  pcscreen_profile profile{};
  bool headless = false;
  const char* keys = nullptr;
  const char* text = nullptr;
  const char* ansi = nullptr;
  const char* png = nullptr;
};

// Parses the command line into `command`; an empty string when it is right, else the problem.
std::string parse(int argc, char** argv, Command& command, bool& help) {
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (option == "--help" || option == "-h") {
      help = true;
    } else if (option == "--headless") {
      command.headless = true;
    } else if (option == "--mouse") {
      command.profile.mouse_buttons = 2;
    } else if (option == "--adapter" || option == "--rows" || option == "--keys" ||
               option == "--text" || option == "--ansi" || option == "--png") {
      const char* argument = value();
      if (argument == nullptr) return option + " needs a value";
      if (option == "--adapter") {
        if (pcscreen_adapter_from_name(argument, &command.profile.adapter) != PCSCREEN_OK) {
          return std::string("--adapter: unknown adapter \"") + argument + "\"";
        }
      } else if (option == "--rows") {
        command.profile.rows = std::atoi(argument);
        if (command.profile.rows <= 0) return std::string("--rows: \"") + argument + "\"";
      } else if (option == "--keys") {
        command.keys = argument;
        command.headless = true;
      } else if (option == "--text") {
        command.text = argument;
      } else if (option == "--ansi") {
        command.ansi = argument;
      } else {
        command.png = argument;
      }
    } else {
      return "unknown option \"" + option + "\"";
    }
  }
  return {};
}

bool write_text_file(const char* path, const std::string& text) {
  if (std::strcmp(path, "-") == 0) {
    std::cout << text << std::flush;
    return static_cast<bool>(std::cout);
  }
  std::ofstream file(path, std::ios::binary);
  file << text;
  return static_cast<bool>(file);
}

// Writes the last screen where the command asks; false (with a message) when it cannot.
bool write_screens(pcscreen_session* session, const Command& command, const char* name) {
  bool ok = true;
  const auto text_of = [&](bool ansi, std::string& text) {
    size_t needed = 0;
    const int colours = PCSCREEN_COLOURS_16;
    int error =
        ansi ? pcscreen_screen_ansi(session, PCSCREEN_SCREEN_LAST, colours, nullptr, 0, &needed)
             : pcscreen_screen_text(session, PCSCREEN_SCREEN_LAST, nullptr, 0, &needed);
    if (error == PCSCREEN_E_BUFFER_TOO_SMALL) {
      text.assign(needed, '\0');
      error =
          ansi ? pcscreen_screen_ansi(session, PCSCREEN_SCREEN_LAST, colours, text.data(), needed,
                                      nullptr)
               : pcscreen_screen_text(session, PCSCREEN_SCREEN_LAST, text.data(), needed, nullptr);
      text.resize(needed - 1);
    }
    return error;
  };
  for (const bool ansi : {false, true}) {
    const char* path = ansi ? command.ansi : command.text;
    if (path == nullptr) continue;
    std::string text;
    const int error = text_of(ansi, text);
    if (error != PCSCREEN_OK) {
      std::cerr << name << ": " << pcscreen_error_text(error) << "\n";
      ok = false;
    } else if (!write_text_file(path, text)) {
      std::cerr << name << ": cannot write " << path << "\n";
      ok = false;
    }
  }
  if (command.png != nullptr) {
    const int error = pcscreen_save_png(session, PCSCREEN_SCREEN_LAST, command.png, 1);
    if (error != PCSCREEN_OK) {
      std::cerr << name << ": " << pcscreen_last_message(session) << "\n";
      ok = false;
    }
  }
  return ok;
}

}  // namespace

extern "C" int pcscreen_main(int argc, char** argv, const pcscreen_profile* profile,
                             pcscreen_program program, void* user) {
  const char* name = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "pcscreen";
  if (program == nullptr) {
    std::cerr << name << ": no program to run\n";
    return kExitFailure;
  }
  Command command;
  if (profile != nullptr) command.profile = *profile;
  bool help = false;
  const std::string problem = argv != nullptr ? parse(argc, argv, command, help) : std::string();
  if (help) {
    std::cout << "Usage: " << name << " [options]\n" << kUsage;
    return 0;
  }
  if (!problem.empty()) {
    std::cerr << name << ": " << problem << " (see " << name << " --help)\n";
    return kExitUsage;
  }

  pcscreen_session* session = nullptr;
  int error = pcscreen_create(&command.profile, &session);
  if (error != PCSCREEN_OK) {
    std::cerr << name << ": " << pcscreen_error_text(error) << "\n";
    return error == PCSCREEN_E_BAD_ARGUMENT ? kExitUsage : kExitFailure;
  }
  int status = 0;
  const bool live = !command.headless && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  if (live) {
    error = pcscreen_run_terminal(session, program, user, &status);
    if (error == PCSCREEN_E_NOT_SUPPORTED) {
      std::cerr << name << ": " << pcscreen_last_message(session) << "; running headless\n";
    }
  }
  if (!live || error == PCSCREEN_E_NOT_SUPPORTED) {
    error = pcscreen_run_headless(session, program, user, command.keys, &status);
  }
  if (error != PCSCREEN_OK) {
    std::cerr << name << ": " << pcscreen_error_text(error);
    const std::string message = pcscreen_last_message(session);
    if (!message.empty()) std::cerr << ": " << message;
    std::cerr << "\n";
  }
  const bool written = write_screens(session, command, name);
  pcscreen_destroy(session);
  if (error != PCSCREEN_OK || !written) return kExitFailure;
  return status;
}
