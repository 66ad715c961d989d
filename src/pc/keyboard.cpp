/*
 * Turns keys, characters, text and key names into the scan codes a PC keyboard would send. The
 * public calls end in stroke, which sends a full press and release with its modifiers, or send
 * single codes where the sequence is special. Characters are looked up in the scan code table, so
 * the typing side and the decoding side share one layout. No modifier stays down after a call,
 * except when raw scan codes are sent that leave one down.
 */
#include "pc/keyboard.hpp"

#include <array>
#include <cctype>
#include <string>

#include "pc/scan_code_table.hpp"

namespace pcscreen::pc {

namespace {

struct CharKey {
  std::uint8_t scan_code = 0;
  bool shifted = false;
};

// The key (and whether Shift is needed) that types a printable character.
std::optional<CharKey> key_of_char(char c) {
  const auto ch = static_cast<std::uint8_t>(c);
  // Keys are tried in scan code order, and unshifted before shifted, so the first match wins. The
  // low byte of a key word is its character; a word of 0 means the key has none.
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

// Names are in lower case because press_named lowers its input before comparing. Several keys have
// two spellings.
constexpr std::array<NamedKey, 33> kNames{{
    {"enter", Keyboard::Key::kEnter},
    {"return", Keyboard::Key::kEnter},
    {"esc", Keyboard::Key::kEscape},
    {"escape", Keyboard::Key::kEscape},
    {"backspace", Keyboard::Key::kBackspace},
    {"tab", Keyboard::Key::kTab},
    {"space", Keyboard::Key::kSpace},
    {"f1", Keyboard::Key::kF1},
    {"f2", Keyboard::Key::kF2},
    {"f3", Keyboard::Key::kF3},
    {"f4", Keyboard::Key::kF4},
    {"f5", Keyboard::Key::kF5},
    {"f6", Keyboard::Key::kF6},
    {"f7", Keyboard::Key::kF7},
    {"f8", Keyboard::Key::kF8},
    {"f9", Keyboard::Key::kF9},
    {"f10", Keyboard::Key::kF10},
    {"f11", Keyboard::Key::kF11},
    {"f12", Keyboard::Key::kF12},
    {"home", Keyboard::Key::kHome},
    {"end", Keyboard::Key::kEnd},
    {"pgup", Keyboard::Key::kPageUp},
    {"pageup", Keyboard::Key::kPageUp},
    {"pgdn", Keyboard::Key::kPageDown},
    {"pagedown", Keyboard::Key::kPageDown},
    {"ins", Keyboard::Key::kInsert},
    {"insert", Keyboard::Key::kInsert},
    {"del", Keyboard::Key::kDelete},
    {"delete", Keyboard::Key::kDelete},
    {"up", Keyboard::Key::kUp},
    {"down", Keyboard::Key::kDown},
    {"left", Keyboard::Key::kLeft},
    {"right", Keyboard::Key::kRight},
}};

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Indexed by the digit, 0 to 9.
constexpr std::uint8_t kKeypadScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                          0x4C, 0x4D, 0x47, 0x48, 0x49};

}  // namespace

Keyboard::Keyboard(MachineCore& core) : controller_(core), bios_(core) {}

// Modifiers go down before the key and come up after it in reverse order, so the key is seen with
// all of them held. An extended key needs its prefix before both the press and the release code.
void Keyboard::stroke(std::uint8_t scan_code, unsigned modifiers, bool extended) {
  if (modifiers & kShift) send(scan::kLeftShift);
  if (modifiers & kCtrl) send(scan::kCtrl);
  if (modifiers & kAlt) send(scan::kAlt);
  if (extended) send(scan::kExtended);
  send(scan_code);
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
  // F1-F10 are consecutive.
  const int f = static_cast<int>(key) - static_cast<int>(Key::kF1);
  // Only the keys from F1 to F10 may get here, which relies on the enumerators being consecutive
  // too: F3 gives an offset of 2.
  stroke(static_cast<std::uint8_t>(scan::kF1 + f), modifiers);
}

// Looks for the character as given, then for its lower-case form, and sends nothing when neither
// is on the keyboard.
void Keyboard::press_char(char c, unsigned modifiers) {
  const auto key = key_of_char(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  const auto exact = key_of_char(c);
  if (!exact && !key) return;
  const CharKey k = exact ? *exact : *key;
  // Shift is added only for plain typing. With Ctrl or Alt the caller's modifiers stand, so Ctrl
  // with a shifted character does not become Ctrl+Shift.
  if (k.shifted && (modifiers & (kCtrl | kAlt)) == 0) modifiers |= kShift;
  stroke(k.scan_code, modifiers);
}

// Alt stays down across all the digits, because its release is what ends the number. Code 130
// sends 4Fh, 51h and 52h, each with its release, between the two Alt codes. The code must not be
// negative, since a minus sign has no entry in the table.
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
    // Bytes from 80h up are entered by number and not looked up as keys.
    if (u >= 0x80) {
      type_alt_number(u);
    } else if (c == '\r' || c == '\n') {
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
      // Control codes map to letters: 01h gives Ctrl+A and 1Ah gives Ctrl+Z. Codes 08h, 09h, 0Ah
      // and 0Dh were taken by the branches above and arrive as their own keys.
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

bool Keyboard::press_named(std::string_view name) {
  unsigned modifiers = kNone;
  for (;;) {
    // The search starts at the second character, so a plus sign can itself be the key: "ctrl++"
    // splits into "ctrl" and "+".
    const std::size_t plus = name.find('+', 1);
    if (plus == std::string_view::npos) break;
    const std::string part = lower(name.substr(0, plus));
    if (part == "shift") {
      modifiers |= kShift;
    } else if (part == "ctrl" || part == "control") {
      modifiers |= kCtrl;
    } else if (part == "alt") {
      modifiers |= kAlt;
    } else {
      // No key has been sent yet, so an unknown modifier leaves the keyboard untouched.
      return false;
    }
    name.remove_prefix(plus + 1);
  }
  const std::string key = lower(name);
  if (key == "break" && modifiers == kCtrl) {
    ctrl_break();
    return true;
  }
  // Must come before the single-character case, which would send the same key but not run the
  // Ctrl+C check. With further modifiers, as in "ctrl+shift+c", the key is an ordinary one.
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
    // With modifiers the letter is lowered, so "ctrl+A" and "ctrl+a" are the same; alone, "A"
    // keeps its case and is typed with Shift.
    press_char(modifiers != kNone ? key[0] : name[0], modifiers);
    return true;
  }
  return false;
}

// Break is sent as the extended Scroll Lock code while Ctrl is held.
void Keyboard::ctrl_break() {
  send(scan::kCtrl);
  send(scan::kExtended);
  send(scan::kScrollLock);
  send(scan::kExtended);
  send(scan::kScrollLock | scan::kRelease);
  send(scan::kCtrl | scan::kRelease);
}

void Keyboard::ctrl_c() {
  stroke(0x2E, kCtrl);
  // Called after the whole stroke has been sent, and only if a check has been set.
  if (ctrl_c_check_) ctrl_c_check_();
}

}  // namespace pcscreen::pc
