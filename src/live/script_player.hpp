// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>

#include "live/application.hpp"
#include "live/key_script.hpp"

namespace pcscreen::pc {
class Machine;
}

namespace pcscreen::live {

// Plays a key script into a machine without a user: installed as the keyboard BIOS's input
// source, it gives the machine the next events whenever the application asks for a key and
// the buffer is empty. A blocking read gets events up to the next key (mouse events and pauses
// on the way pass as they come; the characters of a text line are typed one per request, as
// the keyboard's buffer holds only 15 keys); a poll, such as the driver's mouse wait makes, gets
// one event, so that a button pressed and released in the script is seen pressed by one poll and
// released by a later one. Once the script is played out the source reports the end, and the
// application's next key read ends the run (pc::InputExhausted).
//
// A key pressed with Shift ("Shift+Right") keeps Shift down until the next event (see
// live::inject), so a program that reads the BIOS shift state after the key, to tell
// Shift+arrow from the arrow, sees it held.
class ScriptPlayer {
 public:
  // Polls in a row that find no key, once the script has ended, before the run ends.
  static constexpr unsigned kPollsAfterEnd = 2000;

  explicit ScriptPlayer(KeyScript script) : script_(std::move(script)) {}
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  // Becomes the machine's input source; the player must outlive the machine's key reads.
  void attach(pc::Machine& machine);

  std::size_t played() const { return next_; }
  std::size_t remaining() const { return script_.size() - next_; }

 private:
  bool supply(bool wait);
  bool keys_pending() const { return typed_ < typing_.size() || wheel_steps_ != 0; }
  void press_next_pending_key();
  // Throws KeyScriptError when the machine cannot take the event (a key name it does not
  // know, a mouse event without a mouse).
  void play(const ScriptLine& line);

  KeyScript script_;
  std::size_t next_ = 0;
  // A text line is typed one character per request, and a wheel turned one step (three keys)
  // per request: the BIOS buffer holds 15 keys.
  std::string typing_;
  std::size_t typed_ = 0;
  int wheel_steps_ = 0;
  pc::Machine* machine_ = nullptr;
};

// How a headless run ended.
struct HeadlessRun {
  std::optional<int> exit_status;  // the application's own, when it returned by itself
  bool script_ended = false;       // it waited for input after the last event
  std::size_t unplayed = 0;        // events left when the application returned first
};

// Runs an application on the session with the script as its only input.
HeadlessRun run_headless(host::Session& session, const Application& application, KeyScript script);

}  // namespace pcscreen::live
