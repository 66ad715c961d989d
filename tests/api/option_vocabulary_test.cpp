// SPDX-License-Identifier: MIT
// One command-line vocabulary: the same options, values and checks in `pcscreen edit`,
// `pcscreen run` and the library's ready-made main (C and C++), in one table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pcscreen/pcscreen.hpp"

#ifdef PCSCREEN_TOOL

namespace {

struct Outcome {
  int status = -1;
  std::string err;
};

// The tool's command in a shell, standard input from /dev/null, standard error kept.
Outcome run_tool(const std::vector<std::string>& args, const std::string& environment = "") {
  const std::string err_path =
      ::testing::TempDir() + "/vocabulary_err-" + std::to_string(::getpid()) + ".txt";
  std::string command = environment + "'" + PCSCREEN_TOOL + "'";
  for (const std::string& arg : args)
    command += " '" + arg + "'";
  command += " </dev/null >/dev/null 2>'" + err_path + "'";
  const int raw = std::system(command.c_str());
  Outcome outcome;
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::ifstream err(err_path);
  outcome.err.assign(std::istreambuf_iterator<char>(err), {});
  return outcome;
}

// A program for the ready-made main: reads keys until there are none.
int read_all(pcscreen::Session& s) {
  if (s.init("") != 0) return 9;
  for (;;)
    (void)s.get_key();
}

int read_all_c(pcscreen_session* s, void*) {
  if (pcscreen_init(s, "") != PCSCREEN_OK) return 9;
  std::uint16_t key = 0;
  while (pcscreen_get_key(s, &key) == PCSCREEN_OK) {
  }
  return 0;
}

Outcome run_main_with(const std::vector<std::string>& args, bool c_interface) {
  std::vector<std::string> all{"prog"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  ::testing::internal::CaptureStdout();  // the screens of "-"
  ::testing::internal::CaptureStderr();
  Outcome outcome;
  const int argc = static_cast<int>(all.size());
  outcome.status = c_interface ? pcscreen_main(argc, argv.data(), nullptr, read_all_c, nullptr)
                               : pcscreen::run_main(argc, argv.data(), read_all);
  outcome.err = ::testing::internal::GetCapturedStderr();
  (void)::testing::internal::GetCapturedStdout();
  return outcome;
}

class OptionVocabulary : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::path(::testing::TempDir()) / "vocabulary";
    std::filesystem::create_directories(folder_);
    std::ofstream(good_) << "key Alt+X\n";
    std::ofstream(bad_) << "key Alt+X\npress F3\n";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path folder_;
  std::string good_ = (std::filesystem::path(::testing::TempDir()) / "vocabulary_good.keys");
  std::string bad_ = (std::filesystem::path(::testing::TempDir()) / "vocabulary_bad.keys");
};

TEST_F(OptionVocabulary, EveryEntryPointTakesAndChecksTheSameOptions) {
  const std::string missing = (folder_ / "missing.keys").string();
  const std::string no_folder = (folder_ / "no such folder" / "screen.txt").string();
  const std::string cast = (folder_ / "run.cast").string();
  constexpr const char* kWindowOnly =
      "--scale and --aspect are for the window; without --window they change nothing";
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;  // part of standard error, or null
    const char* never;    // never in standard error, or null
  } kCases[] = {
      {{"--keys", "Alt+X", "--text", "-"}, 0, nullptr, nullptr},
      {{"--script", good_, "--ansi", "-"}, 0, nullptr, nullptr},
      {{"--keys", "Down Bogus"}, 2, "unknown key name \"Bogus\"", "line"},
      {{"--script", missing}, 2, "No such file or directory", "line 0"},
      {{"--script", bad_}, 2, "line 2: unknown event 'press'", nullptr},
      {{"--keys", "Alt+X", "--script", good_}, 2, nullptr, nullptr},
      {{"--window", "--keys", "Alt+X"}, 2, nullptr, nullptr},
      {{"--window", "--scale", "9"}, 2, nullptr, nullptr},
      // The window's options without a window: said, and the run goes on.
      {{"--keys", "Alt+X", "--scale", "2"}, 0, kWindowOnly, nullptr},
      {{"--keys", "Alt+X", "--aspect"}, 0, kWindowOnly, nullptr},
      {{"--keys", "Alt+X", "--scale", "1"}, 0, nullptr, "--scale"},
      {{"--window", "--record", cast}, 2, "not --window", nullptr},
      {{"--bogus"}, 2, nullptr, nullptr},
      {{"--keys", "Alt+X", "--text", no_folder}, 1, "No such file or directory", nullptr},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> edit{"edit", (folder_ / "t.txt").string()};
    edit.insert(edit.end(), c.args.begin(), c.args.end());
    std::vector<std::string> run{"run", "keys"};
    run.insert(run.end(), c.args.begin(), c.args.end());
    const struct {
      const char* entry;
      Outcome outcome;
    } kEntries[] = {{"pcscreen edit", run_tool(edit)},
                    {"pcscreen run", run_tool(run)},
                    {"run_main", run_main_with(c.args, false)},
                    {"pcscreen_main", run_main_with(c.args, true)}};
    for (const auto& e : kEntries) {
      const std::string what = std::string(e.entry) + " " + testing::PrintToString(c.args);
      EXPECT_EQ(e.outcome.status, c.status) << what << ": " << e.outcome.err;
      if (c.message != nullptr) {
        EXPECT_NE(e.outcome.err.find(c.message), std::string::npos)
            << what << ": " << e.outcome.err;
      }
      if (c.never != nullptr) {
        EXPECT_EQ(e.outcome.err.find(c.never), std::string::npos) << what << ": " << e.outcome.err;
      }
    }
  }
}

// Standard input is not a terminal under the test: a run nobody asked to be headless says that
// it has no input, and one that asked does not.
TEST_F(OptionVocabulary, AHeadlessRunNobodyAskedForSaysSo) {
  const Outcome unasked = run_main_with({}, false);
  EXPECT_EQ(unasked.status, 0);
  EXPECT_NE(unasked.err.find("not both a terminal, so the program runs headless with no input"),
            std::string::npos)
      << unasked.err;
  EXPECT_EQ(run_main_with({"--headless"}, true).err, "");
}

// With no display and no runtime folder, the one line on standard error is the tool's own:
// nothing probes for a Wayland compositor that cannot be there.
TEST_F(OptionVocabulary, AWindowWithNoDisplayIsOneLineOfItsOwn) {
  const Outcome outcome =
      run_tool({"run", "keys", "--window", "--quiet"},
               "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER ");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(outcome.err.starts_with("pcscreen run: no display to open a window on"))
      << outcome.err;
  EXPECT_EQ(std::count(outcome.err.begin(), outcome.err.end(), '\n'), 1) << outcome.err;
}

}  // namespace

#endif
