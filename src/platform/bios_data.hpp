// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/door.hpp"

namespace pcscreen::platform {

// The BIOS data area at segment 0040h, read and written through the door.
class BiosData {
 public:
  static constexpr std::uint16_t kSegment = 0x0040;
  static constexpr std::uint16_t kColumns = 0x4A;
  static constexpr std::uint16_t kCrtcBase = 0x63;
  static constexpr std::uint16_t kModeSelect = 0x65;
  static constexpr std::uint16_t kTicks = 0x6C;
  // Holds the number of the last row: 24 on a 25-row screen.
  static constexpr std::uint16_t kRowsMinusOne = 0x84;

  explicit BiosData(Door& door) : door_(door) {}

  std::uint16_t columns() { return door_.read16({kColumns, kSegment}); }
  std::uint16_t crtc_base() { return door_.read16({kCrtcBase, kSegment}); }
  std::uint8_t mode_select() { return door_.read8({kModeSelect, kSegment}); }
  // Changes the byte in memory only; no port is written here.
  void set_mode_select(std::uint8_t value) { door_.write8({kModeSelect, kSegment}, value); }
  // The low word of the 32-bit tick count, so it wraps after 0xFFFF: take differences in 16 bits,
  // where 0x0003 - 0xFFFE is 5.
  std::uint16_t ticks() { return door_.read16({kTicks, kSegment}); }
  std::uint8_t rows_minus_one() { return door_.read8({kRowsMinusOne, kSegment}); }

 private:
  // Held by reference, so the door must outlive this object.
  Door& door_;
};

}  // namespace pcscreen::platform
