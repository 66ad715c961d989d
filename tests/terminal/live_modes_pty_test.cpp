// SPDX-License-Identifier: MIT
// The live terminal asks only for what is there: mouse reports only for a session with a
// mouse, every motion only while the program follows the mouse, the keyboard protocol the
// terminal answered for, and on the way out it undoes exactly what it turned on.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "frontend/terminal/live_terminal.hpp"
#include "host/session.hpp"
#include "pseudo_terminal.hpp"

namespace pcscreen::frontend::terminal {
namespace {

using namespace std::chrono_literals;
using testing::PseudoTerminal;

std::size_t count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + what.size()))
    ++n;
  return n;
}

TEST(LiveTerminalModes, OnlyWhatIsThereIsAskedForAndExactlyThatIsUndone) {
  struct Case {
    const char* what;
    int mouse_buttons;
    const char* driver_options;  // M: the driver follows the mouse and shows its cursor
    const char* answer;          // the terminal's replies to the queries
    bool mouse, motion, kitty, modify_other_keys;
  };
  const Case cases[] = {
      {"no mouse, no replies", 0, "", "", false, false, false, false},
      {"a mouse the program ignores", 3, "", "\x1b[?62;22c", true, false, false, true},
      {"a mouse the program follows", 3, "M", "\x1b[?62;22c", true, true, false, true},
      {"a kitty terminal", 3, "M", "\x1b[?0u\x1b[?62;22c", true, true, true, false},
      {"no mouse, a kitty terminal", 0, "M", "\x1b[?0u\x1b[?62;22c", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PseudoTerminal pty;
    const std::string options = c.driver_options;
    const int buttons = c.mouse_buttons;
    pty.start([&] {
      LiveRunOptions run;
      run.machine.mouse_buttons = buttons;
      return run_live_in_terminal(
          [&](host::Session& session) {
            session.client().init(options);
            session.client().write_text(0, 0, "ready", 0x0700);
            while (session.client().get_key() != 'q') {
            }
            return 0;
          },
          run, std::cerr);
    });
    ASSERT_TRUE(pty.wait_for("ready", 5s));
    pty.send(c.answer);
    pty.read_until_quiet(200ms, 2s);
    pty.send("q");
    ASSERT_TRUE(pty.finish(10s).has_value());
    const std::string& sent = pty.received();
    struct Mode {
      const char* on;
      const char* off;
      bool expected;
    };
    const Mode modes[] = {
        {"\x1b[?1000h", "\x1b[?1000l", c.mouse}, {"\x1b[?1002h", "\x1b[?1002l", c.mouse},
        {"\x1b[?1006h", "\x1b[?1006l", c.mouse}, {"\x1b[?1003h", "\x1b[?1003l", c.motion},
        {"\x1b[>1u", "\x1b[<u", c.kitty},        {"\x1b[>4;2m", "\x1b[>4m", c.modify_other_keys},
        {"\x1b[?1049h", "\x1b[?1049l", true},    {"\x1b[?2004h", "\x1b[?2004l", true}};
    for (const Mode& mode : modes) {
      SCOPED_TRACE(std::string("ESC") + (mode.on + 1));
      EXPECT_EQ(count(sent, mode.on), mode.expected ? 1u : 0u);
      // Undone after it was turned on, and never undone when it was not.
      EXPECT_EQ(count(sent, mode.off), mode.expected ? 1u : 0u);
      if (mode.expected) {
        EXPECT_GT(sent.rfind(mode.off), sent.rfind(mode.on));
      }
    }
    // Every synchronized frame that begins ends, and nothing else ends one.
    EXPECT_EQ(count(sent, "\x1b[?2026l"), count(sent, "\x1b[?2026h"));
  }
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
