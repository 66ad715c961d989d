#include "live/script_player.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "host/session.hpp"
#include "pc/input_exhausted.hpp"
#include "pc/machine.hpp"

namespace pcscreen::live {
namespace {

// The right Shift key, make and break: the keyboard's own Shift strokes use the left one, so
// holding this one never interferes with them.
constexpr std::uint8_t kRightShiftMake = 0x36;
constexpr std::uint8_t kRightShiftBreak = 0xB6;

bool is_key_event(const InputEvent& event) {
  return std::holds_alternative<KeyPress>(event) || std::holds_alternative<TextInput>(event) ||
         std::holds_alternative<ScanCodes>(event) || std::holds_alternative<Wheel>(event);
}

// Whether a key name carries the Shift modifier ("Shift+Right", "ctrl+shift+left").
bool names_shift(std::string_view name) {
  for (;;) {
    const std::size_t plus = name.find('+', 1);
    if (plus == std::string_view::npos) return false;
    std::string part(name.substr(0, plus));
    std::transform(part.begin(), part.end(), part.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (part == "shift") return true;
    name.remove_prefix(plus + 1);
  }
}

}  // namespace

void ScriptPlayer::attach(pc::Machine& machine) {
  machine_ = &machine;
  machine.keyboard().set_poll_limit(kPollsAfterEnd);
  machine.keyboard().set_input_source([this](bool wait) { return supply(wait); });
}

void ScriptPlayer::release_held_shift() {
  if (!shift_held_) return;
  const std::uint8_t up = kRightShiftBreak;
  machine_->keyboard().send_scan_codes({&up, 1});
  shift_held_ = false;
}

void ScriptPlayer::play(const ScriptLine& line) {
  const auto* key = std::get_if<KeyPress>(&line.event);
  const bool hold_shift = key != nullptr && names_shift(key->name);
  if (hold_shift) {
    const std::uint8_t down = kRightShiftMake;
    machine_->keyboard().send_scan_codes({&down, 1});
    shift_held_ = true;
  }
  if (inject(*machine_, line.event)) return;
  release_held_shift();
  if (key != nullptr)
    throw KeyScriptError(line.line, "the keyboard has no key '" + key->name + "'");
  throw KeyScriptError(
      line.line, "'" + format_event(line.event) + "' needs a mouse, and this machine has none");
}

bool ScriptPlayer::supply(bool wait) {
  release_held_shift();
  if (!wait) {
    if (next_ < script_.size()) play(script_[next_++]);
  } else {
    while (next_ < script_.size()) {
      const ScriptLine& line = script_[next_++];
      play(line);
      if (is_key_event(line.event) && machine_->keyboard().buffered() > 0) break;
    }
  }
  return next_ < script_.size() || machine_->keyboard().buffered() > 0 || shift_held_;
}

HeadlessRun run_headless(host::Session& session, const Application& application, KeyScript script) {
  ScriptPlayer player(std::move(script));
  player.attach(session.machine());
  // The machine outlives the player: it must not keep calling it, however the run ends.
  struct Detach {
    pc::Machine& machine;
    ~Detach() { machine.keyboard().set_input_source({}); }
  } detach{session.machine()};
  HeadlessRun run;
  try {
    run.exit_status = application(session);
  } catch (const pc::InputExhausted&) {
    run.script_ended = true;
  }
  run.unplayed = player.remaining();
  return run;
}

}  // namespace pcscreen::live
