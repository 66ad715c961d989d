// SPDX-License-Identifier: MIT
// The ready-made main() of the C interface, for ported programs and the examples.
#include <iostream>
#include <memory>
#include <string>

#include "api/c_handle.hpp"
#include "api/command_line.hpp"

namespace {

// Runs a C call that may fail; its failure becomes a pcscreen::Error for the command runner.
void check(pcscreen_session* session, int error) {
  if (error != PCSCREEN_OK) {
    // The message joins the general text for the code with the session's own detail. It has to be
    // fetched now, because the next guarded call on the session clears it.
    throw pcscreen::Error(
        static_cast<pcscreen::ErrorCode>(error),
        std::string(pcscreen_error_text(error)) + ": " + pcscreen_last_message(session));
  }
}

}  // namespace

// Parses the command line, builds the session and passes run_command two ways of running the
// program, live and headless. Exceptions stop here and become an exit status, since the caller is
// C.
extern "C" int pcscreen_main(int argc, char** argv, const pcscreen_profile* profile,
                             pcscreen_program program, void* user) {
  using namespace pcscreen::api;
  const std::string name = pcscreen::api::program_name(argc, argv);
  try {
    if (program == nullptr) {
      std::cerr << name << ": no program to run\n";
      return kExitFailure;
    }
    CommandLine command;
    command.profile = pcscreen::c_api::profile_of(profile);
    // A null argv skips parsing, which leaves the command with its defaults and the given profile,
    // and no problem to report.
    const std::string problem =
        argv != nullptr ? parse_command_line(argc, argv, command) : std::string();
    // Help is tested before the problem, so a command line that has both prints the usage text and
    // exits with 0.
    if (command.help) {
      std::cout << usage_text(name, command.profile.program_help);
      return 0;
    }
    if (!problem.empty()) {
      std::cerr << name << ": " << problem << " (see " << name << " --help)\n";
      return kExitUsage;
    }
    std::unique_ptr<pcscreen_session> session;
    // This inner try covers only the construction: a pcscreen::Error about the profile is reported
    // as a usage error, while other exceptions reach the outer handlers and give kExitFailure.
    try {
      session = std::make_unique<pcscreen_session>(command.profile);
    } catch (const pcscreen::Error& e) {
      std::cerr << name << ": " << e.what() << " (see " << name << " --help)\n";
      return kExitUsage;
    }
    pcscreen_session* const s = session.get();
    s->cpp.set_program_args(command.program_args);
    const auto run_live = [&] {
      int status = 0;
      if (command.window) {
        const pcscreen::WindowOptions& w = command.window_options;
        // The options start zeroed, so a string that is not set stays null. Those that are set
        // borrow memory from command and name, both of which outlive the run.
        pcscreen_window_options options{};
        options.scale = w.scale;
        options.aspect = w.aspect ? 1 : 0;
        options.quiet = w.quiet ? 1 : 0;
        if (!w.save_keys.empty()) options.save_keys = w.save_keys.c_str();
        options.title = name.c_str();
        check(s, pcscreen_run_window(s, program, user, &options, &status));
        return status;
      }
      pcscreen_terminal_options options{};
      options.quiet = command.terminal.quiet ? 1 : 0;
      if (!command.terminal.save_keys.empty())
        options.save_keys = command.terminal.save_keys.c_str();
      if (!command.terminal.record.empty()) options.record = command.terminal.record.c_str();
      check(s, pcscreen_run_terminal(s, program, user, &options, &status));
      return status;
    };
    const auto run_headless = [&] {
      pcscreen_run_result result{};
      // A script takes precedence over keys when both are present.
      if (command.script) {
        check(s, pcscreen_run_script(s, program, user, command.script->c_str(), &result));
      } else {
        // The keys are joined with blanks, the form split_keys takes: F1 and Enter become "F1
        // Enter ". Without a key list null is passed, which stays distinct from a list that is
        // empty.
        std::string keys;
        if (command.keys) {
          for (const std::string& key : *command.keys)
            keys += key + " ";
        }
        check(s, pcscreen_run_headless(s, program, user, command.keys ? keys.c_str() : nullptr,
                                       &result));
      }
      // Converts the C result to the C++ form that run_command works with.
      pcscreen::HeadlessRun run;
      run.exit_status = result.exit_status;
      run.script_ended = result.script_ended != 0;
      run.unplayed = result.unplayed;
      return run;
    };
    return run_command(s->cpp, command, name, run_live, run_headless);
  } catch (const std::exception& e) {
    std::cerr << name << ": " << e.what() << "\n";
    return kExitFailure;
  } catch (...) {
    return kExitFailure;
  }
}
