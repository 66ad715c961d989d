// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/cli/cli_app.hpp"

namespace pcscreen::frontend {
namespace {

// Checks `pcscreen run` up to the point where an application would start: command lines it must
// refuse, the refusal when there is no terminal, and the help text. The tests call run_cli
// directly with an argument array and string streams, and look at the status and at what went to
// either stream.
struct RunCase {
  std::vector<std::string> args;
  int status;
  std::string message;  // a fragment of the one line on standard error
};

class RunCommandLine : public testing::TestWithParam<RunCase> {};

TEST_P(RunCommandLine, RefusesWithOneLineAndStatus) {
  std::vector<std::string> args = {"pcscreen", "run"};
  // GetParam returns a reference to the stored case, so both calls give iterators into the same
  // vector.
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  // Holds pointers into the strings of args, so args must not change until run_cli has returned.
  std::vector<const char*> argv;
  for (const std::string& arg : args)
    argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  const int status = run_cli(static_cast<int>(argv.size()), argv.data(), out, err, {});
  const std::string message = err.str();
  EXPECT_EQ(status, GetParam().status);
  EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  EXPECT_EQ(out.str(), "");
}

// These messages are expected even where the tests have no terminal, so the arguments must be
// checked before the terminal is.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunCommandLine,
    testing::Values(
        RunCase{{}, kExitUsage, "APP is required"},
        RunCase{{"tetris"}, kExitUsage, "no application called 'tetris'"},
        RunCase{{"keys", "extra.txt"}, kExitUsage, "'keys' takes 0 files"},
        RunCase{{"edit"}, kExitUsage, "'edit FILE' takes 1 file"},
        RunCase{
            {"keys", "--adapter", "mda", "--rows", "50"}, kExitUsage, "--rows 50: the mda shows"},
        RunCase{{"keys", "--adapter", "tv"}, kExitUsage, "unknown adapter 'tv'"},
        RunCase{{"keys", "--options", "MX"}, kExitUsage, "'X' is not an option letter"}));

TEST(RunCommand, WithoutATerminalFailsWithOneLineAndStatus2) {
  // Skips only when both input and output are terminals, since the command would then really start
  // the application. With either one redirected it has to refuse.
  if (isatty(0) == 1 && isatty(1) == 1) GTEST_SKIP() << "the test runs in a terminal";
  const char* argv[] = {"pcscreen", "run", "keys"};
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(run_cli(3, argv, out, err, {}), kExitUsage);
  EXPECT_EQ(err.str(), "pcscreen run: needs a terminal on standard input and output\n");
}

TEST(RunCommand, HelpNamesTheApplicationsAndTheOptions) {
  const char* argv[] = {"pcscreen", "run", "--help"};
  std::ostringstream out;
  std::ostringstream err;
  // Help has to succeed without a terminal, unlike the run above.
  EXPECT_EQ(run_cli(3, argv, out, err, {}), kExitSuccess);
  for (const char* fragment : {"keys", "edit FILE", "--adapter", "--rows", "--options", "--quiet",
                               "--record", "--save-keys", "Alt+X", "Ctrl+Z", "Ctrl+\\"}) {
    EXPECT_NE(out.str().find(fragment), std::string::npos) << fragment;
  }
}

}  // namespace
}  // namespace pcscreen::frontend
