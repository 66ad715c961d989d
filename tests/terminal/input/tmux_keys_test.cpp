// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "parser_events.hpp"

// Keys as a real terminal sends them: tmux types each key into a pane whose program records
// the bytes it reads in raw mode, and the parser reads those bytes.
namespace pcscreen::frontend::terminal::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class TmuxPane {
 public:
  TmuxPane()
      : socket_("pcscreen-input-" + std::to_string(::getpid())),
        file_(fs::temp_directory_path() / (socket_ + ".bytes")) {
    std::ofstream(file_).close();
    run("new-session -d -x 80 -y 24 \"stty raw -echo; exec cat > '" + file_.string() + "'\"");
    // The pane is ready once stty has run: a byte typed then arrives unchanged.
    for (int i = 0; i < 100 && read_all().empty(); ++i) {
      run("send-keys -l '#'");
      std::this_thread::sleep_for(50ms);
    }
    seen_ = read_all().size();
  }
  ~TmuxPane() {
    run("kill-server");
    std::error_code ignored;
    fs::remove(file_, ignored);
  }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  bool ready() const { return seen_ > 0; }

  // The bytes the pane's program reads when tmux types `key` (a send-keys key name).
  std::string bytes_of(const std::string& key) {
    run("send-keys " + key);
    std::string all;
    // Wait for the first byte, then for the sequence to be complete.
    for (int i = 0; i < 200 && (all = read_all()).size() == seen_; ++i)
      std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(30ms);
    all = read_all();
    std::string fresh = all.substr(seen_);
    seen_ = all.size();
    return fresh;
  }

 private:
  int run(const std::string& command) const {
    return std::system(
        ("tmux -L " + socket_ + " -f /dev/null " + command + " >/dev/null 2>&1").c_str());
  }
  std::string read_all() const {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string socket_;
  fs::path file_;
  std::size_t seen_ = 0;
};

struct TmuxKey {
  const char* key;  // as send-keys names it
  Events events;
};

// clang-format off
const TmuxKey kKeys[] = {
    {"a", {T("a")}},                {"A", {T("A")}},                {"Space", {T(" ")}},
    {"Enter", {K("Enter")}},        {"Tab", {K("Tab")}},            {"BTab", {K("Shift+Tab")}},
    {"BSpace", {K("Backspace")}},   {"Escape", {K("Esc")}},         {"C-a", {K("Ctrl+A")}},
    {"C-c", {K("Ctrl+C")}},         {"C-z", {K("Ctrl+Z")}},         {"'C-\\'", {K("Ctrl+Break")}},
    {"M-x", {K("Alt+X")}},          {"M-X", {K("Alt+Shift+X")}},    {"M-1", {K("Alt+1")}},
    {"M-Enter", {K("Alt+Enter")}},  {"M-BSpace", {K("Alt+Backspace")}},
    {"Up", {K("Up")}},              {"Down", {K("Down")}},          {"Left", {K("Left")}},
    {"Right", {K("Right")}},        {"C-Up", {K("Ctrl+Up")}},       {"C-Right", {K("Ctrl+Right")}},
    {"S-Left", {K("Shift+Left")}},  {"M-Right", {K("Alt+Right")}},  {"C-S-Down", {K("Ctrl+Shift+Down")}},
    {"Home", {K("Home")}},          {"End", {K("End")}},            {"IC", {K("Ins")}},
    {"DC", {K("Del")}},             {"PPage", {K("PgUp")}},         {"NPage", {K("PgDn")}},
    {"C-Home", {K("Ctrl+Home")}},   {"C-NPage", {K("Ctrl+PgDn")}},  {"M-DC", {K("Alt+Del")}},
    {"F1", {K("F1")}},   {"F2", {K("F2")}},   {"F3", {K("F3")}},   {"F4", {K("F4")}},
    {"F5", {K("F5")}},   {"F6", {K("F6")}},   {"F7", {K("F7")}},   {"F8", {K("F8")}},
    {"F9", {K("F9")}},   {"F10", {K("F10")}}, {"F11", {K("F11")}}, {"F12", {K("F12")}},
    {"S-F1", {K("Shift+F1")}},      {"S-F5", {K("Shift+F5")}},      {"C-F2", {K("Ctrl+F2")}},
    {"C-F10", {K("Ctrl+F10")}},     {"M-F4", {K("Alt+F4")}},        {"M-F12", {K("Alt+F12")}},
    {"C-S-F3", {K("Ctrl+Shift+F3")}},
    {"-l 'é'", {T("\x82")}},        {"-l '░'", {T("\xb0")}},
};
// clang-format on

TEST(TmuxKeys, EveryKeyTmuxSendsIsParsedAsThatKey) {
  ASSERT_EQ(std::system("tmux -V >/dev/null 2>&1"), 0)
      << "tmux is missing (tools/ensure-packages.sh installs it)";
  TmuxPane pane;
  ASSERT_TRUE(pane.ready()) << "the pane's program did not start";
  for (const TmuxKey& key : kKeys) {
    const std::string bytes = pane.bytes_of(key.key);
    EXPECT_EQ(parse_all(bytes), key.events)
        << key.key << " sent " << escaped(bytes) << ", parsed as " << describe(parse_all(bytes));
  }
}

}  // namespace
}  // namespace pcscreen::frontend::terminal::test
