// SPDX-License-Identifier: MIT
#include "frontend/terminal/terminal_restore.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace pcscreen::frontend::terminal {

namespace {

constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV};
constexpr std::array kNoticeSignals = {SIGWINCH, SIGCONT};

// What a signal handler needs; see the class comment for why it lives here.
struct RestoreRecord {
  volatile sig_atomic_t switched = 0;
  int fd = -1;
  termios saved{};
  char leave[256] = {};
  std::size_t leave_length = 0;
  int notice_read = -1;
  int notice_write = -1;
  struct sigaction previous[NSIG] = {};
};

RestoreRecord& record() {
  static RestoreRecord r;
  return r;
}

void write_all(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe.
void restore_now() {
  RestoreRecord& r = record();
  if (r.switched == 0) return;
  r.switched = 0;
  write_all(r.fd, r.leave, r.leave_length);
  ::tcsetattr(r.fd, TCSAFLUSH, &r.saved);
}

void on_ending_signal(int signal_number) {
  const int saved_errno = errno;
  restore_now();
  // Ends the process by the same signal, as if it had never been caught.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
  errno = saved_errno;
}

void on_stop_signal(int) {
  const int saved_errno = errno;
  restore_now();
  ::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);
  errno = saved_errno;
}

void post_notice(TerminalRestore::Notice notice) {
  const RestoreRecord& r = record();
  if (r.notice_write < 0) return;
  const char byte = static_cast<char>(notice);
  [[maybe_unused]] const ssize_t n = ::write(r.notice_write, &byte, 1);
}

void on_notice_signal(int signal_number) {
  const int saved_errno = errno;
  post_notice(signal_number == SIGWINCH ? TerminalRestore::Notice::kResized
                                        : TerminalRestore::Notice::kContinued);
  errno = saved_errno;
}

void install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(signal_number, &action, &record().previous[signal_number]);
}

void install_stop_handler() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTSTP, &action, nullptr);
}

}  // namespace

TerminalRestore::TerminalRestore(int fd, const termios& saved, std::string_view leave) {
  RestoreRecord& r = record();
  if (r.notice_read >= 0) throw std::logic_error("the terminal is already taken by a live run");
  if (leave.size() >= sizeof r.leave) throw std::length_error("terminal leave sequence too long");
  r.fd = fd;
  r.saved = saved;
  std::memcpy(r.leave, leave.data(), leave.size());
  r.leave_length = leave.size();
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw std::runtime_error("cannot make the signal pipe");
  for (int end : pipe_fds) {
    ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    ::fcntl(end, F_SETFD, FD_CLOEXEC);
  }
  r.notice_read = pipe_fds[0];
  r.notice_write = pipe_fds[1];
  r.switched = 1;
  for (int s : kEndingSignals)
    install(s, on_ending_signal);
  for (int s : kNoticeSignals)
    install(s, on_notice_signal);
  ::sigaction(SIGTSTP, nullptr, &r.previous[SIGTSTP]);
  install_stop_handler();
}

TerminalRestore::~TerminalRestore() {
  restore_now();
  RestoreRecord& r = record();
  for (int s : kEndingSignals)
    ::sigaction(s, &r.previous[s], nullptr);
  for (int s : kNoticeSignals)
    ::sigaction(s, &r.previous[s], nullptr);
  ::sigaction(SIGTSTP, &r.previous[SIGTSTP], nullptr);
  ::close(r.notice_read);
  ::close(r.notice_write);
  r.notice_read = -1;
  r.notice_write = -1;
}

void TerminalRestore::restore() {
  restore_now();
}

void TerminalRestore::rearm() {
  record().switched = 1;
  install_stop_handler();
}

void TerminalRestore::suspend() {
  restore_now();
  ::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);  // stops here until continued
  install_stop_handler();
}

int TerminalRestore::notice_fd() const {
  return record().notice_read;
}

TerminalRestore::Notices TerminalRestore::take_notices() {
  Notices notices;
  char bytes[64];
  for (;;) {
    const ssize_t n = ::read(record().notice_read, bytes, sizeof bytes);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (bytes[i] == static_cast<char>(Notice::kResized)) notices.resized = true;
      if (bytes[i] == static_cast<char>(Notice::kContinued)) notices.continued = true;
    }
  }
  return notices;
}

}  // namespace pcscreen::frontend::terminal
