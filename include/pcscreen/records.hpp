#pragma once

#include <cstdint>

namespace pcscreen {

// Records the driver writes into host memory, as the host sees them after decoding. All words
// are little-endian; the offsets are the records' byte layouts in emulated memory.

// Written by FN_MOUSE_STATE, 8 bytes.
struct MouseStateRecord {
  static constexpr std::uint16_t kColumn = 0;  // in cells in text modes
  static constexpr std::uint16_t kRow = 2;
  static constexpr std::uint16_t kButtonCount = 4;
  static constexpr std::uint16_t kButtons = 6;  // bit 0 left, bit 1 right, bit 2 middle
  static constexpr std::uint16_t kSize = 8;

  std::uint16_t column = 0;
  std::uint16_t row = 0;
  std::uint16_t button_count = 0;
  std::uint16_t buttons = 0;
  friend constexpr bool operator==(const MouseStateRecord&, const MouseStateRecord&) = default;
};

// Written by FN_MOUSE_CLICK, 6 bytes: the last click FN_GET_KEY returned.
struct MouseClickRecord {
  static constexpr std::uint16_t kColumn = 0;
  static constexpr std::uint16_t kRow = 2;
  static constexpr std::uint16_t kButton = 4;  // the single bit: 1 left, 2 right, 4 middle
  static constexpr std::uint16_t kSize = 6;

  std::uint16_t column = 0;
  std::uint16_t row = 0;
  std::uint16_t button = 0;
  friend constexpr bool operator==(const MouseClickRecord&, const MouseClickRecord&) = default;
};

// Written by FN_GET_COLOR and read by FN_SET_COLOR, 6 bytes. Each word holds a 6-bit DAC
// intensity in bits 10 to 15 (full intensity is FC00h); bits 0 to 9 read as 0.
struct ColourTriple {
  static constexpr std::uint16_t kRed = 0;
  static constexpr std::uint16_t kGreen = 2;
  static constexpr std::uint16_t kBlue = 4;
  static constexpr std::uint16_t kSize = 6;

  std::uint16_t red = 0;
  std::uint16_t green = 0;
  std::uint16_t blue = 0;
  friend constexpr bool operator==(const ColourTriple&, const ColourTriple&) = default;
};

// The short names the host-side code uses.
using MouseState = MouseStateRecord;
using MouseClick = MouseClickRecord;

}  // namespace pcscreen
