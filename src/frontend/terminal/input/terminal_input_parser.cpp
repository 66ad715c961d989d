// SPDX-License-Identifier: MIT
#include "frontend/terminal/input/terminal_input_parser.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "frontend/terminal/input/terminal_keys.hpp"
#include "frontend/terminal/input/terminal_text.hpp"

namespace pcscreen::frontend::terminal {

namespace {

constexpr char kEsc = 0x1B;
// Zero can serve as the signal because a parser that makes progress consumes at least one byte;
// drain() stops on it.
constexpr std::size_t kNeedMore = 0;
// Longer than any sequence a terminal sends as input; beyond it the rest is skipped.
constexpr std::size_t kMaxSequence = 64;
// Counts the digit and semicolon bytes after ESC O, not the numbers they form.
constexpr std::size_t kMaxSs3Parameters = 8;
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr int kPasteStart = 200;
constexpr int kModifyOtherKeys = 27;
constexpr int kSixel = 4;
// Low enough that one more decimal digit cannot overflow an int: 10,000,000 * 10 + 9 is
// 100,000,009.
constexpr int kNumberLimit = 10'000'000;
constexpr int kKeyRelease = 3;  // kitty event type
constexpr int kLegacyMouseOffset = 32;

std::uint8_t byte_at(std::string_view data, std::size_t i) {
  return static_cast<std::uint8_t>(data[i]);
}

bool is_final(std::uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}

// One UTF-8 character: its length, and its code point when it is well formed. Length 0 when
// `data` ends inside it.
struct Utf8 {
  std::size_t length = 0;
  std::optional<char32_t> code_point;
};

// `data` must hold at least one byte. A malformed character still gets a length above 0, so the
// caller can step over it; only a cut-off one gets 0.
Utf8 decode_utf8(std::string_view data) {
  const std::uint8_t lead = byte_at(data, 0);
  std::size_t length = 0;
  char32_t point = 0;
  // The least code point that needs this length. It exposes overlong forms: E0 80 80 decodes to 0,
  // which is below 0x800.
  char32_t smallest = 0;
  if (lead < 0x80) return {1, lead};
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1Fu;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0Fu;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07u;
    smallest = 0x10000;
  } else {
    return {1, std::nullopt};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= data.size()) return {0, std::nullopt};
    const std::uint8_t next = byte_at(data, i);
    // With E2 82 41 the length is 2, so the two broken bytes are dropped and 41 is read next as
    // the letter A.
    if ((next & 0xC0) != 0x80) return {i, std::nullopt};  // the byte that broke it starts anew
    point = (point << 6) | (next & 0x3Fu);
  }
  if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    return {length, std::nullopt};
  }
  return {length, point};
}

// Parameters of a control sequence: fields split by ';', sub-parameters by ':'; -1 where a
// number is missing.
class Parameters {
 public:
  explicit Parameters(std::string_view text) {
    // There is at least one field, and each field has at least one entry, even for empty text;
    // back() here and f[0] in contains() rely on it. "1;5:3" becomes {1}, {5, 3}.
    fields_.emplace_back(1, -1);
    for (const char c : text) {
      if (c == ';') {
        fields_.emplace_back(1, -1);
      } else if (c == ':') {
        fields_.back().push_back(-1);
      } else if (c >= '0' && c <= '9') {
        int& n = fields_.back().back();
        n = std::min((n < 0 ? 0 : n) * 10 + (c - '0'), kNumberLimit);
      }
    }
  }
  std::size_t size() const { return fields_.size(); }
  // A field that is absent reads as -1, the same as one left empty, so callers need not check
  // size() first.
  int get(std::size_t field, std::size_t sub = 0) const {
    if (field >= fields_.size() || sub >= fields_[field].size()) return -1;
    return fields_[field][sub];
  }
  bool contains(int value) const {
    // Compares only the first number of each field; sub-parameters are not searched.
    return std::any_of(fields_.begin(), fields_.end(),
                       [value](const std::vector<int>& f) { return f[0] == value; });
  }

 private:
  std::vector<std::vector<int>> fields_;
};

// Adds `modifiers` to those the key already carries, and appends nothing when key_event() has no
// event for it.
void emit(TerminalKey key, unsigned modifiers, std::vector<live::InputEvent>& out) {
  key.modifiers |= modifiers;
  if (auto event = key_event(key)) out.push_back(std::move(*event));
}

bool is_key(const live::InputEvent& event) {
  return std::holds_alternative<live::KeyPress>(event) ||
         std::holds_alternative<live::TextInput>(event);
}

}  // namespace

void TerminalInputParser::feed(std::string_view bytes, live::Clock::time_point now,
                               std::vector<live::InputEvent>& out) {
  // An empty read leaves last_input_ alone, so it does not push back the deadline of what is
  // waiting.
  if (bytes.empty()) return;
  last_input_ = now;
  pending_.append(bytes);
  drain(false, out);
}

std::optional<live::Clock::time_point> TerminalInputParser::pending_deadline() const {
  // A paste has a deadline even with pending_ empty, since a lost end marker would otherwise leave
  // the parser in paste mode. Skipping needs one for the same reason: its bytes are already
  // consumed, and only the flag remains.
  if (in_paste_) return last_input_ + kPasteTimeout;
  if (pending_.empty() && !skipping_) return std::nullopt;
  return last_input_ + kEscapeTimeout;
}

void TerminalInputParser::flush_pending(std::vector<live::InputEvent>& out) {
  // Both modes end before the rest is parsed, so a half-received paste end marker is read as an
  // unfinished control sequence and dropped.
  skipping_ = false;
  in_paste_ = false;
  drain(true, out);
}

void TerminalInputParser::drain(bool final, Events& out) {
  // This view points into pending_, so pending_ must not change until the loop is over; the used
  // bytes are erased in one go afterwards.
  const std::string_view all(pending_);
  std::size_t at = 0;
  while (at < all.size()) {
    const std::size_t used = parse(all.substr(at), final, out);
    if (used == kNeedMore) break;
    at += used;
  }
  pending_.erase(0, at);
}

std::size_t TerminalInputParser::parse(std::string_view data, bool final, Events& out) {
  const std::uint8_t b = byte_at(data, 0);
  if (skipping_) {
    // Parameter and intermediate bytes of the overlong sequence go one at a time. Its final byte
    // is dropped too, while another byte, such as a new ESC, ends the skipping and is parsed below
    // as fresh input.
    if (b >= 0x20 && b <= 0x3F) return 1;
    skipping_ = false;
    if (is_final(b)) return 1;
  }
  // Must come before the ESC test, so that escape sequences inside pasted text do not act as keys.
  if (in_paste_) return parse_paste(data, final, out);
  if (b == kEsc) return parse_escape(data, final, out);
  if (b < 0x20 || b == 0x7F) {
    if (auto key = key_of_control_byte(b)) emit(*key, kNoModifier, out);
    return 1;
  }
  return parse_text(data, final, kNoModifier, out);
}

std::size_t TerminalInputParser::parse_text(std::string_view data, bool final, unsigned modifiers,
                                            Events& out) {
  const Utf8 character = decode_utf8(data);
  // A cut-off character reaches to the end of `data`, so dropping everything here drops only that
  // character.
  if (character.length == 0) return final ? data.size() : kNeedMore;
  if (!character.code_point) return character.length;
  const char32_t point = *character.code_point;
  // Plain printable ASCII is delivered as text; with a modifier the same character has to be a
  // key, as text carries none.
  if (point >= 0x20 && point < 0x7F && modifiers == kNoModifier) {
    out.emplace_back(live::TextInput{std::string(1, static_cast<char>(point))});
  } else if (point < 0x80) {
    if (auto key = key_of_code(point)) emit(*key, modifiers, out);
  } else if (auto event = text_event(point)) {
    // A PC has no Ctrl or Alt with the characters beyond ASCII: the character is typed.
    out.push_back(std::move(*event));
  }
  return character.length;
}

std::size_t TerminalInputParser::parse_escape(std::string_view data, bool final, Events& out) {
  if (data.size() == 1) {
    if (!final) return kNeedMore;
    emit(TerminalKey{"Esc"}, kNoModifier, out);
    return 1;
  }
  const std::uint8_t next = byte_at(data, 1);
  if (next == '[') return parse_csi(data, final, kNoModifier, out);
  if (next == 'O') return parse_ss3(data, final, kNoModifier, out);
  if (next == '_') {
    if (const std::optional<std::size_t> used = parse_apc(data, final)) return *used;
  }
  if (next == kEsc) {
    // ESC ESC: Alt with Esc, or Alt with the key of the sequence the second ESC starts.
    if (data.size() == 2 && !final) return kNeedMore;
    if (data.size() > 2 && (data[2] == '[' || data[2] == 'O')) {
      const std::string_view rest = data.substr(1);
      Events inner;
      const std::size_t used = data[2] == '[' ? parse_csi(rest, final, kAlt, inner)
                                              : parse_ss3(rest, final, kAlt, inner);
      if (used == kNeedMore) return kNeedMore;
      // A sequence that is no key (a mouse report, a reply, a paste) follows an Esc key.
      if (std::none_of(inner.begin(), inner.end(), is_key))
        emit(TerminalKey{"Esc"}, kNoModifier, out);
      out.insert(out.end(), std::make_move_iterator(inner.begin()),
                 std::make_move_iterator(inner.end()));
      return used + 1;
    }
    emit(TerminalKey{"Esc"}, kAlt, out);
    return 2;
  }
  if (next < 0x20 || next == 0x7F) {
    if (auto key = key_of_control_byte(next)) emit(*key, kAlt, out);
    return 2;
  }
  const std::size_t used = parse_text(data.substr(1), final, kAlt, out);
  return used == kNeedMore ? kNeedMore : used + 1;
}

std::size_t TerminalInputParser::parse_csi(std::string_view data, bool final, unsigned modifiers,
                                           Events& out) {
  std::size_t i = 2;  // after ESC [
  if (i >= data.size()) {
    if (!final) return kNeedMore;
    emit(TerminalKey{"["}, modifiers | kAlt, out);
    return i;
  }
  if (data[i] == '[') {
    // The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
    if (i + 1 >= data.size()) return final ? data.size() : kNeedMore;
    const char f = data[i + 1];
    if (!is_final(static_cast<std::uint8_t>(f))) return i + 1;
    if (f >= 'A' && f <= 'E')
      emit(TerminalKey{std::string("F").append(std::to_string(f - 'A' + 1))}, modifiers, out);
    return i + 2;
  }
  if (data[i] == 'M') {
    // An X10 mouse report: three bytes, each a value with 32 added.
    if (data.size() < i + 4) return final ? data.size() : kNeedMore;
    mouse_.legacy(byte_at(data, i + 1), byte_at(data, i + 2) - kLegacyMouseOffset,
                  byte_at(data, i + 3) - kLegacyMouseOffset, out);
    return i + 4;
  }
  char marker = 0;
  if (data[i] >= 0x3C && data[i] <= 0x3F) marker = data[i++];
  const std::size_t parameters_start = i;
  while (i < data.size() && data[i] >= 0x30 && data[i] <= 0x3F)
    ++i;
  const std::size_t parameters_end = i;
  bool intermediates = false;
  // rxvt ends Shift with an editing or function key with '$', which is otherwise an
  // intermediate byte; only replies (with a marker) use it as one.
  while (i < data.size() && data[i] >= 0x20 && data[i] <= 0x2F && !(data[i] == '$' && !marker)) {
    intermediates = true;
    ++i;
  }
  if (i >= data.size()) {
    if (i > kMaxSequence) {
      skipping_ = true;
      return data.size();
    }
    return final ? data.size() : kNeedMore;
  }
  const char f = data[i];
  if (f != '$' && !is_final(static_cast<std::uint8_t>(f))) return i;  // broken: dropped
  if (!intermediates) {
    csi(marker, data.substr(parameters_start, parameters_end - parameters_start), f, modifiers,
        out);
  }
  return i + 1;
}

void TerminalInputParser::csi(char marker, std::string_view text, char f, unsigned modifiers,
                              Events& out) {
  const Parameters p(text);
  if (marker == '?') {
    if (f == 'c') {
      features_.primary_attributes_answered = true;
      features_.sixel = features_.sixel || p.contains(kSixel);
    } else if (f == 'u') {
      features_.kitty_keyboard = true;
      features_.kitty_flags = static_cast<unsigned>(std::max(p.get(0), 0));
    }
    return;
  }
  if (marker == '<') {
    if ((f == 'M' || f == 'm') && p.size() >= 3) {
      mouse_.sgr(std::max(p.get(0), 0), p.get(1), p.get(2), f == 'm', out);
    }
    return;
  }
  if (marker != 0) return;  // other replies (DA2, DA3)
  const int first = p.get(0);
  if (f == 't' && p.size() >= 3) {  // XTWINOPS' reports in pixels
    if (first == 6) {
      features_.cell_height = std::max(p.get(1), 0);
      features_.cell_width = std::max(p.get(2), 0);
    } else if (first == 4) {
      features_.area_height = std::max(p.get(1), 0);
      features_.area_width = std::max(p.get(2), 0);
    }
    return;
  }
  const int modifier_parameter = p.get(1);
  if (p.get(1, 1) == kKeyRelease) return;
  switch (f) {
    case '~':
      if (first == kPasteStart) {
        in_paste_ = true;
        paste_after_cr_ = false;
      } else if (first == kModifyOtherKeys) {
        code_key(p.get(2), modifier_parameter, modifiers, out);
      } else if (auto key = key_of_tilde_code(first)) {
        emit(*key, modifiers | modifiers_of_parameter(modifier_parameter), out);
      }
      return;
    case '$':
    case '^':
    case '@':
      if (auto key = key_of_tilde_code(first)) {
        const unsigned rxvt = f == '$' ? kShift : f == '^' ? kCtrl : kCtrl | kShift;
        emit(*key, modifiers | rxvt, out);
      }
      return;
    case 'u':
      code_key(first, modifier_parameter, modifiers, out);
      return;
    case 'M':
      if (p.size() >= 3) mouse_.legacy(p.get(0), p.get(1), p.get(2), out);  // urxvt's form
      return;
    default:
      break;
  }
  if (first > 1) return;  // a report (CSI row ; column R) or something else unknown
  if (auto key = key_of_csi_final(f)) {
    emit(*key, modifiers | modifiers_of_parameter(modifier_parameter), out);
  }
}

std::optional<std::size_t> TerminalInputParser::parse_apc(std::string_view data, bool final) {
  // An application program command (ESC _ ... ST): the kitty graphics protocol's replies. One
  // whose end has not come is waited for, up to a length no reply has; at the input's end,
  // or past that length, ESC _ is Alt with '_' and what follows is typed.
  // A reply holds no ESC but that of its ST, so an ESC followed by anything else means this
  // was no reply: the key and the sequence after it are taken at once, not after the wait.
  constexpr std::size_t kMaxApc = 512;
  const std::size_t end = data.find('\x1b', 2);
  if (end == std::string_view::npos || end + 1 == data.size()) {
    if (final || data.size() > kMaxApc) return std::nullopt;
    return kNeedMore;
  }
  if (data[end + 1] != '\\') return std::nullopt;
  const std::string_view body = data.substr(2, end - 2);
  if (body.starts_with("Gi=31") && body.find(";OK") != std::string_view::npos) {
    features_.kitty_graphics = true;
  }
  return end + 2;
}

void TerminalInputParser::code_key(int code, int modifier_parameter, unsigned modifiers,
                                   Events& out) {
  // A missing code arrives as -1 and must be stopped before the cast makes it a huge code point.
  if (code < 0) return;
  modifiers |= modifiers_of_parameter(modifier_parameter);
  const auto point = static_cast<char32_t>(code);
  if (auto key = key_of_code(point)) {
    // Codes from 0xE000 to 0xF8FF are private use, where the kitty protocol puts its functional
    // keys; one that key_of_code() does not know must not be typed as a character. Ctrl or Alt
    // also prevents typing, but Shift does not.
    emit(*key, modifiers, out);
  } else if (point >= 0x80 && (point < 0xE000 || point > 0xF8FF) &&
             (modifiers & (kCtrl | kAlt)) == 0) {
    if (auto event = text_event(point)) out.push_back(std::move(*event));
  }
}

std::size_t TerminalInputParser::parse_ss3(std::string_view data, bool final, unsigned modifiers,
                                           Events& out) {
  std::size_t i = 2;  // after ESC O
  // A capital O already implies Shift, so an ESC O that starts no sequence is Alt+Shift+O.
  const auto alt_o = [&] { emit(TerminalKey{"o"}, modifiers | kAlt | kShift, out); };
  if (i >= data.size()) {
    if (!final) return kNeedMore;
    alt_o();
    return i;
  }
  while (i < data.size() && ((data[i] >= '0' && data[i] <= '9') || data[i] == ';')) {
    // Gives up after eight parameter bytes; what follows is parsed as ordinary input.
    if (i - 2 >= kMaxSs3Parameters) return i;  // dropped
    ++i;
  }
  if (i >= data.size()) return final ? data.size() : kNeedMore;
  const auto f = byte_at(data, i);
  if (!is_final(f)) {
    if (i > 2) return i;  // broken: dropped
    alt_o();              // ESC O and a byte that ends no sequence: Alt+Shift+O, then it
    return 2;
  }
  const Parameters p(data.substr(2, i - 2));
  if (auto key = key_of_ss3_final(static_cast<char>(f))) {
    // The modifier is the last field, so both ESC O 5 P and ESC O 1;5 P give 5. With no parameters
    // the one empty field gives -1.
    emit(*key, modifiers | modifiers_of_parameter(p.get(p.size() - 1)), out);
  }
  return i + 1;
}

// Handles one character, line break or end marker per call, and drain() calls again for the next.
std::size_t TerminalInputParser::parse_paste(std::string_view data, bool final, Events& out) {
  const std::uint8_t b = byte_at(data, 0);
  const bool after_cr = paste_after_cr_;
  // Cleared for each item and set again only by a CR, so it holds just for the byte right after
  // that CR.
  paste_after_cr_ = false;
  if (b == kEsc) {
    if (data.starts_with(kPasteEnd)) {
      in_paste_ = false;
      return kPasteEnd.size();
    }
    // The end marker may be split between reads, so a tail that could still become it has to wait.
    // Nothing is consumed, so the flag is put back for when the same bytes are seen again.
    if (!final && kPasteEnd.starts_with(data)) {
      paste_after_cr_ = after_cr;
      return kNeedMore;
    }
    // Only the ESC goes; the bytes after it are typed, so a pasted ESC [31m comes out as [31m.
    return 1;  // an escape inside pasted text is not typed
  }
  if (b == '\r' || b == '\n') {
    // Each line break once: CR, LF and CR LF are one Enter.
    if (!(b == '\n' && after_cr)) emit(TerminalKey{"Enter"}, kNoModifier, out);
    // For CR LF the CR sends Enter and sets this, and the LF then sends nothing and clears it; CR
    // CR and LF LF still give two Enters.
    paste_after_cr_ = b == '\r';
    return 1;
  }
  if (b == '\t') {
    emit(TerminalKey{"Tab"}, kNoModifier, out);
    return 1;
  }
  if (b < 0x20 || b == 0x7F) return 1;  // other control characters are not typed
  return parse_text(data, final, kNoModifier, out);
}

}  // namespace pcscreen::frontend::terminal
