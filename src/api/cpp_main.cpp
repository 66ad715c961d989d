// SPDX-License-Identifier: MIT
// The ready-made main() of the C++ interface.
#include <iostream>
#include <optional>
#include <string>

#include "api/command_line.hpp"

namespace pcscreen {

int run_main(int argc, char** argv, const Program& program, const Profile& profile) {
  using namespace api;
  const std::string name = program_name(argc, argv);
  CommandLine command;
  command.profile = profile;
  command.window_options.title = name;
  const std::string problem =
      argv != nullptr ? parse_command_line(argc, argv, command) : std::string();
  if (command.help) {
    std::cout << usage_text(name, profile.program_help);
    return 0;
  }
  if (!problem.empty()) {
    std::cerr << name << ": " << problem << " (see " << name << " --help)\n";
    return kExitUsage;
  }
  std::optional<Session> session;
  try {
    session.emplace(command.profile);
  } catch (const Error& e) {
    std::cerr << name << ": " << e.what() << " (see " << name << " --help)\n";
    return kExitUsage;
  }
  session->set_program_args(command.program_args);
  return run_command(
      *session, command, name,
      [&] {
        return command.window ? session->run_window(program, command.window_options)
                              : session->run_terminal(program, command.terminal);
      },
      [&] {
        if (command.script) return session->run_script(program, *command.script);
        if (command.keys) return session->run_headless(program, *command.keys);
        return session->run_headless(program);
      });
}

}  // namespace pcscreen
