// SPDX-License-Identifier: MIT
#include "frontend/terminal/input/terminal_keys.hpp"

#include <array>
#include <string_view>

namespace pcscreen::frontend::terminal {

namespace {

// Turns the final bytes, numbers and control bytes of terminal input into key names with
// modifiers, and those into events. Each lookup takes one form of input and gives a TerminalKey,
// or nothing when it knows no key for it; the lookups share two constant tables and the switch
// over cursor finals. key_event then spells a TerminalKey as a press or as typed text. No state is
// kept between calls, so a caller can add modifiers to a TerminalKey before passing it to
// key_event.
struct CodeKey {
  int code;
  std::string_view key;
  unsigned modifiers = kNoModifier;
};

// CSI code ~ (VT220 numbering; 7 and 8 as rxvt sends Home and End).
constexpr std::array kTildeKeys{
    CodeKey{1, "Home"},         CodeKey{2, "Ins"},         CodeKey{3, "Del"},
    CodeKey{4, "End"},          CodeKey{5, "PgUp"},        CodeKey{6, "PgDn"},
    CodeKey{7, "Home"},         CodeKey{8, "End"},         CodeKey{11, "F1"},
    CodeKey{12, "F2"},          CodeKey{13, "F3"},         CodeKey{14, "F4"},
    CodeKey{15, "F5"},          CodeKey{17, "F6"},         CodeKey{18, "F7"},
    CodeKey{19, "F8"},          CodeKey{20, "F9"},         CodeKey{21, "F10"},
    CodeKey{23, "F11"},         CodeKey{24, "F12"},        CodeKey{25, "F3", kShift},
    CodeKey{26, "F4", kShift},  CodeKey{28, "F5", kShift}, CodeKey{29, "F6", kShift},
    CodeKey{31, "F7", kShift},  CodeKey{32, "F8", kShift}, CodeKey{33, "F9", kShift},
    CodeKey{34, "F10", kShift},
};

// The kitty protocol's functional keys (private-use code points) that a PC keyboard has.
constexpr std::array kFunctionalKeys{
    CodeKey{57359, "ScrollLock"}, CodeKey{57362, "Pause"},    CodeKey{57399, "KP0"},
    CodeKey{57400, "KP1"},        CodeKey{57401, "KP2"},      CodeKey{57402, "KP3"},
    CodeKey{57403, "KP4"},        CodeKey{57404, "KP5"},      CodeKey{57405, "KP6"},
    CodeKey{57406, "KP7"},        CodeKey{57407, "KP8"},      CodeKey{57408, "KP9"},
    CodeKey{57409, "KP."},        CodeKey{57410, "KP/"},      CodeKey{57411, "KP*"},
    CodeKey{57412, "KP-"},        CodeKey{57413, "KP+"},      CodeKey{57414, "KPEnter"},
    CodeKey{57417, "KPLeft"},     CodeKey{57418, "KPRight"},  CodeKey{57419, "KPUp"},
    CodeKey{57420, "KPDown"},     CodeKey{57421, "KPPgUp"},   CodeKey{57422, "KPPgDn"},
    CodeKey{57423, "KPHome"},     CodeKey{57424, "KPEnd"},    CodeKey{57425, "KPIns"},
    CodeKey{57426, "KPDel"},      CodeKey{57427, "KPCenter"},
};

template <std::size_t N>
std::optional<TerminalKey> find(const std::array<CodeKey, N>& table, int code) {
  // The first match wins, and no code appears twice in a table. Gaps in the numbering, such as 16
  // or 22 in kTildeKeys, end in nullopt.
  for (const CodeKey& entry : table) {
    if (entry.code == code) return TerminalKey{std::string(entry.key), entry.modifiers};
  }
  return std::nullopt;
}

// The CSI and SS3 lookups both fall back to this after trying the finals that only they know.
std::optional<TerminalKey> cursor_final(char final_byte) {
  switch (final_byte) {
    case 'A':
      return TerminalKey{"Up"};
    case 'B':
      return TerminalKey{"Down"};
    case 'C':
      return TerminalKey{"Right"};
    case 'D':
      return TerminalKey{"Left"};
    case 'H':
      return TerminalKey{"Home"};
    case 'F':
      return TerminalKey{"End"};
    case 'E':
      return TerminalKey{"KPCenter"};
    case 'P':
      return TerminalKey{"F1"};
    case 'Q':
      return TerminalKey{"F2"};
    case 'R':
      return TerminalKey{"F3"};
    case 'S':
      return TerminalKey{"F4"};
    default:
      return std::nullopt;
  }
}

// rxvt's forms: CSI a-d are Shift with the arrows, SS3 a-d Ctrl with them.
std::optional<TerminalKey> rxvt_arrow(char final_byte, unsigned modifiers) {
  if (final_byte < 'a' || final_byte > 'd') return std::nullopt;
  // 'b' becomes 'B' and so Down. The range check lets only A to D through, all known to
  // cursor_final, so key holds a value when it is dereferenced.
  auto key = cursor_final(static_cast<char>(final_byte - 'a' + 'A'));
  key->modifiers = modifiers;
  return key;
}

// Names such as F1 fail on length. A byte of 80h or more fails whether char is signed (it is
// negative) or unsigned (it is above 7Eh).
bool printable(std::string_view key) {
  return key.size() == 1 && key[0] >= 0x20 && key[0] < 0x7F;
}

}  // namespace

std::optional<live::InputEvent> key_event(const TerminalKey& key) {
  const bool ctrl = (key.modifiers & kCtrl) != 0;
  if (key.key == "Pause" || key.key == "ScrollLock" || (key.key == "\\" && ctrl)) {
    // Only Pause and ScrollLock can get here without Ctrl, as the backslash test already requires
    // it. Alt or Shift held along with Ctrl is left out of the name.
    if (!ctrl) return std::nullopt;
    return live::KeyPress{"Ctrl+Break"};
  }
  // Even Shift alone skips this, so a with kShift goes on to become the press Shift+A.
  if (key.modifiers == kNoModifier && printable(key.key)) return live::TextInput{key.key};
  std::string name;
  if (ctrl) name += "Ctrl+";
  if ((key.modifiers & kAlt) != 0) name += "Alt+";
  if ((key.modifiers & kShift) != 0) name += "Shift+";
  // A letter is capitalised in a press, so a with kCtrl gives Ctrl+A; digits, signs and longer
  // names go in unchanged.
  if (key.key.size() == 1 && key.key[0] >= 'a' && key.key[0] <= 'z') {
    name.push_back(static_cast<char>(key.key[0] - 'a' + 'A'));
  } else if (key.key == " ") {
    name += "Space";
  } else {
    name += key.key;
  }
  return live::KeyPress{std::move(name)};
}

unsigned modifiers_of_parameter(int parameter) {
  if (parameter <= 1) return kNoModifier;
  // Parameter 6 leaves 5, which is bits 1 and 4, so Shift and Ctrl. The bits are mapped one by one
  // because KeyModifier has Ctrl as 2 and Alt as 4, the other way round from the parameter.
  const auto bits = static_cast<unsigned>(parameter - 1);
  unsigned modifiers = kNoModifier;
  if ((bits & 1) != 0) modifiers |= kShift;
  if ((bits & (2 | 32)) != 0) modifiers |= kAlt;
  if ((bits & 4) != 0) modifiers |= kCtrl;
  return modifiers;
}

std::optional<TerminalKey> key_of_csi_final(char final_byte) {
  if (final_byte == 'Z') return TerminalKey{"Tab", kShift};
  if (auto key = rxvt_arrow(final_byte, kShift)) return key;
  return cursor_final(final_byte);
}

std::optional<TerminalKey> key_of_ss3_final(char final_byte) {
  if (auto key = rxvt_arrow(final_byte, kCtrl)) return key;
  // The keypad in application mode: p-y are its digits.
  if (final_byte >= 'p' && final_byte <= 'y') {
    // 'u' is five past 'p', so it gives KP5.
    return TerminalKey{"KP" + std::string(1, static_cast<char>(final_byte - 'p' + '0'))};
  }
  switch (final_byte) {
    case 'M':
      return TerminalKey{"KPEnter"};
    case 'j':
      return TerminalKey{"KP*"};
    case 'k':
      return TerminalKey{"KP+"};
    case 'm':
      return TerminalKey{"KP-"};
    case 'n':
      return TerminalKey{"KP."};
    case 'o':
      return TerminalKey{"KP/"};
    default:
      return cursor_final(final_byte);
  }
}

std::optional<TerminalKey> key_of_tilde_code(int code) {
  // The tables share no code (1 to 34 against 57359 and up), so the order of the two lookups does
  // not affect the result.
  if (auto key = find(kTildeKeys, code)) return key;
  return find(kFunctionalKeys, code);
}

std::optional<TerminalKey> key_of_control_byte(std::uint8_t byte) {
  switch (byte) {
    case 0x00:
      return TerminalKey{"2", kCtrl};  // Ctrl+@, the PC's NUL key
    case 0x08:
    case 0x7F:
      return TerminalKey{"Backspace"};
    case 0x09:
      return TerminalKey{"Tab"};
    case 0x0D:
      return TerminalKey{"Enter"};
    case 0x1B:
      return TerminalKey{"Esc"};
    case 0x1C:
      return TerminalKey{"\\", kCtrl};
    case 0x1D:
      return TerminalKey{"]", kCtrl};
    case 0x1E:
      return TerminalKey{"6", kCtrl};
    case 0x1F:
      return TerminalKey{"-", kCtrl};
    default:
      break;
  }
  if (byte >= 0x01 && byte <= 0x1A) {
    // Byte 03h gives 'a' + 2, so c with kCtrl.
    return TerminalKey{std::string(1, static_cast<char>('a' + byte - 1)), kCtrl};
  }
  return std::nullopt;
}

std::optional<TerminalKey> key_of_code(std::uint32_t code) {
  switch (code) {
    case 0x08:
    case 0x7F:
      return TerminalKey{"Backspace"};
    case 0x09:
      return TerminalKey{"Tab"};
    case 0x0D:
      return TerminalKey{"Enter"};
    case 0x1B:
      return TerminalKey{"Esc"};
    default:
      break;
  }
  // This has to come before the printable test, which would take a capital as it stands and lose
  // the Shift: 41h gives a with kShift.
  if (code >= 'A' && code <= 'Z') {
    return TerminalKey{std::string(1, static_cast<char>(code - 'A' + 'a')), kShift};
  }
  if (code >= 0x20 && code < 0x7F) return TerminalKey{std::string(1, static_cast<char>(code))};
  // Private-use code points, which fit an int. One that the table lacks gives nothing, as does a
  // character beyond ASCII outside this range.
  if (code >= 0xE000 && code <= 0xF8FF) return find(kFunctionalKeys, static_cast<int>(code));
  return std::nullopt;
}

}  // namespace pcscreen::frontend::terminal
