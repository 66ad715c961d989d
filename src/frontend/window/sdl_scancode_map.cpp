// SPDX-License-Identifier: MIT
#include "frontend/window/sdl_scancode_map.hpp"

#include <algorithm>
#include <initializer_list>

namespace pcscreen::frontend::window {

namespace {

// Translates SDL key positions into the set-1 scan codes a PC keyboard sends, for presses and
// releases. pc_scan_codes handles Pause and Print Screen through their own functions, since their
// bytes depend on the held modifiers, and finds other keys in kKeys. sequence() packs the bytes in
// sending order. mapped_scancodes lists the keys that have a translation, built from the same
// table so that the two cannot drift apart.
constexpr std::uint8_t kExtended = 0xE0;
// Or-ed into a make code to form its release: A is 1Eh down and 9Eh up.
constexpr std::uint8_t kRelease = 0x80;

// One row of the key table. The prefix is what separates keys that share a make code: the grey Up
// arrow sends E0h 48h, keypad 8 sends 48h alone.
struct KeyCode {
  SDL_Scancode sdl;
  std::uint8_t make;
  bool extended = false;  // a grey key, sent after E0h
};

// Every key but Pause and Print Screen: one make code, its release the make code with bit 7.
// clang-format off
constexpr std::array kKeys{
    KeyCode{SDL_SCANCODE_A, 0x1E}, KeyCode{SDL_SCANCODE_B, 0x30}, KeyCode{SDL_SCANCODE_C, 0x2E},
    KeyCode{SDL_SCANCODE_D, 0x20}, KeyCode{SDL_SCANCODE_E, 0x12}, KeyCode{SDL_SCANCODE_F, 0x21},
    KeyCode{SDL_SCANCODE_G, 0x22}, KeyCode{SDL_SCANCODE_H, 0x23}, KeyCode{SDL_SCANCODE_I, 0x17},
    KeyCode{SDL_SCANCODE_J, 0x24}, KeyCode{SDL_SCANCODE_K, 0x25}, KeyCode{SDL_SCANCODE_L, 0x26},
    KeyCode{SDL_SCANCODE_M, 0x32}, KeyCode{SDL_SCANCODE_N, 0x31}, KeyCode{SDL_SCANCODE_O, 0x18},
    KeyCode{SDL_SCANCODE_P, 0x19}, KeyCode{SDL_SCANCODE_Q, 0x10}, KeyCode{SDL_SCANCODE_R, 0x13},
    KeyCode{SDL_SCANCODE_S, 0x1F}, KeyCode{SDL_SCANCODE_T, 0x14}, KeyCode{SDL_SCANCODE_U, 0x16},
    KeyCode{SDL_SCANCODE_V, 0x2F}, KeyCode{SDL_SCANCODE_W, 0x11}, KeyCode{SDL_SCANCODE_X, 0x2D},
    KeyCode{SDL_SCANCODE_Y, 0x15}, KeyCode{SDL_SCANCODE_Z, 0x2C},
    KeyCode{SDL_SCANCODE_1, 0x02}, KeyCode{SDL_SCANCODE_2, 0x03}, KeyCode{SDL_SCANCODE_3, 0x04},
    KeyCode{SDL_SCANCODE_4, 0x05}, KeyCode{SDL_SCANCODE_5, 0x06}, KeyCode{SDL_SCANCODE_6, 0x07},
    KeyCode{SDL_SCANCODE_7, 0x08}, KeyCode{SDL_SCANCODE_8, 0x09}, KeyCode{SDL_SCANCODE_9, 0x0A},
    KeyCode{SDL_SCANCODE_0, 0x0B},
    KeyCode{SDL_SCANCODE_RETURN, 0x1C}, KeyCode{SDL_SCANCODE_ESCAPE, 0x01},
    KeyCode{SDL_SCANCODE_BACKSPACE, 0x0E}, KeyCode{SDL_SCANCODE_TAB, 0x0F},
    KeyCode{SDL_SCANCODE_SPACE, 0x39}, KeyCode{SDL_SCANCODE_MINUS, 0x0C},
    KeyCode{SDL_SCANCODE_EQUALS, 0x0D}, KeyCode{SDL_SCANCODE_LEFTBRACKET, 0x1A},
    KeyCode{SDL_SCANCODE_RIGHTBRACKET, 0x1B}, KeyCode{SDL_SCANCODE_BACKSLASH, 0x2B},
    KeyCode{SDL_SCANCODE_NONUSHASH, 0x2B},  // the 102-key keyboard's key left of Enter
    KeyCode{SDL_SCANCODE_SEMICOLON, 0x27}, KeyCode{SDL_SCANCODE_APOSTROPHE, 0x28},
    KeyCode{SDL_SCANCODE_GRAVE, 0x29}, KeyCode{SDL_SCANCODE_COMMA, 0x33},
    KeyCode{SDL_SCANCODE_PERIOD, 0x34}, KeyCode{SDL_SCANCODE_SLASH, 0x35},
    KeyCode{SDL_SCANCODE_CAPSLOCK, 0x3A},
    KeyCode{SDL_SCANCODE_F1, 0x3B}, KeyCode{SDL_SCANCODE_F2, 0x3C}, KeyCode{SDL_SCANCODE_F3, 0x3D},
    KeyCode{SDL_SCANCODE_F4, 0x3E}, KeyCode{SDL_SCANCODE_F5, 0x3F}, KeyCode{SDL_SCANCODE_F6, 0x40},
    KeyCode{SDL_SCANCODE_F7, 0x41}, KeyCode{SDL_SCANCODE_F8, 0x42}, KeyCode{SDL_SCANCODE_F9, 0x43},
    KeyCode{SDL_SCANCODE_F10, 0x44}, KeyCode{SDL_SCANCODE_F11, 0x57}, KeyCode{SDL_SCANCODE_F12, 0x58},
    KeyCode{SDL_SCANCODE_SCROLLLOCK, 0x46},
    KeyCode{SDL_SCANCODE_INSERT, 0x52, true}, KeyCode{SDL_SCANCODE_HOME, 0x47, true},
    KeyCode{SDL_SCANCODE_PAGEUP, 0x49, true}, KeyCode{SDL_SCANCODE_DELETE, 0x53, true},
    KeyCode{SDL_SCANCODE_END, 0x4F, true}, KeyCode{SDL_SCANCODE_PAGEDOWN, 0x51, true},
    KeyCode{SDL_SCANCODE_RIGHT, 0x4D, true}, KeyCode{SDL_SCANCODE_LEFT, 0x4B, true},
    KeyCode{SDL_SCANCODE_DOWN, 0x50, true}, KeyCode{SDL_SCANCODE_UP, 0x48, true},
    KeyCode{SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    KeyCode{SDL_SCANCODE_KP_DIVIDE, 0x35, true}, KeyCode{SDL_SCANCODE_KP_MULTIPLY, 0x37},
    KeyCode{SDL_SCANCODE_KP_MINUS, 0x4A}, KeyCode{SDL_SCANCODE_KP_PLUS, 0x4E},
    KeyCode{SDL_SCANCODE_KP_ENTER, 0x1C, true},
    KeyCode{SDL_SCANCODE_KP_1, 0x4F}, KeyCode{SDL_SCANCODE_KP_2, 0x50}, KeyCode{SDL_SCANCODE_KP_3, 0x51},
    KeyCode{SDL_SCANCODE_KP_4, 0x4B}, KeyCode{SDL_SCANCODE_KP_5, 0x4C}, KeyCode{SDL_SCANCODE_KP_6, 0x4D},
    KeyCode{SDL_SCANCODE_KP_7, 0x47}, KeyCode{SDL_SCANCODE_KP_8, 0x48}, KeyCode{SDL_SCANCODE_KP_9, 0x49},
    KeyCode{SDL_SCANCODE_KP_0, 0x52}, KeyCode{SDL_SCANCODE_KP_PERIOD, 0x53},
    KeyCode{SDL_SCANCODE_NONUSBACKSLASH, 0x56},  // the 102-key keyboard's key left of Z
    KeyCode{SDL_SCANCODE_APPLICATION, 0x5D, true},
    KeyCode{SDL_SCANCODE_SYSREQ, 0x54},
    KeyCode{SDL_SCANCODE_LCTRL, 0x1D}, KeyCode{SDL_SCANCODE_LSHIFT, 0x2A},
    KeyCode{SDL_SCANCODE_LALT, 0x38}, KeyCode{SDL_SCANCODE_LGUI, 0x5B, true},
    KeyCode{SDL_SCANCODE_RCTRL, 0x1D, true}, KeyCode{SDL_SCANCODE_RSHIFT, 0x36},
    KeyCode{SDL_SCANCODE_RALT, 0x38, true}, KeyCode{SDL_SCANCODE_RGUI, 0x5C, true},
};
// clang-format on

constexpr std::size_t kMapped = kKeys.size() + 2;  // with Pause and Print Screen

// Collects the SDL codes of the table and the two special keys in ascending order. The array's
// size must match what is stored: a further key handled outside kKeys needs both a line here and a
// larger kMapped.
constexpr std::array<SDL_Scancode, kMapped> sorted_scancodes() {
  std::array<SDL_Scancode, kMapped> all{};
  std::size_t n = 0;
  for (const KeyCode& key : kKeys)
    all[n++] = key.sdl;
  all[n++] = SDL_SCANCODE_PAUSE;
  all[n++] = SDL_SCANCODE_PRINTSCREEN;
  // The table is grouped by kind of key, not by SDL number, so the order has to be made here.
  std::sort(all.begin(), all.end());
  return all;
}

// Computed at compile time and kept for the whole run, which lets mapped_scancodes hand out a view
// of it.
constexpr std::array<SDL_Scancode, kMapped> kScancodes = sorted_scancodes();

// Appends without a bounds check, so the byte array of ScanCodeSequence must hold the longest
// sequence passed here, the six bytes of Pause.
ScanCodeSequence sequence(std::initializer_list<std::uint8_t> bytes) {
  ScanCodeSequence s;
  for (const std::uint8_t b : bytes)
    s.bytes[s.size++] = b;
  return s;
}

// Pause has no release of its own: press and release bytes go out together when it goes down. The
// empty sequence on the way up means a known key with nothing to send.
ScanCodeSequence pause(bool pressed, HeldModifiers held) {
  if (!pressed) return {};  // the key sends everything on the press
  // Ctrl+Pause is Break, sent as E0 46 E0 C6.
  if (held.ctrl) return sequence({kExtended, 0x46, kExtended, 0x46 | kRelease});
  // The bytes are E1 1D 45 E1 9D C5. E1h is a prefix that only this key uses.
  return sequence({0xE1, 0x1D, 0x45, 0xE1, 0x1D | kRelease, 0x45 | kRelease});
}

// Print Screen has three forms, chosen by the modifiers given with this event. Alt is tested
// first, so it decides even when Ctrl or Shift is held too.
ScanCodeSequence print_screen(bool pressed, HeldModifiers held) {
  constexpr std::uint8_t kPrintScreen = 0x37;
  constexpr std::uint8_t kSysReq = 0x54;
  constexpr std::uint8_t kFakeShift = 0x2A;
  // With Alt the key is SysRq, a single byte without prefix: 54h down, D4h up.
  if (held.alt)
    return sequence({pressed ? kSysReq : static_cast<std::uint8_t>(kSysReq | kRelease)});
  // With Ctrl or Shift the key goes without the added shift code: E0 37 down, E0 B7 up.
  if (held.ctrl || held.shift) {
    return sequence(
        {kExtended, pressed ? kPrintScreen : static_cast<std::uint8_t>(kPrintScreen | kRelease)});
  }
  // Alone, the key is wrapped in a left Shift code of its own: E0 2A E0 37.
  if (pressed) return sequence({kExtended, kFakeShift, kExtended, kPrintScreen});
  // The release undoes the press in reverse order, the key before the shift: E0 B7 E0 AA.
  return sequence({kExtended, kPrintScreen | kRelease, kExtended, kFakeShift | kRelease});
}

}  // namespace

// The two special keys are tested first because they have no row in kKeys and would otherwise come
// out as unmapped. The modifiers matter to them alone.
std::optional<ScanCodeSequence> pc_scan_codes(SDL_Scancode code, bool pressed, HeldModifiers held) {
  if (code == SDL_SCANCODE_PAUSE) return pause(pressed, held);
  if (code == SDL_SCANCODE_PRINTSCREEN) return print_screen(pressed, held);
  for (const KeyCode& key : kKeys) {
    if (key.sdl != code) continue;
    // The release bit goes on the make code, not on the prefix: Up is E0 48 down and E0 C8 up.
    const auto byte = static_cast<std::uint8_t>(pressed ? key.make : key.make | kRelease);
    return key.extended ? sequence({kExtended, byte}) : sequence({byte});
  }
  // No value means the key is unknown, which differs from an empty sequence. PageInput::handle
  // relies on this: it does not record an unknown key as held.
  return std::nullopt;
}

std::span<const SDL_Scancode> mapped_scancodes() {
  return kScancodes;
}

}  // namespace pcscreen::frontend::window
