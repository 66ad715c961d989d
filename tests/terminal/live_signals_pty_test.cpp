// SPDX-License-Identifier: MIT
// Signals at random moments never leave the terminal changed: the live run is the leader of its
// own session on a pseudo-terminal (so Ctrl+Z cannot stop it), and is sent Ctrl+Z, Ctrl+\,
// SIGTERM, SIGQUIT and SIGTSTP at seeded random moments; after every exit the terminal's
// settings are as they were found and every mode switched on was switched off again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "frontend/terminal/live_terminal.hpp"
#include "host/session.hpp"
#include "pseudo_terminal.hpp"

namespace pcscreen::frontend::terminal {
namespace {

using namespace std::chrono_literals;
using testing::PseudoTerminal;

// Keys in, text out, until 'q'.
int echo_keys(host::Session& session) {
  host::Client& client = session.client();
  client.init("");
  client.write_text(0, 0, "ready", 0x0700);
  for (std::uint16_t n = 0;; ++n) {
    const std::uint16_t key = client.get_key();
    if (key == 'q') return 0;
    client.write_text(0, static_cast<std::uint16_t>(1 + n % 24),
                      "key " + std::to_string(key) + " #" + std::to_string(n), 0x1700);
  }
}

int run_echo_keys() {
  LiveRunOptions options;
  options.machine.mouse_buttons = 2;
  return run_live_in_terminal(echo_keys, options, std::cerr);
}

// Every mode the front end switches on, and what switches it off.
struct Mode {
  const char* on;
  const char* off;
};
constexpr Mode kModes[] = {
    {"\x1b[?1049h", "\x1b[?1049l"}, {"\x1b[?1000h", "\x1b[?1000l"}, {"\x1b[?1002h", "\x1b[?1002l"},
    {"\x1b[?1003h", "\x1b[?1003l"}, {"\x1b[?1006h", "\x1b[?1006l"}, {"\x1b[?2004h", "\x1b[?2004l"},
    {"\x1b[?25l", "\x1b[?25h"},     {"\x1b[>4;1m", "\x1b[>4;0m"},   {"\x1b[>1u", "\x1b[<u"}};

// Empty when the terminal is as it was found; what is wrong otherwise.
std::string what_is_left(const PseudoTerminal& pty) {
  std::string wrong;
  const termios now = pty.settings();
  const termios& found = pty.found();
  if (now.c_lflag != found.c_lflag) wrong += "local modes changed; ";
  if (now.c_iflag != found.c_iflag) wrong += "input modes changed; ";
  if (now.c_oflag != found.c_oflag) wrong += "output modes changed; ";
  const std::string& sent = pty.received();
  for (const Mode& mode : kModes) {
    const std::size_t on = sent.rfind(mode.on);
    if (on == std::string::npos) continue;
    if (sent.find(mode.off, on) == std::string::npos) {
      wrong += std::string("left on: ESC") + (mode.on + 1) + "; ";
    }
  }
  return wrong;
}

int runs_wanted() {
  // CI runs the default; a longer local run: PCSCREEN_SIGNAL_RUNS=200.
  constexpr int kDefaultRuns = 50;
  const char* wanted = std::getenv("PCSCREEN_SIGNAL_RUNS");
  const int runs = wanted != nullptr ? std::atoi(wanted) : kDefaultRuns;
  return runs > 0 ? runs : kDefaultRuns;
}

TEST(LiveTerminalSignals, TheTerminalIsGivenBackWhateverArrivesWhenever) {
  const int runs = runs_wanted();
  for (int seed = 1; seed <= runs; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(static_cast<unsigned>(seed));
    PseudoTerminal pty;
    pty.start(run_echo_keys);
    // Sometimes before the program is even up.
    if (random() % 4 != 0) pty.wait_for("ready", 5s);
    const int actions = 1 + static_cast<int>(random() % 4);
    std::string done;
    for (int i = 0; i < actions; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 40'000));
      switch (random() % 6) {
        case 0:
        case 1:
          pty.send("\x1a");  // Ctrl+Z
          done += "Ctrl+Z ";
          break;
        case 2:
          pty.send("\x1c");  // Ctrl+\ (SIGQUIT from a cooked terminal)
          done += "Ctrl+\\ ";
          break;
        case 3:
          ::kill(pty.child(), SIGTERM);
          done += "SIGTERM ";
          break;
        case 4:
          ::kill(pty.child(), SIGQUIT);
          done += "SIGQUIT ";
          break;
        default:
          ::kill(pty.child(), SIGTSTP);
          done += "SIGTSTP ";
          break;
      }
      pty.read_until_quiet(1ms, 5ms);
    }
    pty.read_until_quiet(20ms, 200ms);
    if (pty.child() > 0) ::kill(pty.child(), SIGTERM);
    const std::optional<int> status = pty.finish(10s);
    ASSERT_TRUE(status.has_value()) << "still running after " << done;
    EXPECT_EQ(what_is_left(pty), "") << "after " << done;
  }
}

TEST(LiveTerminalSignals, CtrlZThatCannotStopTheProgramSaysSoAndChangesNothing) {
  PseudoTerminal pty;
  pty.start(run_echo_keys);
  ASSERT_TRUE(pty.wait_for("ready", 5s));
  for (const char* stop : {"key", "signal"}) {
    SCOPED_TRACE(stop);
    const std::size_t before = pty.received().size();
    if (std::string(stop) == "key") {
      pty.send("\x1a");
    } else {
      ::kill(pty.child(), SIGTSTP);
    }
    ASSERT_TRUE(pty.read_until(
        [before](const std::string& all) {
          return all.find("Ctrl+Z cannot stop", before) != std::string::npos;
        },
        5s));
    // Still raw, still the program's: the next key reaches it.
    pty.send("x");
    EXPECT_TRUE(pty.wait_for("key 120 #", 5s));
    EXPECT_EQ(pty.settings().c_lflag & ICANON, 0u);
    EXPECT_EQ(pty.received().find("\x1b[?1049l", before), std::string::npos);
  }
  pty.send("q");
  const std::optional<int> status = pty.finish(10s);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_EQ(what_is_left(pty), "");
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
