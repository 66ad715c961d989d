// SPDX-License-Identifier: MIT
// Keys with modifiers, then text: a live run in a pseudo-terminal, the same keys as a key
// script played headless, and the script the live run saved (--save-keys) played headless, all
// give the program the same keys with the same Shift state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "frontend/terminal/live_terminal.hpp"
#include "host/session.hpp"
#include "live/key_script.hpp"
#include "live/script_player.hpp"
#include "pseudo_terminal.hpp"

namespace pcscreen::frontend::terminal {
namespace {

using namespace std::chrono_literals;
using testing::PseudoTerminal;

constexpr std::uint16_t kShiftFlags = 0x17;
constexpr std::uint8_t kEitherShift = 0x03;

// Reads keys until 'q', noting each with whether Shift was down when it was read.
struct ShiftWitness {
  std::string seen;
  int operator()(host::Session& session) {
    host::Client& client = session.client();
    client.init("");
    client.write_text(0, 0, "ready", 0x0700);
    for (;;) {
      const std::uint16_t key = client.get_key();
      if (key == 'q') return 0;
      const bool shift = (session.machine().bios_byte(kShiftFlags) & kEitherShift) != 0;
      seen += std::to_string(key) + (shift ? "S " : " ");
    }
  }
};

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string headless(const live::KeyScript& script) {
  host::Session session;
  ShiftWitness witness;
  live::run_headless(session, std::ref(witness), script);
  return witness.seen;
}

TEST(LiveTerminalModifiers, HeadlessAndLiveGiveTheSameKeys) {
  struct Case {
    const char* typed;  // what the terminal sends
    const char* script;
  };
  const Case cases[] = {
      {"\x1b[1;2D"
       "a2",
       "key Shift+Left\ntext a2\n"},
      {"\x1b[1;5C"
       "b",
       "key Ctrl+Right\ntext b\n"},
      {"\x1b[1;6D"
       "X;",
       "key Ctrl+Shift+Left\ntext X;\n"},
      {"\x1b[Z"
       "z",
       "key Shift+Tab\ntext z\n"},
      {"\x1b[1;2H"
       "1",
       "key Shift+Home\ntext 1\n"},
      {"\x1b[1;2B"
       "\x1b[1;2B"
       "c",
       "key Shift+Down\nkey Shift+Down\ntext c\n"},
  };
  const std::filesystem::path saved =
      std::filesystem::temp_directory_path() / ("pcscreen_modifiers_" + std::to_string(::getpid()));
  const std::filesystem::path seen_live = saved.string() + ".seen";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    PseudoTerminal pty;
    pty.start([&] {
      LiveRunOptions options;
      options.save_keys = saved;
      ShiftWitness witness;
      const int status = run_live_in_terminal(std::ref(witness), options, std::cerr);
      std::ofstream(seen_live) << witness.seen;
      return status;
    });
    ASSERT_TRUE(pty.wait_for("ready", 5s));
    pty.send(c.typed);
    pty.read_until_quiet(100ms, 2s);
    pty.send("q");
    const std::optional<int> status = pty.finish(10s);
    ASSERT_TRUE(status.has_value());
    const std::string live = read_file(seen_live);
    EXPECT_FALSE(live.empty());
    EXPECT_EQ(headless(live::parse_key_script(c.script)), live);
    const live::KeyScript replayed = live::parse_key_script(read_file(saved));
    EXPECT_EQ(headless(replayed), live) << read_file(saved);
  }
  std::filesystem::remove(saved);
  std::filesystem::remove(seen_live);
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
