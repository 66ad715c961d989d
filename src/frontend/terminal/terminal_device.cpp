// SPDX-License-Identifier: MIT
#include "frontend/terminal/terminal_device.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace pcscreen::frontend::terminal {

namespace {

// Wraps the system calls on the terminal; the settings read at construction stay untouched, as raw
// mode is built on a copy of them.
constexpr int kInput = 0;
constexpr int kOutput = 1;

}  // namespace

bool TerminalDevice::available() {
  return ::isatty(kInput) == 1 && ::isatty(kOutput) == 1;
}

TerminalDevice::TerminalDevice() {
  if (::tcgetattr(kInput, &saved_) != 0)
    throw std::runtime_error("cannot read the terminal's settings");
}

void TerminalDevice::enter_raw_mode() {
  termios raw = saved_;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // A read blocks until one byte is there, then returns what has arrived without waiting for more.
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSAFLUSH also discards input that was typed but not yet read.
  if (::tcsetattr(kInput, TCSAFLUSH, &raw) != 0) {
    throw std::runtime_error("cannot put the terminal into raw mode");
  }
}

TerminalSize TerminalDevice::size() const {
  winsize ws{};
  // A failed call or a zero dimension gives the default 80 by 24, with no pixel size.
  if (::ioctl(kOutput, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) return {};
  return TerminalSize{ws.ws_col, ws.ws_row, ws.ws_xpixel, ws.ws_ypixel};
}

bool TerminalDevice::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(kOutput, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take only part of the bytes; the rest goes in the next round.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace pcscreen::frontend::terminal
