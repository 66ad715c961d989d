// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "pc/core/adapter_traits.hpp"

namespace pcscreen::pc {

// The parameters the video BIOS programs for one video mode on one kind of adapter: the
// register values the hardware needs and the facts the BIOS data area records.
struct VideoModeParams {
  std::uint8_t mode = 0;
  bool text = true;
  bool mono = false;  // monochrome addressing: CRTC at 3B4h, text memory at B000h
  std::uint16_t columns = 80;
  std::uint8_t rows = 25;
  std::uint8_t char_height = 8;
  std::uint16_t lines = 200;  // displayed scan lines
  std::uint16_t page_size = 0x1000;
  std::uint16_t segment = 0xB800;
  std::uint16_t memory_bytes = 0x4000;  // cleared by the mode set
  std::uint8_t mode_control = 0x29;     // port 3x8h value, kept in 40h:65h
  std::uint8_t colour_select = 0x30;    // port 3D9h value, kept in 40h:66h
  std::uint16_t cursor_type = 0x0607;   // 40h:60h after the mode set

  // EGA, MCGA and VGA registers.
  std::uint8_t misc_output = 0x67;
  std::array<std::uint8_t, 4> sequencer{};  // registers 1-4
  std::array<std::uint8_t, 0x19> crtc{};    // 6845: the first 16
  std::array<std::uint8_t, 0x15> attribute{};
  std::array<std::uint8_t, 9> graphics{};
};

// Scan line choices of VGA text modes (INT 10h 12h, BL 30h).
enum class TextLines { k350, k400 };

// The parameters of `mode` on this adapter, or empty when the adapter cannot show it.
// `lines` picks the 350- or 400-line variant of a VGA text mode.
std::optional<VideoModeParams> video_mode_params(Adapter adapter, std::uint8_t mode,
                                                 TextLines lines = TextLines::k400);

}  // namespace pcscreen::pc
