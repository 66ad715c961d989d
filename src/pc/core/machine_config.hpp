// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace pcscreen::pc {

// The display adapter and monitor of the emulated PC.
enum class Adapter {
  kMda,
  kHercules,
  kCga,
  kEgaColour,      // EGA with an enhanced colour display
  kEgaMono,        // EGA with a monochrome display
  kEgaCgaMonitor,  // EGA driving a CGA-class (200-line) colour monitor
  kMcgaColour,     // MCGA, analogue colour display
  kMcgaMono,       // MCGA, analogue monochrome display
  kMcgaDigital,    // MCGA, digital colour display
  kVgaColour,
  kVgaMono,
};

// Everything that makes one emulated PC differ from another. A plain value: build it with
// profile() for an adapter, then change what a test needs. Default-constructed it is the
// VGA colour profile in mode 3, 80 x 25.
//
// The fields under "answers" are the firmware's replies as the real adapter gives them; each
// optional left empty means "as the profile's firmware answers", a value overrides it so that
// every branch of a caller's detection can be reached.
struct MachineConfig {
  struct Desqview {
    bool present = false;
    std::uint16_t version = 0x0232;         // BH major, BL minor: 2.50
    std::uint16_t buffer_segment = 0x9C00;  // the window's virtual screen, ES of INT 10h FEh
  };

  // Change the adapter through profile(): the answers' defaults below are the VGA's.
  Adapter adapter = Adapter::kVgaColour;

  // --- power-on state ---
  std::uint8_t video_mode = 3;       // set through INT 10h 00h at power-on
  int text_rows = 25;                // 25, 28, 43 or 50, as the adapter can show them
  int text_columns = 80;             // 40, 80 or 132 (132 only on a VGA)
  std::uint16_t power_on_ticks = 0;  // BIOS tick count (40h:6Ch) at power-on
  bool tick_storm = false;           // a timer tick at every door operation

  // --- other hardware and software present ---
  int mouse_buttons = 0;  // 0: no mouse
  Desqview desqview;

  // --- answers ---
  // INT 10h 1C00h, CX 7: the state size in 64-byte blocks; empty: the call is unsupported.
  std::optional<std::uint16_t> state_blocks = 15;
  // INT 10h 1A00h: whether it answers, and the active and alternate display codes.
  std::optional<bool> answers_display_combination;
  std::optional<std::uint8_t> display_code;
  std::optional<std::uint8_t> alternate_display_code;
  // INT 10h 1Bh: whether it answers, and the columns (word at 05h) and rows (byte at 22h)
  // it reports instead of those in the BIOS data.
  std::optional<bool> answers_functionality_state;
  std::optional<std::uint16_t> state_columns;
  std::optional<std::uint8_t> state_rows;
  // INT 10h 12h, BL 10h: whether it answers, and the switch setting returned in CL.
  std::optional<bool> answers_ega_information;
  std::optional<std::uint8_t> ega_switches;
  // INT 10h 1130h: the rows reported (DL + 1) instead of those in the BIOS data.
  std::optional<std::uint8_t> font_info_rows;

  // The configuration of a real machine with this adapter.
  static MachineConfig profile(Adapter adapter);
};

// Command-line names: mda, hercules, cga, ega, ega-mono, ega-cga, mcga, mcga-mono,
// mcga-digital, vga, vga-mono.
std::optional<Adapter> adapter_from_name(std::string_view name);
std::string_view adapter_name(Adapter adapter);

}  // namespace pcscreen::pc
