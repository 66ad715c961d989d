// SPDX-License-Identifier: MIT
#pragma once

#include <termios.h>

#include <optional>
#include <string_view>

namespace pcscreen::frontend::terminal {

struct TerminalSize {
  int cols = 80;
  int rows = 24;
  int pixel_width = 0;  // the text area in pixels, where the terminal tells (0 otherwise)
  int pixel_height = 0;
  friend bool operator==(TerminalSize, TerminalSize) = default;
};

// The terminal on standard input and output, as the front end uses it: raw mode, reads that
// return what is there, writes that write everything.
class TerminalDevice {
 public:
  // True when both standard input and standard output are terminals.
  static bool available();

  TerminalDevice();  // reads the settings to restore
  const termios& saved_settings() const { return saved_; }

  // Raw mode: no echo, no line editing, no signals from keys (Ctrl+C, Ctrl+Z and Ctrl+\ reach
  // the front end as bytes), no output processing.
  void enter_raw_mode();

  TerminalSize size() const;
  int input_fd() const { return 0; }
  // Writes every byte, retrying after interruptions; false once the terminal is gone.
  bool write_all(std::string_view bytes);

 private:
  termios saved_{};
};

}  // namespace pcscreen::frontend::terminal
