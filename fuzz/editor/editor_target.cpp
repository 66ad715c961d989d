// SPDX-License-Identifier: MIT
#include "editor/editor_target.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "apps/edit/document/text_buffer.hpp"
#include "apps/edit/document/text_codec.hpp"
#include "live/input_event.hpp"
#include "live/key_script.hpp"
#include "support/event_machine.hpp"

namespace pcscreen::fuzz {

EditorTarget::EditorTarget() : machine_(std::make_unique<EventMachine>()) {}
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
  machine_->reset();
  for (const live::ScriptLine& line : script) {
    // A pause is as long as the script says: a year of ticks would take a year to play. The
    // PC's side of a pause is the same for any length, so a few ticks show it.
    live::InputEvent event = line.event;
    if (auto* pause = std::get_if<live::Pause>(&event)) pause->ticks = std::min(pause->ticks, 64u);
    // Likewise a wheel of millions of steps is that many presses of a cursor key.
    if (auto* wheel = std::get_if<live::Wheel>(&event))
      wheel->steps = std::clamp(wheel->steps, -8, 8);
    const EventMachine::Fed fed = machine_->feed(event, found);
    if (fed == EventMachine::Fed::kEnded) break;
    if (fed == EventMachine::Fed::kRefused) {
      // A key name the keyboard does not know is found when the script is played, as the
      // format has it; every other event a script parses to is one the PC takes.
      if (!std::holds_alternative<live::KeyPress>(event))
        found.push_back("line " + std::to_string(line.line) + " parses but the PC refuses it");
      break;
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
