// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "live/input_event.hpp"

namespace pcscreen::live {

// A key script: the input of one run as text, one event per line, so that a session can be
// replayed headless for a test or a bug report. docs/KEY_SCRIPTS.md describes the format:
//
//   # comment              blank lines and lines starting with '#' are skipped
//   key Alt+X              a key by name, as pc::Keyboard::press_named spells it
//   text Hello\tworld      characters typed (escapes \\ \t \n \r \xHH)
//   scan 2A 1E 9E AA       raw set-1 scan code bytes
//   move 10 5 [cell|pixel|virtual]
//   down left | up right   a mouse button pressed or released (left, right, middle)
//   wheel -1               wheel steps, negative away from the user
//   pause 18               timer ticks that pass with no input
struct ScriptLine {
  InputEvent event;
  int line = 0;  // where it stood in the text, from 1; 0 for an event made by a program
  friend bool operator==(const ScriptLine& a, const ScriptLine& b) { return a.event == b.event; }
};
using KeyScript = std::vector<ScriptLine>;

// A line of a script that does not parse, or an event that cannot be given to the machine.
class KeyScriptError : public std::runtime_error {
 public:
  KeyScriptError(int line, const std::string& message)
      : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
  int line() const { return line_; }

 private:
  int line_;
};

// The events of a script's text; throws KeyScriptError naming the first bad line.
KeyScript parse_key_script(std::string_view text);
// The script as text, one line per event, which parses back to the same events.
std::string format_key_script(const KeyScript& script);
std::string format_event(const InputEvent& event);

// Reads a script file; throws KeyScriptError (line 0) when it cannot be read.
KeyScript read_key_script_file(const std::string& path);

// Builds a script from the events a live run delivers, as the run loop's observer: the loop
// hands over, before each event, the timer ticks that passed since the one before as a Pause,
// so a replay gives the application the same waits. Pauses in a row become one line.
class KeyScriptRecorder {
 public:
  void record(const InputEvent& event);
  auto observer() {
    return [this](const InputEvent& event) { record(event); };
  }
  const KeyScript& script() const { return script_; }
  // The script as a file: a comment line, then one line per event.
  std::string text() const;

 private:
  KeyScript script_;
};

}  // namespace pcscreen::live
