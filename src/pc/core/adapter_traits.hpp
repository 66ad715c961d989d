// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include "pc/core/machine_config.hpp"

namespace pcscreen::pc {

// The kind of video hardware behind an adapter profile.
enum class AdapterFamily { kMda, kHercules, kCga, kEga, kMcga, kVga };

// What the real adapter and its firmware are: the facts a profile starts from.
struct AdapterTraits {
  AdapterFamily family;
  bool mono_display;   // a monochrome monitor
  bool analogue_mono;  // an analogue monochrome monitor: the firmware sums colours to grey
  std::optional<std::uint8_t> display_code;   // INT 10h 1A00h, BL; empty: 1A00h unsupported
  bool answers_functionality_state;           // INT 10h 1Bh
  bool answers_ega_information;               // INT 10h 12h, BL 10h
  std::uint8_t ega_switches;                  // CL of 12h/BL 10h
  std::optional<std::uint16_t> state_blocks;  // INT 10h 1C00h with CX 7
  std::uint8_t power_on_mode;                 // 3 or 7
  int colour_text_lines;  // scan lines of the 80 x 25 colour text mode (200, 350 or 400)
};

constexpr AdapterTraits traits_of(Adapter adapter) {
  using F = AdapterFamily;
  constexpr std::optional<std::uint8_t> none;
  switch (adapter) {
    case Adapter::kMda:
      return {F::kMda, true, false, none, false, false, 0, std::nullopt, 7, 0};
    case Adapter::kHercules:
      return {F::kHercules, true, false, none, false, false, 0, std::nullopt, 7, 0};
    case Adapter::kCga:
      return {F::kCga, false, false, none, false, false, 0, std::nullopt, 3, 200};
    case Adapter::kEgaColour:
      return {F::kEga, false, false, none, false, true, 0x09, std::nullopt, 3, 350};
    case Adapter::kEgaMono:
      return {F::kEga, true, false, none, false, true, 0x0B, std::nullopt, 7, 350};
    case Adapter::kEgaCgaMonitor:
      return {F::kEga, false, false, none, false, true, 0x01, std::nullopt, 3, 200};
    case Adapter::kMcgaColour:
      return {F::kMcga, false, false, 0x0C, true, false, 0, std::nullopt, 3, 400};
    case Adapter::kMcgaMono:
      return {F::kMcga, true, true, 0x0B, true, false, 0, std::nullopt, 3, 400};
    case Adapter::kMcgaDigital:
      return {F::kMcga, false, false, 0x0A, true, false, 0, std::nullopt, 3, 400};
    case Adapter::kVgaColour:
      return {F::kVga, false, false, 0x08, true, true, 0x09, 15, 3, 400};
    case Adapter::kVgaMono:
      return {F::kVga, true, true, 0x07, true, true, 0x0B, 15, 7, 400};
  }
  return {F::kVga, false, false, 0x08, true, true, 0x09, 15, 3, 400};
}

constexpr bool is_ega_class(AdapterFamily f) {
  return f == AdapterFamily::kEga || f == AdapterFamily::kMcga || f == AdapterFamily::kVga;
}

}  // namespace pcscreen::pc
