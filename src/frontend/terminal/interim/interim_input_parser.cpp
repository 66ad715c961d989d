/*
 * Collects terminal bytes in a buffer and takes one key, text run or sequence at a time off its
 * front, appending events to the caller's list. An incomplete escape sequence stays in the buffer
 * until more bytes arrive or the caller, guided by pending_deadline, calls flush_pending. The held
 * mouse buttons are the other state kept between calls.
 */
#include "frontend/terminal/interim/interim_input_parser.hpp"

#include <chrono>
#include <cstdlib>

namespace pcscreen::frontend::terminal {

namespace {

// A lone ESC may be the Esc key or the start of a sequence; this is how long to wait before it is
// taken for the key.
constexpr auto kEscapeTimeout = std::chrono::milliseconds(50);

// The parameter is 1 plus the modifier bits: 6 leaves 5, which gives "Ctrl+Shift+". Anything up to
// 1 adds nothing.
std::string with_modifiers(int parameter, const std::string& key) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  std::string name;
  if (bits & 4) name += "Ctrl+";
  if (bits & 2) name += "Alt+";
  if (bits & 1) name += "Shift+";
  return name + key;
}

std::string tilde_key(int number) {
  switch (number) {
    case 1:
    case 7:
      return "Home";
    case 2:
      return "Ins";
    case 3:
      return "Del";
    case 4:
    case 8:
      return "End";
    case 5:
      return "PgUp";
    case 6:
      return "PgDn";
    case 11:
      return "F1";
    case 12:
      return "F2";
    case 13:
      return "F3";
    case 14:
      return "F4";
    case 15:
      return "F5";
    case 17:
      return "F6";
    case 18:
      return "F7";
    case 19:
      return "F8";
    case 20:
      return "F9";
    case 21:
      return "F10";
    case 23:
      return "F11";
    case 24:
      return "F12";
    default:
      return {};
  }
}

// Z is the one result that already contains its modifier, so parse_one must not put another prefix
// on it.
std::string letter_key(char final) {
  switch (final) {
    case 'A':
      return "Up";
    case 'B':
      return "Down";
    case 'C':
      return "Right";
    case 'D':
      return "Left";
    case 'H':
      return "Home";
    case 'F':
      return "End";
    case 'P':
      return "F1";
    case 'Q':
      return "F2";
    case 'R':
      return "F3";
    case 'S':
      return "F4";
    case 'Z':
      return "Shift+Tab";
    default:
      return {};
  }
}

// An empty result means the byte has no key: NUL, 1Dh to 1Fh and the bytes from 80h up. The named
// cases win over the letter range, so 09h is Tab and not Ctrl+I.
std::string control_key(unsigned char byte) {
  switch (byte) {
    case 0x0D:
      return "Enter";
    case 0x09:
      return "Tab";
    case 0x08:
    case 0x7F:
      return "Backspace";
    case 0x1B:
      return "Esc";
    case 0x1C:
      return "Ctrl+Break";
    default:
      if (byte >= 1 && byte <= 26) return std::string("Ctrl+") + static_cast<char>('A' + byte - 1);
      return {};
  }
}

std::vector<int> parameters(std::string_view text) {
  std::vector<int> out;
  std::size_t start = 0;
  // Using <= makes an empty text yield one 0, so callers can read the first element without a size
  // check. "5;3" gives 5 and 3, and "1;" gives 1 and 0.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    out.push_back(std::atoi(std::string(text.substr(start, end - start)).c_str()));
    start = end + 1;
  }
  return out;
}

void mouse_report(std::string_view body, bool release, int& held,
                  std::vector<live::InputEvent>& out) {
  const std::vector<int> p = parameters(body);
  if (p.size() < 3) return;
  const int code = p[0];
  // The move goes out before the button or wheel event, so that event happens at the reported
  // cell. It is sent for every report, even when the cell is the same.
  out.push_back(live::MouseMove{p[1] - 1, p[2] - 1, live::MouseUnit::kCell});
  if (code & 64) {
    out.push_back(live::Wheel{(code & 1) ? 1 : -1});
    return;
  }
  if (code & 32) return;  // motion
  const int button = code & 3;
  if (button == 3) return;
  const pc::MouseButton which = button == 0   ? pc::MouseButton::kLeft
                                : button == 1 ? pc::MouseButton::kMiddle
                                              : pc::MouseButton::kRight;
  // A private numbering of the held buttons (1, 2, 4 for left, middle, right), used to send a
  // press or release only when the state changes.
  const int bit = 1 << button;
  if (release) {
    if (held & bit) out.push_back(live::MouseButtonChange{which, false});
    held &= ~bit;
  } else {
    if (!(held & bit)) out.push_back(live::MouseButtonChange{which, true});
    held |= bit;
  }
}

}  // namespace

void InterimInputParser::feed(std::string_view bytes, live::Clock::time_point now,
                              std::vector<live::InputEvent>& out) {
  if (pending_.empty()) pending_since_ = now;
  pending_ += bytes;
  while (!pending_.empty() && parse_one(out, false)) {
  }
  // The wait restarts with every call, so the deadline counts from the latest bytes and not from
  // the first byte of the sequence.
  pending_since_ = now;
}

std::optional<live::Clock::time_point> InterimInputParser::pending_deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pending_since_ + kEscapeTimeout;
}

void InterimInputParser::flush_pending(std::vector<live::InputEvent>& out) {
  // With final set, parse_one always removes at least one byte, so this loop ends.
  while (!pending_.empty())
    parse_one(out, true);
}

// With final set, no more bytes are awaited: a single ESC becomes the Esc key, and an unfinished
// CSI or SS3 sequence is dropped without an event.
bool InterimInputParser::parse_one(std::vector<live::InputEvent>& out, bool final) {
  const auto byte = static_cast<unsigned char>(pending_[0]);
  if (byte != 0x1B) {
    std::size_t n = 0;
    if (byte >= 0x20 && byte < 0x7F) {
      // A run of printable characters becomes a single TextInput, so "hello" arriving together is
      // one event.
      while (n < pending_.size() && static_cast<unsigned char>(pending_[n]) >= 0x20 &&
             static_cast<unsigned char>(pending_[n]) < 0x7F)
        ++n;
      out.push_back(live::TextInput{pending_.substr(0, n)});
    } else {
      n = 1;
      if (const std::string key = control_key(byte); !key.empty())
        out.push_back(live::KeyPress{key});
    }
    pending_.erase(0, n);
    return true;
  }
  if (pending_.size() == 1) {
    if (!final) return false;
    out.push_back(live::KeyPress{"Esc"});
    pending_.clear();
    return true;
  }
  const char second = pending_[1];
  if (second == '[' || second == 'O') {
    // Looks for the byte from 40h to 7Eh that closes the sequence. In ESC [ 1 ; 5 C it is the C at
    // index 5; the body is then "1;5" and the key "Ctrl+Right".
    std::size_t end = 2;
    while (end < pending_.size() && (static_cast<unsigned char>(pending_[end]) < 0x40 ||
                                     static_cast<unsigned char>(pending_[end]) > 0x7E))
      ++end;
    if (end >= pending_.size()) {
      if (!final) return false;
      pending_.clear();
      return true;
    }
    const char last = pending_[end];
    // A view into pending_, so the buffer may be erased only after the last use of body.
    const std::string_view body = std::string_view(pending_).substr(2, end - 2);
    if (second == '[' && !body.empty() && body[0] == '<' && (last == 'M' || last == 'm')) {
      mouse_report(body.substr(1), last == 'm', mouse_buttons_, out);
    } else if (last == '~') {
      const std::vector<int> p = parameters(body);
      if (const std::string key = tilde_key(p[0]); !key.empty())
        out.push_back(live::KeyPress{with_modifiers(p.size() > 1 ? p[1] : 1, key)});
    } else if (const std::string key = letter_key(last); !key.empty()) {
      const std::vector<int> p = parameters(body);
      out.push_back(
          live::KeyPress{key == "Shift+Tab" ? key : with_modifiers(p.size() > 1 ? p[1] : 1, key)});
    }
    // A complete sequence is removed even when no branch knew it, so unknown ones vanish without
    // leaving stray text.
    pending_.erase(0, end + 1);
    return true;
  }
  const auto next = static_cast<unsigned char>(second);
  if (next >= 0x20 && next < 0x7F) {
    out.push_back(live::KeyPress{std::string("Alt+") + second});
  } else if (const std::string key = control_key(next); !key.empty() && next != 0x1B) {
    out.push_back(live::KeyPress{"Alt+" + key});
  } else {
    // Only the first ESC is consumed, and the byte after it is parsed afresh, since a second ESC
    // may itself begin a sequence.
    out.push_back(live::KeyPress{"Esc"});
    pending_.erase(0, 1);
    return true;
  }
  pending_.erase(0, 2);
  return true;
}

}  // namespace pcscreen::frontend::terminal
