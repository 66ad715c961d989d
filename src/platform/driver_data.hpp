// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pcscreen/far_ptr.hpp"

namespace pcscreen::platform {

// The driver's own data segment in conventional memory. Every record that crosses the host
// boundary or is handed to the BIOS lives here at a real far address.
struct DriverDataLayout {
  static constexpr std::uint16_t kScreenInfo = 0x0000;       // 14 words
  static constexpr std::uint16_t kVersionText = 0x0020;      // "2.03" and its NUL
  static constexpr std::uint16_t kPaletteTable = 0x0030;     // 17 bytes
  static constexpr std::uint16_t kStateInfoBuffer = 0x0050;  // 64 bytes for video BIOS 1Bh
  static constexpr std::uint16_t kStateBuffer = 0x0100;      // 1024 bytes of saved video state
  static constexpr std::uint16_t kStateBufferSize = 1024;
  static constexpr std::uint16_t kRowSwapBuffer = 0x0500;  // 268 bytes, one row of 134 cells
  static constexpr std::uint16_t kRowSwapBufferSize = 268;
  static constexpr std::uint16_t kSize = 0x0610;  // bytes the loader must provide
};

// Far addresses of the driver's records, given the segment the loader placed the data at.
struct DriverData {
  std::uint16_t segment = 0;

  constexpr FarPtr at(std::uint16_t offset) const { return {offset, segment}; }
  constexpr FarPtr screen_info() const { return at(DriverDataLayout::kScreenInfo); }
  constexpr FarPtr version_text() const { return at(DriverDataLayout::kVersionText); }
  constexpr FarPtr palette_table() const { return at(DriverDataLayout::kPaletteTable); }
  constexpr FarPtr state_info_buffer() const { return at(DriverDataLayout::kStateInfoBuffer); }
  constexpr FarPtr state_buffer() const { return at(DriverDataLayout::kStateBuffer); }
  constexpr FarPtr row_swap_buffer() const { return at(DriverDataLayout::kRowSwapBuffer); }
};

}  // namespace pcscreen::platform
