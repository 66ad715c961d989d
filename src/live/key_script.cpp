// SPDX-License-Identifier: MIT
#include "live/key_script.hpp"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "pc/keyboard/keyboard.hpp"

namespace pcscreen::live {
namespace {

// Translates between script text and input events in both directions, and collects events into a
// script as they are recorded. Parsing cuts the text into numbered lines, skips blanks and
// comments, and turns each remaining line into an event by its first word; the first bad line
// throws and no partial script comes back. Formatting writes the same keywords and escapes, so a
// change to one side needs its match on the other. Recording appends events and folds neighbouring
// pauses together, then relies on the formatter for its text.
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  // Carriage return goes only at the end, where a CRLF file leaves it once the line is split at
  // the line feed.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The words are views into the caller's text, so they hold only as long as it does. Blank input
// gives an empty list.
std::vector<std::string_view> words_of(std::string_view s) {
  std::vector<std::string_view> words;
  for (;;) {
    s = trim(s);
    if (s.empty()) return words;
    const std::size_t end = s.find_first_of(" \t");
    words.push_back(s.substr(0, end));
    if (end == std::string_view::npos) return words;
    s.remove_prefix(end);
  }
}

template <typename Number>
bool parse_number(std::string_view word, Number& value, int base = 10) {
  const char* end = word.data() + word.size();
  const auto [ptr, error] = std::from_chars(word.data(), end, value, base);
  // Checking ptr against end refuses trailing characters, so "12x" fails though its digits parse;
  // a value too large for Number comes back as an error. An unsigned Number refuses a minus sign
  // as well.
  return error == std::errc() && ptr == end;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string unescape(std::string_view text, int line) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // Stepping past the backslash here leaves i on the escape letter; the loop's own increment
    // then moves beyond it.
    if (++i == text.size()) throw KeyScriptError(line, "a text ends in a lone backslash");
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        // Both digits are bounds-checked before they are read, and a missing one counts as -1 like
        // a non-digit. For \x41, high is 4 and low is 1, giving 65, and i then skips the two
        // digits.
        const int high = i + 1 < text.size() ? hex_value(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
        if (high < 0 || low < 0) throw KeyScriptError(line, "\\x needs two hex digits");
        out += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        throw KeyScriptError(line, std::string("unknown escape \\") + text[i]);
    }
  }
  return out;
}

std::string escape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Through unsigned char, bytes from 80h up stay positive, so the range test and the two table
    // indexes below hold: E9h gives 14 and 9, written \xE9.
    const auto byte = static_cast<unsigned char>(text[i]);
    // Only the first and last blank matter: " a b " becomes "\x20a b\x20", with the inner blank
    // left readable.
    const bool edge_blank = byte == ' ' && (i == 0 || i + 1 == text.size());
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte >= 0x7F || edge_blank) {
      // Blanks at either end are escaped so that no editor or trim can lose them.
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0x0F];
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

std::optional<pc::MouseButton> button_named(std::string_view name) {
  if (name == "left") return pc::MouseButton::kLeft;
  if (name == "right") return pc::MouseButton::kRight;
  if (name == "middle") return pc::MouseButton::kMiddle;
  return std::nullopt;
}

std::string_view button_name(pc::MouseButton button) {
  switch (button) {
    case pc::MouseButton::kLeft:
      return "left";
    case pc::MouseButton::kRight:
      return "right";
    case pc::MouseButton::kMiddle:
      return "middle";
  }
  return "left";
}

std::string_view unit_name(MouseUnit unit) {
  switch (unit) {
    case MouseUnit::kCell:
      return "cell";
    case MouseUnit::kPixel:
      return "pixel";
    case MouseUnit::kVirtual:
      return "virtual";
  }
  return "cell";
}

void expect_words(const std::vector<std::string_view>& words, std::size_t min, std::size_t max,
                  int line) {
  // min and max count the keyword itself, so the message subtracts one: 'move' with 3 and 4 reads
  // "takes 2 to 3 arguments", 'key' with 2 and 2 "takes 1 argument".
  if (words.size() < min || words.size() > max) {
    throw KeyScriptError(
        line, "'" + std::string(words[0]) + "' takes " +
                  (min == max ? std::to_string(min - 1)
                              : std::to_string(min - 1) + " to " + std::to_string(max - 1)) +
                  " argument" + (max == 2 ? "" : "s"));
  }
}

InputEvent parse_line(std::string_view body, int line) {
  // The body must hold at least one word, since words[0] is read unchecked; parse_key_script
  // ensures it by skipping blank lines. It must also start with the keyword, because 'text' cuts
  // its argument by the keyword's length.
  const std::vector<std::string_view> words = words_of(body);
  const std::string_view verb = words[0];
  if (verb == "text") {
    // Everything after the one blank that follows the word is the text.
    std::string_view rest = body.substr(verb.size());
    if (rest.empty()) return TextInput{};
    rest.remove_prefix(1);
    // An unescaped carriage return at the end belongs to the line ending; one that is part of the
    // text is written as \r. Trailing blanks stay.
    while (!rest.empty() && (rest.back() == '\r'))
      rest.remove_suffix(1);
    return TextInput{unescape(rest, line)};
  }
  if (verb == "key") {
    expect_words(words, 2, 2, line);
    // An unknown name is refused with the script, before anything runs on it.
    if (!pc::Keyboard::knows_name(words[1])) {
      throw KeyScriptError(line, "unknown key name '" + std::string(words[1]) + "'");
    }
    return KeyPress{std::string(words[1])};
  }
  if (verb == "scan") {
    if (words.size() < 2) throw KeyScriptError(line, "'scan' needs at least one byte");
    ScanCodes codes;
    for (std::size_t i = 1; i < words.size(); ++i) {
      unsigned byte = 0;
      // Two hex digits at most means a value of at most 255, so the cast below loses nothing.
      if (words[i].size() > 2 || !parse_number(words[i], byte, 16)) {
        throw KeyScriptError(line, "'" + std::string(words[i]) + "' is not a hex byte");
      }
      codes.codes.push_back(static_cast<std::uint8_t>(byte));
    }
    return codes;
  }
  if (verb == "move") {
    expect_words(words, 3, 4, line);
    MouseMove move;
    // An int accepts a minus sign, so negative positions need their own test.
    if (!parse_number(words[1], move.x) || !parse_number(words[2], move.y) || move.x < 0 ||
        move.y < 0) {
      throw KeyScriptError(line, "'move' needs two positions of 0 or more");
    }
    if (words.size() == 4) {
      if (words[3] == "cell") {
        move.unit = MouseUnit::kCell;
      } else if (words[3] == "pixel") {
        move.unit = MouseUnit::kPixel;
      } else if (words[3] == "virtual") {
        move.unit = MouseUnit::kVirtual;
      } else {
        throw KeyScriptError(line,
                             "unit '" + std::string(words[3]) + "' is not cell, pixel or virtual");
      }
    }
    return move;
  }
  if (verb == "down" || verb == "up") {
    expect_words(words, 2, 2, line);
    const auto button = button_named(words[1]);
    if (!button) {
      throw KeyScriptError(line,
                           "button '" + std::string(words[1]) + "' is not left, right or middle");
    }
    return MouseButtonChange{*button, verb == "down"};
  }
  if (verb == "wheel") {
    expect_words(words, 2, 2, line);
    Wheel wheel;
    if (!parse_number(words[1], wheel.steps) || wheel.steps == 0 ||
        wheel.steps < -Wheel::kMaxSteps || wheel.steps > Wheel::kMaxSteps) {
      throw KeyScriptError(line, "'wheel' needs a number of steps other than 0, from -" +
                                     std::to_string(Wheel::kMaxSteps) + " to " +
                                     std::to_string(Wheel::kMaxSteps));
    }
    return wheel;
  }
  if (verb == "pause") {
    expect_words(words, 2, 2, line);
    Pause pause;
    if (!parse_number(words[1], pause.ticks) || pause.ticks > Pause::kMaxTicks) {
      throw KeyScriptError(line, "'pause' needs a number of timer ticks, at most " +
                                     std::to_string(Pause::kMaxTicks));
    }
    return pause;
  }
  throw KeyScriptError(line, "unknown event '" + std::string(verb) +
                                 "' (key, text, scan, move, down, up, wheel or pause)");
}

}  // namespace

KeyScript parse_key_script(std::string_view text) {
  KeyScript script;
  int line = 0;
  while (!text.empty()) {
    // Counted before the skip below, so that blank and comment lines keep the numbers in error
    // messages in step with the file.
    ++line;
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    // A last line without a line feed takes the rest of the text, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const std::string_view content = trim(raw);
    if (content.empty() || content.front() == '#') continue;
    // Leading blanks are indentation; the text of a 'text' line starts after its keyword.
    const std::size_t indent = raw.find_first_not_of(" \t");
    script.push_back({parse_line(raw.substr(indent), line), line});
  }
  return script;
}

std::string format_event(const InputEvent& event) {
  std::ostringstream out;
  if (const auto* key = std::get_if<KeyPress>(&event)) {
    out << "key " << key->name;
  } else if (const auto* text = std::get_if<TextInput>(&event)) {
    out << "text " << escape(text->text);
  } else if (const auto* codes = std::get_if<ScanCodes>(&event)) {
    out << "scan";
    for (std::uint8_t byte : codes->codes) {
      out << ' ' << kHexDigits[byte >> 4] << kHexDigits[byte & 0x0F];
    }
  } else if (const auto* move = std::get_if<MouseMove>(&event)) {
    out << "move " << move->x << ' ' << move->y;
    // The cell unit is left out because parse_line gives a move without a unit that default.
    if (move->unit != MouseUnit::kCell) out << ' ' << unit_name(move->unit);
  } else if (const auto* change = std::get_if<MouseButtonChange>(&event)) {
    out << (change->down ? "down " : "up ") << button_name(change->button);
  } else if (const auto* wheel = std::get_if<Wheel>(&event)) {
    out << "wheel " << wheel->steps;
  } else {
    out << "pause " << std::get<Pause>(event).ticks;
  }
  return out.str();
}

std::string format_key_script(const KeyScript& script) {
  std::string text;
  for (const ScriptLine& line : script) {
    text += format_event(line.event);
    text += '\n';
  }
  return text;
}

KeyScript read_key_script_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw KeyScriptError(0, "cannot read the key script " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return parse_key_script(text.str());
}

// --- recording ---

void KeyScriptRecorder::record(const InputEvent& event) {
  if (const auto* pause = std::get_if<Pause>(&event)) {
    if (pause->ticks == 0) return;
    unsigned left = pause->ticks;
    if (!script_.empty()) {
      if (auto* last = std::get_if<Pause>(&script_.back().event)) {
        // With 65000 ticks in the last pause and 1000 new ones, room is 535, so the last grows to
        // 65535 and left is 465. The min keeps the unsigned subtraction from wrapping.
        const unsigned room = Pause::kMaxTicks - std::min(last->ticks, Pause::kMaxTicks);
        const unsigned merged = std::min(room, left);
        last->ticks += merged;
        left -= merged;
      }
    }
    // What does not fit goes into further pauses, each one a script can read back.
    for (const Pause& part : pauses_for(left))
      script_.emplace_back().event = part;
    return;
  }
  // The line number stays 0, as for any event that did not come from a text.
  script_.emplace_back().event = event;
}

std::string KeyScriptRecorder::text() const {
  // The leading '#' makes the header a line that the parser skips, so it adds no event when read
  // back.
  return "# recorded by pcscreen; see docs/KEY_SCRIPTS.md\n" + format_key_script(script_);
}

}  // namespace pcscreen::live
