// SPDX-License-Identifier: MIT
#include "live/script_player.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "host/session.hpp"
#include "pc/core/machine.hpp"
#include "pc/keyboard/input_exhausted.hpp"

namespace pcscreen::live {
// Feeds a key script to the machine's keyboard on demand. The keyboard calls supply(), which
// passes the next line to play() or, while a text or wheel line is unfinished, lets
// press_next_pending_key() send its next piece. run_headless() ties a player to one application
// run and reports how it ended.
void ScriptPlayer::attach(pc::Machine& machine) {
  machine_ = &machine;
  machine.keyboard().set_poll_limit(kPollsAfterEnd);
  machine.keyboard().set_input_source([this](bool wait) { return supply(wait); });
}

// Needs keys_pending() to be true: with nothing pending it would inject a wheel step and leave the
// count at -1.
void ScriptPlayer::press_next_pending_key() {
  if (typed_ < typing_.size()) {
    machine_->keyboard().type_text(std::string_view(typing_).substr(typed_++, 1));
    return;
  }
  // The count moves towards zero from either side: -3 goes out as three steps of -1, leaving -2,
  // -1, then 0.
  const int step = wheel_steps_ < 0 ? -1 : 1;
  wheel_steps_ -= step;
  inject(*machine_, Wheel{step});
}

void ScriptPlayer::play(const ScriptLine& line) {
  if (const auto* text = std::get_if<TextInput>(&line.event)) {
    let_go_of_held_shift(*machine_);  // the text is typed as it stands, as inject types it
    typing_ = text->text;
    typed_ = 0;
    // Empty text leaves nothing pending, so the line passes without a key.
    if (keys_pending()) press_next_pending_key();
    return;
  }
  if (const auto* wheel = std::get_if<Wheel>(&line.event)) {
    wheel_steps_ = wheel->steps;
    if (keys_pending()) press_next_pending_key();
    return;
  }
  if (inject(*machine_, line.event)) return;
  if (const auto* key = std::get_if<KeyPress>(&line.event))
    throw KeyScriptError(line.line, "the keyboard has no key '" + key->name + "'");
  throw KeyScriptError(
      line.line, "'" + format_event(line.event) + "' needs a mouse, and this machine has none");
}

bool ScriptPlayer::supply(bool wait) {
  pc::Keyboard& keyboard = machine_->keyboard();
  if (!wait) {
    if (keys_pending()) {
      press_next_pending_key();
    } else if (next_ < script_.size()) {
      play(script_[next_++]);
    }
  } else {
    // Up to the next key; mouse events and pauses on the way happen as they come.
    while (keyboard.buffered() == 0) {
      if (keys_pending()) {
        press_next_pending_key();
      } else if (next_ < script_.size()) {
        play(script_[next_++]);
      } else {
        break;
      }
    }
  }
  // A key still in the buffer counts as input, so the end is reported only after the last one is
  // read.
  return next_ < script_.size() || keys_pending() || keyboard.buffered() > 0;
}

HeadlessRun run_headless(host::Session& session, const Application& application, KeyScript script) {
  ScriptPlayer player(std::move(script));
  player.attach(session.machine());
  // The machine outlives the player: it must not keep calling it, however the run ends.
  struct Detach {
    // Declared after the player and so destroyed before it, even when a KeyScriptError leaves this
    // function.
    pc::Machine& machine;
    ~Detach() { machine.keyboard().set_input_source({}); }
  } detach{session.machine()};
  HeadlessRun run;
  try {
    run.exit_status = application(session);
  } catch (const pc::InputExhausted&) {
    run.script_ended = true;
  }
  // A text line counts as played once its typing starts, even if characters are left.
  run.unplayed = player.remaining();
  return run;
}

}  // namespace pcscreen::live
