// SPDX-License-Identifier: MIT
#include "pc/keyboard/keyboard.hpp"

#include <array>
#include <cctype>
#include <string>

#include "pc/core/bios_data_area.hpp"
#include "pc/keyboard/scan_code_table.hpp"

namespace pcscreen::pc {

namespace {

// Turns characters, key names and key values into the scan codes a US keyboard sends to its
// controller. type_text() and press_named() sort their input into press(), press_char(),
// type_alt_number() and the Ctrl+Break and Ctrl+C sequences, and ordinary keys end in stroke(),
// which sends make and release codes. No key word is built here: the BIOS's IRQ 1 routine does
// that and keeps the shift flags, which press_keypad() reads back to decide whether a key needs
// Shift.
struct CharKey {
  std::uint8_t scan_code = 0;
  bool shifted = false;
};

// The key (and whether Shift is needed) that types a printable character.
std::optional<CharKey> key_of_char(char c) {
  const auto ch = static_cast<std::uint8_t>(c);
  // Codes go upwards and the unshifted word is tried first, so the lowest key wins when two type
  // the same character. The search stops at Space, before the keypad digits at 47h and up.
  for (std::uint8_t s = 0x02; s <= scan::kSpace; ++s) {
    const KeyWords w = key_words(s);
    if (w.normal != 0 && (w.normal & 0xFF) == ch) return CharKey{s, false};
    if (w.shift != 0 && (w.shift & 0xFF) == ch) return CharKey{s, true};
  }
  return std::nullopt;
}

struct NamedKey {
  std::string_view name;
  Keyboard::Key key;
};

constexpr std::array kNames{
    NamedKey{"enter", Keyboard::Key::kEnter},
    NamedKey{"return", Keyboard::Key::kEnter},
    NamedKey{"esc", Keyboard::Key::kEscape},
    NamedKey{"escape", Keyboard::Key::kEscape},
    NamedKey{"backspace", Keyboard::Key::kBackspace},
    NamedKey{"tab", Keyboard::Key::kTab},
    NamedKey{"space", Keyboard::Key::kSpace},
    NamedKey{"f1", Keyboard::Key::kF1},
    NamedKey{"f2", Keyboard::Key::kF2},
    NamedKey{"f3", Keyboard::Key::kF3},
    NamedKey{"f4", Keyboard::Key::kF4},
    NamedKey{"f5", Keyboard::Key::kF5},
    NamedKey{"f6", Keyboard::Key::kF6},
    NamedKey{"f7", Keyboard::Key::kF7},
    NamedKey{"f8", Keyboard::Key::kF8},
    NamedKey{"f9", Keyboard::Key::kF9},
    NamedKey{"f10", Keyboard::Key::kF10},
    NamedKey{"f11", Keyboard::Key::kF11},
    NamedKey{"f12", Keyboard::Key::kF12},
    NamedKey{"home", Keyboard::Key::kHome},
    NamedKey{"end", Keyboard::Key::kEnd},
    NamedKey{"pgup", Keyboard::Key::kPageUp},
    NamedKey{"pageup", Keyboard::Key::kPageUp},
    NamedKey{"pgdn", Keyboard::Key::kPageDown},
    NamedKey{"pagedown", Keyboard::Key::kPageDown},
    NamedKey{"ins", Keyboard::Key::kInsert},
    NamedKey{"insert", Keyboard::Key::kInsert},
    NamedKey{"del", Keyboard::Key::kDelete},
    NamedKey{"delete", Keyboard::Key::kDelete},
    NamedKey{"up", Keyboard::Key::kUp},
    NamedKey{"down", Keyboard::Key::kDown},
    NamedKey{"left", Keyboard::Key::kLeft},
    NamedKey{"right", Keyboard::Key::kRight},
    NamedKey{"kp0", Keyboard::Key::kKeypad0},
    NamedKey{"kp1", Keyboard::Key::kKeypad1},
    NamedKey{"kp2", Keyboard::Key::kKeypad2},
    NamedKey{"kp3", Keyboard::Key::kKeypad3},
    NamedKey{"kp4", Keyboard::Key::kKeypad4},
    NamedKey{"kp5", Keyboard::Key::kKeypad5},
    NamedKey{"kp6", Keyboard::Key::kKeypad6},
    NamedKey{"kp7", Keyboard::Key::kKeypad7},
    NamedKey{"kp8", Keyboard::Key::kKeypad8},
    NamedKey{"kp9", Keyboard::Key::kKeypad9},
    NamedKey{"kp.", Keyboard::Key::kKeypadPoint},
    NamedKey{"kpins", Keyboard::Key::kKeypadInsert},
    NamedKey{"kpend", Keyboard::Key::kKeypadEnd},
    NamedKey{"kpdown", Keyboard::Key::kKeypadDown},
    NamedKey{"kppgdn", Keyboard::Key::kKeypadPageDown},
    NamedKey{"kpleft", Keyboard::Key::kKeypadLeft},
    NamedKey{"kpcenter", Keyboard::Key::kKeypadCenter},
    NamedKey{"kpright", Keyboard::Key::kKeypadRight},
    NamedKey{"kphome", Keyboard::Key::kKeypadHome},
    NamedKey{"kpup", Keyboard::Key::kKeypadUp},
    NamedKey{"kppgup", Keyboard::Key::kKeypadPageUp},
    NamedKey{"kpdel", Keyboard::Key::kKeypadDelete},
    NamedKey{"kp+", Keyboard::Key::kKeypadPlus},
    NamedKey{"kp-", Keyboard::Key::kKeypadMinus},
    NamedKey{"kp*", Keyboard::Key::kKeypadMultiply},
    NamedKey{"kp/", Keyboard::Key::kKeypadDivide},
    NamedKey{"kpenter", Keyboard::Key::kKeypadEnter},
};

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Indexed by the digit, not by position on the pad: entry 7 is 47h, the key that is also Home.
// Alt+number entry uses it too.
constexpr std::uint8_t kKeypadScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                          0x4C, 0x4D, 0x47, 0x48, 0x49};
constexpr std::uint8_t kKeypadPointScan = 0x53;
constexpr std::uint8_t kKeypadPlusScan = 0x4E;
constexpr std::uint8_t kKeypadMinusScan = 0x4A;
constexpr std::uint8_t kKeypadMultiplyScan = 0x37;
constexpr std::uint8_t kKeypadDivideScan = 0x35;  // with E0h
constexpr std::uint8_t kNumLockFlag = 0x20;       // of 40h:17h
constexpr std::uint8_t kLeftShiftFlag = 0x02;
constexpr std::uint8_t kRightShiftFlag = 0x01;

// Compares positions in the enum, so the groups tested with it and the tables indexed by
// offset_of() depend on the order of Keyboard::Key.
bool in_range(Keyboard::Key key, Keyboard::Key first, Keyboard::Key last) {
  return static_cast<int>(key) >= static_cast<int>(first) &&
         static_cast<int>(key) <= static_cast<int>(last);
}
int offset_of(Keyboard::Key key, Keyboard::Key first) {
  return static_cast<int>(key) - static_cast<int>(first);
}

// The cursor meanings of the keypad keys, in the order of Key::kKeypadInsert...kKeypadDelete:
// the same physical keys as 0-9 and the point.
constexpr std::uint8_t kKeypadCursorScan[11] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C,
                                                0x4D, 0x47, 0x48, 0x49, 0x53};

// "kp" and one to three digits: the number of an Alt+keypad entry.
std::optional<int> alt_keypad_number(std::string_view key) {
  // At most three digits pass, so the value stays below 1000: "kp130" builds 1, 13, 130. "kp256"
  // is more than a byte and is refused.
  if (key.size() < 3 || key.size() > 5 || key.substr(0, 2) != "kp") return std::nullopt;
  int value = 0;
  for (const char c : key.substr(2)) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > 0xFF) return std::nullopt;
  return value;
}

}  // namespace

Keyboard::Keyboard(MachineCore& core) : core_(core), controller_(core), bios_(core) {}

void Keyboard::press_keypad(Key key, unsigned modifiers) {
  switch (key) {
    case Key::kKeypadPlus:
      return stroke(kKeypadPlusScan, modifiers);
    case Key::kKeypadMinus:
      return stroke(kKeypadMinusScan, modifiers);
    case Key::kKeypadMultiply:
      return stroke(kKeypadMultiplyScan, modifiers);
    case Key::kKeypadDivide:
      return stroke(kKeypadDivideScan, modifiers, true);
    case Key::kKeypadEnter:
      return stroke(scan::kEnter, modifiers, true);
    default:
      break;
  }
  // What is left must lie between kKeypad0 and kKeypadDelete, or the table index is out of range.
  const bool digit = in_range(key, Key::kKeypad0, Key::kKeypadPoint);
  const std::uint8_t scan_code =
      digit ? (key == Key::kKeypadPoint ? kKeypadPointScan
                                        : kKeypadScan[offset_of(key, Key::kKeypad0)])
            : kKeypadCursorScan[offset_of(key, Key::kKeypadInsert)];
  // The BIOS gives the digit when exactly one of Shift and Num Lock is on. A Shift already
  // held counts as asked for; when it must not count, it is let go around the key, as a real
  // keyboard does for its grey keys.
  const std::uint8_t flags = BiosDataArea(core_.memory()).byte(BiosDataArea::kShiftFlags);
  const bool left_held = (flags & kLeftShiftFlag) != 0;
  const bool right_held = (flags & kRightShiftFlag) != 0;
  const bool held = left_held || right_held;
  // Shift turns the key's own meaning round, and Num Lock then decides whether Shift must be down
  // to get it. kKeypad7 with Num Lock off and no Shift: want_digit and shifted are true, so Shift
  // is added. With kShift asked for, both are false, so the key goes alone and gives Home.
  const bool want_digit = digit != (((modifiers & kShift) != 0) || held);
  const bool shifted = want_digit != ((flags & kNumLockFlag) != 0);
  const unsigned others = modifiers & ~kShift;
  // When Shift is needed and already held, none is added: stroke() would release the left Shift at
  // its end although it was held before.
  if (shifted || !held) return stroke(scan_code, others | (shifted && !held ? kShift : kNone));
  // Here a held Shift would give the wrong meaning. Only the sides found held are let up and
  // pressed again, so the flags end as they began.
  if (left_held) send(scan::kLeftShift | scan::kRelease);
  if (right_held) send(scan::kRightShift | scan::kRelease);
  stroke(scan_code, others);
  if (right_held) send(scan::kRightShift);
  if (left_held) send(scan::kLeftShift);
}

void Keyboard::stroke(std::uint8_t scan_code, unsigned modifiers, bool extended) {
  if (modifiers & kShift) send(scan::kLeftShift);
  if (modifiers & kCtrl) send(scan::kCtrl);
  if (modifiers & kAlt) send(scan::kAlt);
  if (extended) send(scan::kExtended);
  send(scan_code);
  // The BIOS forgets E0h after the next byte, so the release needs a prefix of its own.
  if (extended) send(scan::kExtended);
  send(static_cast<std::uint8_t>(scan_code | scan::kRelease));
  if (modifiers & kAlt) send(scan::kAlt | scan::kRelease);
  if (modifiers & kCtrl) send(scan::kCtrl | scan::kRelease);
  if (modifiers & kShift) send(scan::kLeftShift | scan::kRelease);
}

void Keyboard::send_scan_codes(std::span<const std::uint8_t> codes) {
  for (const std::uint8_t c : codes)
    send(c);
}

void Keyboard::press(Key key, unsigned modifiers) {
  // The cursor and editing keys are those of the separate grey block (sent with E0h).
  switch (key) {
    case Key::kEnter:
      return stroke(scan::kEnter, modifiers);
    case Key::kEscape:
      return stroke(scan::kEscape, modifiers);
    case Key::kBackspace:
      return stroke(scan::kBackspace, modifiers);
    case Key::kTab:
      return stroke(scan::kTab, modifiers);
    case Key::kSpace:
      return stroke(scan::kSpace, modifiers);
    case Key::kF11:
      return stroke(scan::kF11, modifiers);
    case Key::kF12:
      return stroke(scan::kF12, modifiers);
    case Key::kHome:
      return stroke(scan::kHome, modifiers, true);
    case Key::kEnd:
      return stroke(scan::kEnd, modifiers, true);
    case Key::kPageUp:
      return stroke(scan::kPageUp, modifiers, true);
    case Key::kPageDown:
      return stroke(scan::kPageDown, modifiers, true);
    case Key::kInsert:
      return stroke(scan::kInsert, modifiers, true);
    case Key::kDelete:
      return stroke(scan::kDelete, modifiers, true);
    case Key::kUp:
      return stroke(scan::kUp, modifiers, true);
    case Key::kDown:
      return stroke(scan::kDown, modifiers, true);
    case Key::kLeft:
      return stroke(scan::kLeft, modifiers, true);
    case Key::kRight:
      return stroke(scan::kRight, modifiers, true);
    default:
      break;
  }
  if (in_range(key, Key::kKeypad0, Key::kKeypadEnter)) return press_keypad(key, modifiers);
  // F1-F10 are consecutive.
  const int f = static_cast<int>(key) - static_cast<int>(Key::kF1);
  stroke(static_cast<std::uint8_t>(scan::kF1 + f), modifiers);
}

void Keyboard::press_char(char c, unsigned modifiers) {
  const auto key = key_of_char(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  // The character as given comes first, so 'A' finds Shift with its key; the lower-case form
  // serves only when this finds nothing. With neither, nothing is sent.
  const auto exact = key_of_char(c);
  if (!exact && !key) return;
  const CharKey k = exact ? *exact : *key;
  // The BIOS picks the Alt or Ctrl word before it looks at Shift, so the character's own Shift is
  // left out there: 'A' with kCtrl is sent as plain Ctrl+A.
  if (k.shifted && (modifiers & (kCtrl | kAlt)) == 0) modifiers |= kShift;
  stroke(k.scan_code, modifiers);
}

// The BIOS collects the digits in one byte while Alt is down and stores the result when Alt comes
// up: 130 goes 1, 13, 130. The byte wraps, so 300 arrives as 44, and a result of 0 stores nothing.
// The code must not be negative, as a minus sign is no index into kKeypadScan.
void Keyboard::type_alt_number(int code) {
  send(scan::kAlt);
  const std::string digits = std::to_string(code);
  for (const char d : digits) {
    const std::uint8_t s = kKeypadScan[d - '0'];
    send(s);
    send(static_cast<std::uint8_t>(s | scan::kRelease));
  }
  send(scan::kAlt | scan::kRelease);
}

void Keyboard::type_text(std::string_view text) {
  for (const char c : text) {
    const auto u = static_cast<std::uint8_t>(c);
    if (u >= 0x80) {
      type_alt_number(u);
    } else if (c == '\r' || c == '\n') {
      // Taken before the Ctrl range below, which would send 0Dh as Ctrl+M. Each of the two
      // characters is an Enter, so a CR LF pair presses it twice.
      press(Key::kEnter);
    } else if (c == '\t') {
      press(Key::kTab);
    } else if (c == '\b') {
      press(Key::kBackspace);
    } else if (u == 0x1B) {
      press(Key::kEscape);
    } else if (u == 0x7F) {
      press(Key::kBackspace, kCtrl);
    } else if (u == 0x00) {
      stroke(0x03, kCtrl);  // Ctrl+2
    } else if (u <= 0x1A) {
      // 01h is 'a' and 1Ah is 'z'. 03h is typed as Ctrl+C without the check that ctrl_c() makes.
      press_char(static_cast<char>('a' + u - 1), kCtrl);
    } else if (u == 0x1C) {
      press_char('\\', kCtrl);
    } else if (u == 0x1D) {
      press_char(']', kCtrl);
    } else if (u == 0x1E) {
      stroke(0x07, kCtrl);  // Ctrl+6
    } else if (u == 0x1F) {
      press_char('-', kCtrl);
    } else {
      press_char(c);
    }
  }
}

namespace {

// Modifiers come first; what follows the last of them is the key ("KP+" has its own plus).
// Takes them off the front of `name`.
unsigned take_modifiers(std::string_view& name) {
  unsigned modifiers = Keyboard::kNone;
  for (;;) {
    // The search starts at 1 so that a plus in front is the key: "Ctrl++" drops "Ctrl+" and leaves
    // "+". In "KP+" the part before the plus is no modifier, so the name stays whole.
    const std::size_t plus = name.find('+', 1);
    if (plus == std::string_view::npos) break;
    const std::string part = lower(name.substr(0, plus));
    if (part == "shift") {
      modifiers |= Keyboard::kShift;
    } else if (part == "ctrl" || part == "control") {
      modifiers |= Keyboard::kCtrl;
    } else if (part == "alt") {
      modifiers |= Keyboard::kAlt;
    } else {
      break;
    }
    name.remove_prefix(plus + 1);
  }
  return modifiers;
}

}  // namespace

// Makes the same tests as press_named(), so a kind of name added to one has to be added to the
// other.
bool Keyboard::knows_name(std::string_view name) {
  const unsigned modifiers = take_modifiers(name);
  const std::string key = lower(name);
  if (modifiers == kAlt && alt_keypad_number(key)) return true;
  if ((key == "break" || key == "c") && modifiers == kCtrl) return true;
  for (const NamedKey& n : kNames) {
    if (n.name == key) return true;
  }
  return name.size() == 1 && key_of_char(name[0]).has_value();
}

bool Keyboard::press_named(std::string_view name) {
  const unsigned modifiers = take_modifiers(name);
  const std::string key = lower(name);
  // Alt alone is required: "Alt+KP5" enters character 5, while "Ctrl+Alt+KP5" falls through to the
  // table and presses the keypad key.
  if (modifiers == kAlt) {
    if (const auto number = alt_keypad_number(key)) {
      type_alt_number(*number);
      return true;
    }
  }
  if (key == "break" && modifiers == kCtrl) {
    ctrl_break();
    return true;
  }
  // Taken before the character lookup, which would type the key but leave out the check for
  // Ctrl+C.
  if (key == "c" && modifiers == kCtrl) {
    ctrl_c();
    return true;
  }
  for (const NamedKey& n : kNames) {
    if (n.name == key) {
      press(n.key, modifiers);
      return true;
    }
  }
  if (name.size() == 1 && key_of_char(name[0])) {
    // Case counts only for a bare character: "A" keeps its capital and gets Shift, while "Alt+X"
    // and "Alt+x" are the same stroke.
    press_char(modifiers != kNone ? key[0] : name[0], modifiers);
    return true;
  }
  return false;
}

void Keyboard::ctrl_break() {
  // Ctrl has to be down first: the BIOS then takes Scroll Lock as Break, empties the key buffer,
  // issues interrupt 1Bh and stores a zero word. Without Ctrl the same code would switch Scroll
  // Lock.
  send(scan::kCtrl);
  send(scan::kExtended);
  send(scan::kScrollLock);
  send(scan::kExtended);
  send(scan::kScrollLock | scan::kRelease);
  send(scan::kCtrl | scan::kRelease);
}

void Keyboard::ctrl_c() {
  stroke(0x2E, kCtrl);
  // Runs after the stroke, so that the character can already be in the buffer; with no check set,
  // Ctrl+C is just a key.
  if (ctrl_c_check_) ctrl_c_check_();
}

}  // namespace pcscreen::pc
