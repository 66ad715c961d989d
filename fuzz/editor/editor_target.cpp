#include "editor/editor_target.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <variant>

#include "apps/edit/text_buffer.hpp"
#include "apps/edit/text_codec.hpp"
#include "live/input_event.hpp"
#include "live/key_script.hpp"
#include "pc/core/machine.hpp"
#include "pc/core/machine_fault.hpp"
#include "pc/core/machine_snapshot.hpp"

namespace pcscreen::fuzz {

// A PC with a mouse that takes a script's events, put back after every input.
struct EditorTarget::Machine {
  Machine()
      : machine([] {
          pc::MachineConfig config;
          config.mouse_buttons = 3;
          return config;
        }()) {
    snapshot.emplace(machine);
  }
  pc::Machine machine;
  std::optional<pc::MachineSnapshot> snapshot;
};

EditorTarget::EditorTarget() : machine_(std::make_unique<Machine>()) {}
EditorTarget::~EditorTarget() = default;

namespace {

void file_round_trip(std::string_view bytes, std::vector<std::string>& found) {
  const apps::edit::DecodedText decoded = apps::edit::decode_text(bytes);
  const std::string again = apps::edit::encode_text(decoded.lines, decoded.format);
  if (again != bytes) {
    std::size_t at = 0;
    while (at < again.size() && at < bytes.size() && again[at] == bytes[at])
      ++at;
    found.push_back("a file read and written unchanged differs from byte " + std::to_string(at) +
                    " (" + std::to_string(bytes.size()) + " bytes read, " +
                    std::to_string(again.size()) + " written)");
  }
  const apps::edit::TextBuffer buffer(decoded.lines);
  if (buffer.line_count() == 0) found.emplace_back("a text buffer without a line");
}

}  // namespace

std::vector<std::string> EditorTarget::run(std::span<const std::uint8_t> input) {
  std::vector<std::string> found;
  if (input.empty()) return found;
  const std::string_view rest(reinterpret_cast<const char*>(input.data() + 1), input.size() - 1);
  if ((input[0] & 1) == 0) {
    file_round_trip(rest, found);
    return found;
  }
  live::KeyScript script;
  try {
    script = live::parse_key_script(rest);
  } catch (const live::KeyScriptError& e) {
    if (e.line() < 1) found.push_back(std::string("a refusal naming no line: ") + e.what());
    return found;
  }
  const std::string text = live::format_key_script(script);
  try {
    if (!(live::parse_key_script(text) == script)) {
      found.emplace_back("a formatted script parses to other events");
    }
  } catch (const live::KeyScriptError& e) {
    found.push_back(std::string("a formatted script does not parse: ") + e.what());
  }
  machine_->snapshot->restore(machine_->machine);
  for (const live::ScriptLine& line : script) {
    // A pause is as long as the script says: a year of ticks would take a year to play. The
    // PC's side of a pause is the same for any length, so a few ticks show it.
    live::InputEvent event = line.event;
    if (auto* pause = std::get_if<live::Pause>(&event)) pause->ticks = std::min(pause->ticks, 64u);
    // Likewise a wheel of millions of steps is that many presses of a cursor key.
    if (auto* wheel = std::get_if<live::Wheel>(&event))
      wheel->steps = std::clamp(wheel->steps, -8, 8);
    try {
      if (!live::inject(machine_->machine, event)) {
        // A key name the keyboard does not know is found when the script is played, as the
        // format has it; every other event a script parses to is one the PC takes.
        if (std::holds_alternative<live::KeyPress>(event)) break;
        found.push_back("line " + std::to_string(line.line) + " parses but the PC refuses it");
        break;
      }
    } catch (const pc::MachineFault& e) {
      if (!std::string_view(e.what()).starts_with("Ctrl+C")) found.emplace_back(e.what());
      break;
    }
    while (machine_->machine.keyboard().buffered() > 8) {
      platform::Regs regs{.ax = 0x1000};  // the extended read takes every key there is
      machine_->machine.interrupt(0x16, regs);
    }
  }
  return found;
}

int editor_one_input(EditorTarget& target, const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> found = target.run(std::span<const std::uint8_t>(data, size));
  if (found.empty()) return 0;
  for (const std::string& f : found)
    std::fprintf(stderr, "editor: %s\n", f.c_str());
  std::abort();
}

}  // namespace pcscreen::fuzz
