// SPDX-License-Identifier: MIT
// The terminal on standard input and output as the front end sees it, on a real
// pseudo-terminal: the size it reports (a size with one dimension unknown is no size at all),
// and raw mode, in which every key reaches the program byte by byte, untranslated.
#include "frontend/terminal/terminal_device.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace pcscreen::frontend::terminal {
namespace {

class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
    termios cooked{};
    ::tcgetattr(slave_, &cooked);
    cooked.c_lflag |= ICANON | ECHO | ISIG | IEXTEN;
    cooked.c_iflag |= ICRNL | IXON;
    cooked.c_oflag |= OPOST;
    cooked.c_cc[VMIN] = 4;
    cooked.c_cc[VTIME] = 3;
    ::tcsetattr(slave_, TCSANOW, &cooked);
  }
  ~PseudoTerminal() {
    ::close(master_);
    ::close(slave_);
  }
  void set_size(unsigned short cols, unsigned short rows) {
    winsize size{rows, cols, 0, 0};
    ::ioctl(slave_, TIOCSWINSZ, &size);
  }
  // Runs `body` in a child whose standard input and output are the terminal; what it writes
  // to the pipe comes back.
  template <typename Body>
  std::string run(Body body) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) throw std::runtime_error("no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe_fds[0]);
      ::dup2(slave_, 0);
      ::dup2(slave_, 1);
      const std::string said = body();
      const ssize_t written = ::write(pipe_fds[1], said.data(), said.size());
      ::_exit(written == static_cast<ssize_t>(said.size()) ? 0 : 1);
    }
    ::close(pipe_fds[1]);
    std::string said;
    char buf[256];
    for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;)
      said.append(buf, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return said;
  }
  termios settings() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

TEST(TerminalSize, IsTheWindowsOrNoneWhenADimensionIsUnknown) {
  const struct {
    unsigned short cols;
    unsigned short rows;
    TerminalSize reported;
  } cases[] = {
      {100, 30, {100, 30}},    {1, 1, {1, 1}},           {300, 120, {300, 120}},
      {0, 30, TerminalSize{}}, {100, 0, TerminalSize{}}, {0, 0, TerminalSize{}},
  };
  PseudoTerminal pty;
  for (const auto& c : cases) {
    pty.set_size(c.cols, c.rows);
    const std::string said = pty.run([] {
      const TerminalSize size = TerminalDevice().size();
      return std::to_string(size.cols) + "x" + std::to_string(size.rows);
    });
    EXPECT_EQ(said, std::to_string(c.reported.cols) + "x" + std::to_string(c.reported.rows))
        << c.cols << " x " << c.rows;
  }
}

TEST(TerminalRawMode, PassesEveryByteAtOnceAndUntranslated) {
  PseudoTerminal pty;
  pty.run([] {
    TerminalDevice device;
    device.enter_raw_mode();
    return std::string();
  });
  const termios raw = pty.settings();
  EXPECT_EQ(raw.c_cc[VMIN], 1) << "a read returns as soon as one byte is there";
  EXPECT_EQ(raw.c_cc[VTIME], 0) << "and waits for it without a timer";
  EXPECT_EQ(raw.c_lflag & (ICANON | ECHO | ECHONL | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT), 0u);
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(raw.c_cflag & PARENB, 0u);
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
