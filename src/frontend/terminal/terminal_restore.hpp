// SPDX-License-Identifier: MIT
#pragma once

#include <termios.h>

#include <string_view>

namespace pcscreen::frontend::terminal {

// Gives the terminal back as it was found, whatever ends the process.
//
// The restore record (the terminal's settings and the bytes that undo what was switched on) is
// kept where a signal handler can reach it: a handler receives no context, so this is the one
// place where the terminal front end keeps state outside an object. Only async-signal-safe
// calls (write, tcsetattr) touch it from a handler. The record is armed before the terminal is
// changed and disarmed only after it is given back, and the main program changes it with the
// record's signals held, so a signal finds it whole at any moment.
//
// SIGINT, SIGTERM, SIGHUP and SIGQUIT restore the terminal and end the process by the same
// signal; SIGABRT and SIGSEGV restore it and let the fault take its course (a core dump where
// enabled). SIGTSTP (a Ctrl+Z from outside, or kill -TSTP) restores it and stops, unless the
// process group is orphaned (nothing could continue it; the kernel would drop the stop): then
// the terminal stays and the refusal is reported. SIGCONT and SIGWINCH are reported through a
// pipe that the front end polls with the terminal.
// Whether this process's group is orphaned: no member's parent is in another group of the same
// session (a session leader on its own terminal, a program under a launcher without job
// control), so no shell can continue it after a stop.
bool process_group_orphaned();

class TerminalRestore {
 public:
  enum class Notice : char { kResized = 'W', kContinued = 'C', kStopRefused = 'Z' };

  // Records how to give `fd` back, and installs the handlers. `leave` is what the terminal is
  // sent before its settings are put back (at most 255 bytes). One at a time per process.
  TerminalRestore(int fd, const termios& saved, std::string_view leave);
  // Restores the terminal (if still switched) and the signal handlers that were there before.
  ~TerminalRestore();
  TerminalRestore(const TerminalRestore&) = delete;
  TerminalRestore& operator=(const TerminalRestore&) = delete;

  // Sends the leave bytes and puts the saved settings back; the handlers stay.
  void restore();
  // Arms the record again after a suspension, before the terminal is switched again, and
  // catches SIGTSTP again.
  void rearm();
  // What the terminal is to be sent before its settings are put back, from now on: what was
  // switched on since (at most 255 bytes).
  void set_leave(std::string_view leave);
  // Whether a synchronized-output frame is being written: a signal in the middle of one ends
  // it before anything else, and only then.
  void set_frame_open(bool open);
  // Whether a stop can stop this process now (its process group is not orphaned).
  bool can_stop();
  // Ctrl+Z: restores the terminal and stops the process until it is continued (fg).
  void suspend();

  // The read end of the notice pipe, and what is waiting in it.
  int notice_fd() const;
  // Reads every waiting notice; true for each kind seen.
  struct Notices {
    bool resized = false;
    bool continued = false;
    bool stop_refused = false;
  };
  Notices take_notices();
};

}  // namespace pcscreen::frontend::terminal
