// SPDX-License-Identifier: MIT
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace pcscreen::frontend::terminal::testing {

// A real pseudo-terminal: the child process runs on its slave side as the leader of its own
// session, with the slave as its controlling terminal (as under `xterm -e`); the test types at
// the master side, reads what the child sends, and looks at the slave's settings afterwards.
class PseudoTerminal {
 public:
  using Clock = std::chrono::steady_clock;

  explicit PseudoTerminal(unsigned short cols = 80, unsigned short rows = 25) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
      throw std::runtime_error("no pseudo-terminal");
    }
    slave_name_ = ::ptsname(master_);
    winsize size{rows, cols, 0, 0};
    const int slave = ::open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
    ::ioctl(slave, TIOCSWINSZ, &size);
    termios cooked{};
    ::tcgetattr(slave, &cooked);
    cooked.c_lflag |= ICANON | ECHO | ISIG;
    ::tcsetattr(slave, TCSANOW, &cooked);
    slave_ = slave;
    found_ = settings();
  }
  ~PseudoTerminal() {
    if (child_ > 0) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, nullptr, 0);
    }
    ::close(master_);
    ::close(slave_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  // Starts `body` in a child whose standard input, output and error are the slave. A child
  // that a signal ends leaves no core file.
  void start(std::function<int()> body) {
    child_ = ::fork();
    if (child_ == 0) {
      ::setsid();
      const int fd = ::open(slave_name_.c_str(), O_RDWR);
      ::dup2(fd, 0);
      ::dup2(fd, 1);
      ::dup2(fd, 2);
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      ::_exit(body());
    }
  }

  void send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(master_, bytes.data(), bytes.size());
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  // Reads what the child sends until `done` says so of everything received, or `limit`
  // passes; true if `done` did.
  bool read_until(const std::function<bool(const std::string&)>& done,
                  std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (!done(received_)) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0) return false;
      read_some(static_cast<int>(left.count()));
    }
    return true;
  }
  // Reads until the child has sent nothing for `quiet` (or `limit` passes).
  void read_until_quiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    while (Clock::now() < end) {
      if (!read_some(static_cast<int>(quiet.count()))) return;
    }
  }
  bool wait_for(std::string_view text, std::chrono::milliseconds limit) {
    return read_until(
        [text](const std::string& all) { return all.find(text) != std::string::npos; }, limit);
  }

  // Waits for the child to end, reading meanwhile; its wait status, or nothing if it was still
  // running after `limit` (it is killed then).
  std::optional<int> finish(std::chrono::milliseconds limit) {
    const Clock::time_point end = Clock::now() + limit;
    for (;;) {
      read_some(20);
      int status = 0;
      if (::waitpid(child_, &status, WNOHANG) == child_) {
        child_ = -1;
        read_until_quiet(std::chrono::milliseconds(20), std::chrono::milliseconds(200));
        return status;
      }
      if (Clock::now() >= end) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
        child_ = -1;
        return std::nullopt;
      }
    }
  }

  // Runs `body` to its end; its wait status and everything it sent.
  std::pair<int, std::string> run(std::function<int()> body) {
    start(std::move(body));
    const std::optional<int> status = finish(std::chrono::seconds(60));
    return {status.value_or(-1), received_};
  }

  const std::string& received() const { return received_; }
  pid_t child() const { return child_; }
  termios settings() const {
    termios t{};
    ::tcgetattr(slave_, &t);
    return t;
  }
  // The settings the terminal had before the child ran.
  const termios& found() const { return found_; }

 private:
  // True if anything came within `wait_ms`.
  bool read_some(int wait_ms) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, wait_ms) <= 0 || (p.revents & POLLIN) == 0) return false;
    char buf[4096];
    const ssize_t n = ::read(master_, buf, sizeof buf);
    if (n <= 0) return false;
    received_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  int master_ = -1;
  int slave_ = -1;
  std::string slave_name_;
  pid_t child_ = -1;
  std::string received_;
  termios found_{};
};

}  // namespace pcscreen::frontend::terminal::testing
