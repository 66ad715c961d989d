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

namespace pcscreen::frontend::terminal {
namespace {

// A real pseudo-terminal: the child process runs on its slave side as on a terminal, the test
// reads what it sends from the master side and looks at the slave's settings afterwards.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    slave_name_ = ::ptsname(master_);
    winsize size{25, 80, 0, 0};
    const int slave = ::open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
    ::ioctl(slave, TIOCSWINSZ, &size);
    termios cooked{};
    ::tcgetattr(slave, &cooked);
    cooked.c_lflag |= ICANON | ECHO | ISIG;
    ::tcsetattr(slave, TCSANOW, &cooked);
    slave_ = slave;
  }
  ~PseudoTerminal() {
    ::close(master_);
    ::close(slave_);
  }

  // Runs `body` in a child whose standard input, output and error are the slave; returns its
  // wait status and everything it sent.
  template <typename Body>
  std::pair<int, std::string> run(Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::setsid();
      const int fd = ::open(slave_name_.c_str(), O_RDWR);
      ::dup2(fd, 0);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      ::_exit(body());
    }
    std::string sent;
    int status = 0;
    for (;;) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 100) > 0 && (p.revents & POLLIN) != 0) {
        char buf[4096];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n > 0) sent.append(buf, static_cast<std::size_t>(n));
        continue;
      }
      if (::waitpid(child, &status, WNOHANG) == child) break;
    }
    return {status, sent};
  }

  termios settings() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slave_name_;
};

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
  for (const std::string mode :
       {"\x1b[?1000l", "\x1b[?1003l", "\x1b[?1006l", "\x1b[?25h", "\x1b[?2004l", "\x1b[<u"}) {
    EXPECT_NE(sent.find(mode, shown), std::string::npos) << mode.substr(1);
  }
  const termios after = pty.settings();
  EXPECT_NE(after.c_lflag & ICANON, 0u);
  EXPECT_NE(after.c_lflag & ECHO, 0u);
  EXPECT_NE(after.c_lflag & ISIG, 0u);
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
