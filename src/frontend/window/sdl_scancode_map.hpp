// SPDX-License-Identifier: MIT
#pragma once

#include <SDL_scancode.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace pcscreen::frontend::window {

// The set-1 bytes a PC keyboard sends for one key going down or up, as the keyboard
// controller receives them (E0h before the grey keys). Pause, the longest, sends six.
struct ScanCodeSequence {
  std::array<std::uint8_t, 6> bytes{};
  std::size_t size = 0;

  std::span<const std::uint8_t> codes() const { return {bytes.data(), size}; }
  friend bool operator==(const ScanCodeSequence&, const ScanCodeSequence&) = default;
};

// The modifiers held while a key goes down, for the keys whose bytes depend on them.
struct HeldModifiers {
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

// The bytes a PC's 101/102-key keyboard (with the three keys of the 104-key one) sends when the
// key at SDL's physical `code` goes down (`pressed`) or up: the key at the same place on a US
// keyboard. Empty (no value) for a key the PC keyboard lacks.
//
// Pause sends E1h 1Dh 45h E1h 9Dh C5h on the press and nothing on the release; with Ctrl held
// it is Break, E0h 46h E0h C6h, which the BIOS takes as Ctrl+Break. Print Screen sends
// E0h 2Ah E0h 37h (Shift or Ctrl held: E0h 37h) and, with Alt held, SysRq (54h).
std::optional<ScanCodeSequence> pc_scan_codes(SDL_Scancode code, bool pressed,
                                              HeldModifiers held = {});

// Every SDL scancode the map knows, in SDL's order.
std::span<const SDL_Scancode> mapped_scancodes();

}  // namespace pcscreen::frontend::window
