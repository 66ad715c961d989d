// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pcscreen/pcscreen.hpp"

namespace {

using pcscreen::ErrorCode;
using pcscreen::Session;

// The caller must pass ran as false, since it is only ever set to true here, when the program
// starts.
ErrorCode error_of_run(Session& session, const pcscreen::WindowOptions& options, bool& ran) {
  try {
    session.run_window(
        [&](Session&) {
          ran = true;
          return 0;
        },
        options);
  } catch (const pcscreen::Error& e) {
    return e.code();
  }
  ADD_FAILURE() << "no pcscreen::Error was thrown";
  return ErrorCode::kInternal;
}

// A live run in a window on the session the host owns, on SDL's dummy drivers. The variables a
// test changes are put back after it, so that the tests of this program run in one process
// as well as one by one.
class SessionWindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kChanged) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  static constexpr const char* kChanged[] = {"SDL_VIDEODRIVER", "SDL_AUDIODRIVER", "DISPLAY",
                                             "WAYLAND_DISPLAY"};
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SessionWindowRun, ReturnsTheProgramsStatusAndSavesTheKeyScript) {
  const std::string keys =
      ::testing::TempDir() + "/window_run_keys-" + std::to_string(::getpid()) + ".txt";
  Session session;
  pcscreen::WindowOptions options;
  options.quiet = true;
  options.save_keys = keys;
  const int status = session.run_window(
      [](Session& s) {
        EXPECT_EQ(s.init(""), 0);
        EXPECT_EQ(s.write_text(3, 2, "live", PCSCREEN_ATTRIBUTE(1, 15)), 0);
        return 7;
      },
      options);
  EXPECT_EQ(status, 7);
  // The run was on this session's machine: what the program wrote is still on its screen.
  EXPECT_EQ(session.read_text(3, 2, 4), "live");
  std::ifstream in(keys);
  const std::string script{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(script.rfind("# recorded by pcscreen run", 0), 0u) << script;
}

TEST_F(SessionWindowRun, AKeyScriptThatCannotBeWrittenIsAnInputOutputErrorBeforeTheRun) {
  Session session;
  pcscreen::WindowOptions options;
  options.save_keys = ::testing::TempDir() + "/no_such_folder/keys.txt";
  bool ran = false;
  EXPECT_EQ(error_of_run(session, options, ran), ErrorCode::kIo);
  EXPECT_FALSE(ran);
}

TEST_F(SessionWindowRun, WithoutADisplayTheRunIsNotSupported) {
  // Overrides the dummy driver from SetUp; x11 with no DISPLAY has nothing to open a window on.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  Session session;
  bool ran = false;
  EXPECT_EQ(error_of_run(session, {}, ran), ErrorCode::kNotSupported);
  EXPECT_FALSE(ran);
}

}  // namespace
