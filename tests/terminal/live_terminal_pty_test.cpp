// SPDX-License-Identifier: MIT
#include "frontend/terminal/live_terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <stdexcept>
#include <string>

#include "host/session.hpp"
#include "pseudo_terminal.hpp"

namespace pcscreen::frontend::terminal {
namespace {

using testing::PseudoTerminal;

const std::string kLeave = "\x1b[?1049l";

TEST(LiveTerminal, AnApplicationsExceptionGivesTheTerminalBackAndIsReported) {
  PseudoTerminal pty;
  const auto [status, sent] = pty.run([] {
    LiveRunOptions options;
    const live::Application broken = [](host::Session& session) -> int {
      session.client().init("");
      session.client().write_text(0, 0, "about to fail", 0x0700);
      // The second of two polls in a row waits for input, and shows the screen first.
      session.client().key_ready();
      session.client().key_ready();
      throw std::runtime_error("the application broke");
    };
    return run_live_in_terminal(broken, options, std::cerr);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::size_t shown = sent.find("about to fail");
  const std::size_t left = sent.rfind(kLeave);
  ASSERT_NE(shown, std::string::npos);
  ASSERT_NE(left, std::string::npos);
  EXPECT_LT(shown, left);
  // The message comes after the terminal is back, on the main screen.
  EXPECT_NE(sent.find("pcscreen run: the application broke", left), std::string::npos);
  // What was turned on (no mouse here, no keyboard protocol: the terminal never answered).
  for (const std::string mode : {"\x1b[?25h", "\x1b[?2004l", "\x1b[0 q"}) {
    EXPECT_NE(sent.find(mode, shown), std::string::npos) << mode.substr(1);
  }
  const termios after = pty.settings();
  EXPECT_NE(after.c_lflag & ICANON, 0u);
  EXPECT_NE(after.c_lflag & ECHO, 0u);
  EXPECT_NE(after.c_lflag & ISIG, 0u);
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
