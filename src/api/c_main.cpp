// The ready-made main() of the C interface, for ported programs and the examples.
#include <iostream>
#include <memory>
#include <string>

#include "api/c_handle.hpp"
#include "api/command_line.hpp"

extern "C" int pcscreen_main(int argc, char** argv, const pcscreen_profile* profile,
                             pcscreen_program program, void* user) {
  using namespace pcscreen::api;
  const std::string name = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "pcscreen";
  try {
    if (program == nullptr) {
      std::cerr << name << ": no program to run\n";
      return kExitFailure;
    }
    CommandLine command;
    command.profile = pcscreen::c_api::profile_of(profile);
    const std::string problem =
        argv != nullptr ? parse_command_line(argc, argv, command) : std::string();
    if (command.help) {
      std::cout << "Usage: " << name << " [options]\n" << kCommandLineUsage;
      return 0;
    }
    if (!problem.empty()) {
      std::cerr << name << ": " << problem << " (see " << name << " --help)\n";
      return kExitUsage;
    }
    std::unique_ptr<pcscreen_session> session;
    try {
      session = std::make_unique<pcscreen_session>(command.profile);
    } catch (const pcscreen::Error& e) {
      std::cerr << name << ": " << e.what() << " (see " << name << " --help)\n";
      return kExitUsage;
    }
    int status = 0;
    int error = PCSCREEN_E_NOT_SUPPORTED;
    if (wants_terminal(command)) {
      error = pcscreen_run_terminal(session.get(), program, user, &status);
      if (error == PCSCREEN_E_NOT_SUPPORTED) {
        std::cerr << name << ": " << pcscreen_last_message(session.get()) << "; running headless\n";
      }
    }
    if (error == PCSCREEN_E_NOT_SUPPORTED) {
      std::string keys;
      if (command.keys) {
        for (const std::string& key : *command.keys)
          keys += key + " ";
      }
      error = pcscreen_run_headless(session.get(), program, user,
                                    command.keys ? keys.c_str() : nullptr, &status);
    }
    if (error != PCSCREEN_OK) {
      std::cerr << name << ": " << pcscreen_error_text(error);
      const std::string message = pcscreen_last_message(session.get());
      if (!message.empty()) std::cerr << ": " << message;
      std::cerr << "\n";
    }
    const bool written = write_screens(session->cpp, command, name);
    if (error != PCSCREEN_OK || !written) return kExitFailure;
    return status;
  } catch (const std::exception& e) {
    std::cerr << name << ": " << e.what() << "\n";
    return kExitFailure;
  } catch (...) {
    return kExitFailure;
  }
}
