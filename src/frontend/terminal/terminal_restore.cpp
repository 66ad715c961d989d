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
  // Armed before the terminal is changed, disarmed only once it is given back: a signal at
  // any moment finds either a terminal as it was found or a record that restores it.
  volatile sig_atomic_t armed = 0;
  // Whether a stop signal can stop this process: not when its process group is orphaned (a
  // session leader on its own terminal, as under `xterm -e`), where the kernel drops it.
  volatile sig_atomic_t can_stop = 1;
  volatile sig_atomic_t frame_open = 0;  // a synchronized-output frame is being written
  int fd = -1;
  termios saved{};
  // A fixed buffer, so that a handler needs no allocation to send it.
  char leave[256] = {};
  std::size_t leave_length = 0;
  int notice_read = -1;
  int notice_write = -1;
  struct sigaction previous[NSIG] = {};
};

// The constructor calls this before it installs a handler, so first-time initialisation never
// happens inside one.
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
  if (r.armed == 0) return;
  if (r.frame_open != 0) {
    static constexpr char kEndSynchronized[] = "\x1b[?2026l";
    write_all(r.fd, kEndSynchronized, sizeof kEndSynchronized - 1);
    r.frame_open = 0;
  }
  write_all(r.fd, r.leave, r.leave_length);
  ::tcsetattr(r.fd, TCSAFLUSH, &r.saved);
  r.armed = 0;
}

// Keeps the record's signals away while the main program changes the record, so that a
// handler never finds it half written.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : kEndingSignals)
      sigaddset(&held, s);
    sigaddset(&held, SIGTSTP);
    ::pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// The fields of /proc/PID/stat after the command's closing parenthesis: state, ppid, pgrp,
// session. Only open, read and close: safe anywhere.
bool read_stat(pid_t pid, pid_t& parent, pid_t& group, pid_t& session) {
  char path[40] = "/proc/";
  char digits[16];
  int n = 0;
  for (auto v = static_cast<unsigned long>(pid); n == 0 || v != 0; v /= 10)
    digits[n++] = static_cast<char>('0' + v % 10);
  std::size_t at = 6;
  while (n > 0)
    path[at++] = digits[--n];
  std::memcpy(path + at, "/stat", 6);
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[512];
  const ssize_t got = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (got <= 0) return false;
  text[got] = '\0';
  const char* p = std::strrchr(text, ')');
  if (p == nullptr) return false;
  long fields[3] = {};
  p += 2;  // ") " then the state letter
  while (*p != ' ' && *p != '\0')
    ++p;
  for (long& field : fields) {
    while (*p == ' ')
      ++p;
    long v = 0;
    bool negative = *p == '-';
    if (negative) ++p;
    while (*p >= '0' && *p <= '9')
      v = v * 10 + (*p++ - '0');
    field = negative ? -v : v;
  }
  parent = static_cast<pid_t>(fields[0]);
  group = static_cast<pid_t>(fields[1]);
  session = static_cast<pid_t>(fields[2]);
  return true;
}

}  // namespace

bool process_group_orphaned() {
  // A group is orphaned when no member has a parent in another group of the same session:
  // then nobody can continue it, and the kernel drops its stop signals. This process's own
  // line of parents stands for the group (a pipeline's other members share it).
  const pid_t group = ::getpgrp();
  const pid_t session = ::getsid(0);
  pid_t pid = ::getpid();
  for (int depth = 0; depth < 64; ++depth) {
    pid_t parent = 0;
    pid_t ignored_group = 0;
    pid_t ignored_session = 0;
    // Where the process table cannot be read, a stop is tried as it always was.
    if (!read_stat(pid, parent, ignored_group, ignored_session)) return false;
    if (parent <= 0) return true;
    pid_t grandparent = 0;
    pid_t parent_group = 0;
    pid_t parent_session = 0;
    if (!read_stat(parent, grandparent, parent_group, parent_session)) return false;
    if (parent_session != session) return true;
    if (parent_group != group) return false;
    pid = parent;  // the parent is in the group too: its own parent decides
  }
  return true;
}

namespace {

// The signal is blocked while its own handler runs, so the raised one stays pending and takes
// effect when the handler returns.
void on_ending_signal(int signal_number) {
  const int saved_errno = errno;
  restore_now();
  // Ends the process by the same signal, as if it had never been caught.
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
  errno = saved_errno;
}

void post_notice(TerminalRestore::Notice notice) {
  const RestoreRecord& r = record();
  if (r.notice_write < 0) return;
  const char byte = static_cast<char>(notice);
  // The pipe does not block, so a full one makes this write fail instead of hanging the handler.
  [[maybe_unused]] const ssize_t n = ::write(r.notice_write, &byte, 1);
}

void on_stop_signal(int) {
  const int saved_errno = errno;
  if (record().can_stop == 0) {
    // Nothing could continue a stopped orphan: the terminal stays as it is, and says so.
    post_notice(TerminalRestore::Notice::kStopRefused);
    errno = saved_errno;
    return;
  }
  restore_now();
  ::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);
  errno = saved_errno;
}

void on_notice_signal(int signal_number) {
  const int saved_errno = errno;
  post_notice(signal_number == SIGWINCH ? TerminalRestore::Notice::kResized
                                        : TerminalRestore::Notice::kContinued);
  errno = saved_errno;
}

// While one handler gives the terminal back, no other signal of the record interrupts it.
struct sigaction action_for(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int s : kEndingSignals)
    sigaddset(&action.sa_mask, s);
  sigaddset(&action.sa_mask, SIGTSTP);
  action.sa_flags = SA_RESTART;
  return action;
}

void install(int signal_number, void (*handler)(int)) {
  const struct sigaction action = action_for(handler);
  ::sigaction(signal_number, &action, &record().previous[signal_number]);
}

void install_stop_handler() {
  const struct sigaction action = action_for(on_stop_signal);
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
  r.can_stop = process_group_orphaned() ? 0 : 1;
  r.armed = 1;  // before the caller changes the terminal
  for (int s : kEndingSignals)
    install(s, on_ending_signal);
  for (int s : kNoticeSignals)
    install(s, on_notice_signal);
  ::sigaction(SIGTSTP, nullptr, &r.previous[SIGTSTP]);
  install_stop_handler();
}

TerminalRestore::~TerminalRestore() {
  restore();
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
  const SignalsHeld held;
  restore_now();
}

void TerminalRestore::rearm() {
  const SignalsHeld held;
  record().armed = 1;
  install_stop_handler();
}

void TerminalRestore::set_leave(std::string_view leave) {
  RestoreRecord& r = record();
  if (leave.size() >= sizeof r.leave) throw std::length_error("terminal leave sequence too long");
  const SignalsHeld held;
  std::memcpy(r.leave, leave.data(), leave.size());
  r.leave_length = leave.size();
}

void TerminalRestore::set_frame_open(bool open) {
  record().frame_open = open ? 1 : 0;
}

bool TerminalRestore::can_stop() {
  const bool can = !process_group_orphaned();
  record().can_stop = can ? 1 : 0;
  return can;
}

void TerminalRestore::suspend() {
  {
    const SignalsHeld held;
    restore_now();
    ::signal(SIGTSTP, SIG_DFL);
  }
  // The stop signal is taken the moment the mask comes back, and the process stops here
  // until it is continued.
  ::raise(SIGTSTP);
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
      if (bytes[i] == static_cast<char>(Notice::kStopRefused)) notices.stop_refused = true;
    }
  }
  return notices;
}

}  // namespace pcscreen::frontend::terminal
