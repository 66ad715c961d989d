// SPDX-License-Identifier: MIT
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_run.hpp"
#include "frontend/cli/cli_environment.hpp"

// `pcscreen edit --window FILE` and `pcscreen run keys --window` as a user runs them, under
// SDL's dummy video driver: a second thread plays the user, pushing key events into SDL's
// queue once the window is up.
namespace pcscreen::frontend {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Key {
  SDL_Scancode code;
  Uint16 mod = KMOD_NONE;
};

// Only the scancode and modifier state are filled in; the zeroed event leaves the key symbol at 0.
// SDL copies the event into its queue, so the local may go out of scope.
void push_key(SDL_Scancode code, bool down, Uint16 mod) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = code;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
}

// Types the keys, each with its modifier held around it, once SDL's video is up; `before_last`
// looks at the window before the last key.
std::thread user_types(std::vector<Key> keys, std::function<void()> before_last = {}) {
  return std::thread([keys = std::move(keys), before_last = std::move(before_last)] {
    const auto give_up = std::chrono::steady_clock::now() + 20s;
    while (SDL_WasInit(SDL_INIT_VIDEO) == 0 && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(300ms);
    for (const Key& key : keys) {
      if (&key == &keys.back() && before_last) {
        std::this_thread::sleep_for(200ms);  // the last key's picture shown
        before_last();
      }
      const SDL_Scancode modifier = (key.mod & KMOD_LALT) != 0     ? SDL_SCANCODE_LALT
                                    : (key.mod & KMOD_LSHIFT) != 0 ? SDL_SCANCODE_LSHIFT
                                                                   : SDL_SCANCODE_UNKNOWN;
      if (modifier != SDL_SCANCODE_UNKNOWN) push_key(modifier, true, key.mod);
      push_key(key.code, true, key.mod);
      push_key(key.code, false, key.mod);
      if (modifier != SDL_SCANCODE_UNKNOWN) push_key(modifier, false, KMOD_NONE);
      std::this_thread::sleep_for(60ms);
    }
  });
}

class WindowCli : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("pcscreen_window_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(WindowCli, TheEditorInAWindowTypesSavesAndExits) {
  const fs::path file = dir_ / "notes.txt";
  std::thread user = user_types({{SDL_SCANCODE_H, KMOD_LSHIFT},
                                 {SDL_SCANCODE_I},
                                 {SDL_SCANCODE_1, KMOD_LSHIFT},
                                 {SDL_SCANCODE_F2},
                                 {SDL_SCANCODE_X, KMOD_LALT}});
  const test::CliRun run = test::run({"edit", "--window", "--quiet", file.string()});
  user.join();
  EXPECT_EQ(run.status, 0) << run.err;
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.substr(0, 3), "Hi!");
}

TEST_F(WindowCli, TheKeyTesterInAWindowQuitsWithAltX) {
  std::thread user = user_types({{SDL_SCANCODE_A}, {SDL_SCANCODE_X, KMOD_LALT}});
  const test::CliRun run = test::run({"run", "keys", "--window", "--scale", "2", "--aspect"});
  user.join();
  EXPECT_EQ(run.status, 0) << run.err;
}

// The window the command opened (the only one of the process).
SDL_Window* the_window() {
  for (Uint32 id = 1; id < 4096; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

struct WindowLook {
  std::string title;
  int width = 0;
  int height = 0;
};

// The options that shape the window, one row each, as the window shows them: its title, its
// size for the default VGA's 720 x 400 picture, and whether the speaker opened SDL's audio.
struct WindowRow {
  std::vector<std::string> args;
  std::vector<Key> keys;  // Alt+X follows
  WindowLook look;
  bool sounds;
};

TEST_F(WindowCli, TitleScaleAspectAndQuietShowInTheWindow) {
  const fs::path file = dir_ / "shape.txt";
  const Key shift_f1{SDL_SCANCODE_F1, KMOD_LSHIFT};  // the key tester beeps: it has no code
  const WindowRow rows[] = {
      {{"run", "keys", "--window"}, {shift_f1}, {"pcscreen run keys", 720, 400}, true},
      {{"run", "keys", "--window", "--scale", "2"},
       {shift_f1},
       {"pcscreen run keys", 1440, 800},
       true},
      {{"run", "keys", "--window", "--aspect", "--quiet"},
       {shift_f1},
       {"pcscreen run keys", 720, 540},
       false},
      {{"run", "keys", "--window", "--scale", "3", "--aspect", "--quiet"},
       {shift_f1},
       {"pcscreen run keys", 2160, 1620},
       false},
      {{"edit", "--window", "--scale", "2", file.string()},
       {},
       {"pcscreen edit " + file.string(), 1440, 800},
       false},
  };
  setenv("SDL_AUDIODRIVER", "disk", 1);
  for (const WindowRow& row : rows) {
    std::string line;
    for (const std::string& arg : row.args)
      line += " " + arg;
    SCOPED_TRACE(line);
    const fs::path audio = dir_ / "speaker.raw";
    fs::remove(audio);
    setenv("SDL_DISKAUDIOFILE", audio.c_str(), 1);
    WindowLook seen;
    std::vector<Key> keys = row.keys;
    keys.push_back({SDL_SCANCODE_X, KMOD_LALT});
    std::thread user = user_types(keys, [&seen] {
      if (SDL_Window* window = the_window()) {
        seen.title = SDL_GetWindowTitle(window);
        SDL_GetWindowSize(window, &seen.width, &seen.height);
      }
    });
    const test::CliRun run = test::run(row.args);
    user.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(seen.title, row.look.title);
    EXPECT_EQ(seen.width, row.look.width);
    EXPECT_EQ(seen.height, row.look.height);
    EXPECT_EQ(fs::exists(audio) && fs::file_size(audio) > 0, row.sounds);
  }
}

// F12 saves the picture in the current folder, and the message names the command that runs.
TEST_F(WindowCli, TheScreenshotMessageNamesTheCommand) {
  const fs::path was = fs::current_path();
  fs::current_path(dir_);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"edit", "--window", (dir_ / "shot.txt").string()},
        std::vector<std::string>{"run", "keys", "--window"}}) {
    const std::string command = "pcscreen " + args[0];
    SCOPED_TRACE(command);
    std::thread user = user_types({{SDL_SCANCODE_F12}, {SDL_SCANCODE_X, KMOD_LALT}});
    const test::CliRun run = test::run(args);
    user.join();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find(command + ": saved "), std::string::npos) << run.err;
  }
  EXPECT_TRUE(fs::exists(dir_ / "pcscreen-1.png"));
  fs::current_path(was);
}

TEST_F(WindowCli, OptionsThatBelongToTheTerminalOrHeadlessRunsAreRefused) {
  EXPECT_EQ(test::run({"run", "keys", "--window", "--record", "x.cast"}).status, 2);
  EXPECT_EQ(test::run({"run", "keys", "--aspect"}).status, 2) << "--aspect needs --window";
  EXPECT_EQ(test::run({"edit", "--window", "--script", "script.txt"}).status, 2);
  EXPECT_EQ(test::run({"run", "keys", "--window", "--keys", "Enter"}).status, 2);
}

TEST_F(WindowCli, WithoutADisplayTheCommandSaysSoAndExitsWithOne) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // Asked for by name, and left to SDL, which then falls back to a driver without a screen.
  for (const char* driver : {"x11", ""}) {
    SCOPED_TRACE(driver);
    if (*driver != 0) setenv("SDL_VIDEODRIVER", driver, 1);
    if (*driver == 0) unsetenv("SDL_VIDEODRIVER");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"run", "keys", "--window"},
          std::vector<std::string>{"edit", "--window", (dir_ / "new.txt").string()}}) {
      const test::CliRun run = test::run(args);
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find(": no display to open a window on"), std::string::npos) << run.err;
    }
  }
}

}  // namespace
}  // namespace pcscreen::frontend
