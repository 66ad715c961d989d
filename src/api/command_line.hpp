// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pcscreen/pcscreen.hpp"

namespace pcscreen::api {

// The command line of a program built on the ready-made main (pcscreen_main, run_main).
struct CommandLine {
  Profile profile;
  bool headless = false;
  bool help = false;
  std::optional<std::vector<std::string>> keys;
  std::optional<std::string> script;  // the text of the --script file
  std::optional<std::string> script_path;
  TerminalOptions terminal;
  bool window = false;  // live in a window rather than the terminal
  WindowOptions window_options;
  std::optional<std::string> text;
  std::optional<std::string> ansi;
  std::optional<std::string> png;
  // What the library does not take: every argument after "--", and every one that is not an
  // option (does not start with '-').
  std::vector<std::string> program_args;
};

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitMisuse = 3;  // the run ended, but the host recorded a misuse

extern const char* const kCommandLineUsage;

// Reads argv over `command` (which holds the program's own profile) and checks everything it
// can before the program runs (key names, the key script's lines); returns the problem with
// the command line, or an empty string.
std::string parse_command_line(int argc, char** argv, CommandLine& command);

// Whether the run goes live: no keys or script, not asked to be headless, and a window asked
// for or both ends a terminal.
bool wants_live(const CommandLine& command);

// Runs the program as the command line says, live or headless, and writes the last screen.
// `run_live` and `run_headless` run the program on the session and return its exit status
// (headless: how the run ended); they may throw pcscreen::Error. Returns main's exit status.
int run_command(Session& session, const CommandLine& command, const std::string& name,
                const std::function<int()>& run_live,
                const std::function<HeadlessRun()>& run_headless);

// Writes the last screen where the command line asks; false, with a message on standard
// error, when one could not be written.
bool write_screens(Session& session, const CommandLine& command, const std::string& name);

// The program's name for messages and the window's title: argv[0] without its folders.
std::string program_name(int argc, char** argv);

// The usage text: the library's options, then the program's own help (may be empty).
std::string usage_text(const std::string& name, const std::string& program_help);

}  // namespace pcscreen::api
