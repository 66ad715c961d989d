// SPDX-License-Identifier: MIT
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

// A popup window's record in host memory, as FN_OPEN_WINDOW fills it: a 24-byte header, the
// save area of `save_bytes` bytes (width x height cells, row-major and packed), then one
// handle word per pixel chunk, top chunk first. The size FN_MEASURE_WINDOW reports also
// counts two bytes past the handle table that the driver never touches.
struct WindowRecordLayout {
  static constexpr std::uint16_t kState = 0x00;
  static constexpr std::uint16_t kSaveBytes = 0x02;
  static constexpr std::uint16_t kCol = 0x04;
  static constexpr std::uint16_t kRow = 0x06;
  static constexpr std::uint16_t kWidth = 0x08;
  static constexpr std::uint16_t kHeight = 0x0A;
  static constexpr std::uint16_t kPlanes = 0x0C;        // byte
  static constexpr std::uint16_t kPlanesBelow = 0x0D;   // byte
  static constexpr std::uint16_t kFirstSwap = 0x0E;     // byte
  static constexpr std::uint16_t kFgNotAboveBg = 0x0F;  // byte
  static constexpr std::uint16_t kChunkCount = 0x10;
  static constexpr std::uint16_t kRowsPerChunk = 0x12;
  static constexpr std::uint16_t kPrev = 0x14;  // far pointer, offset then segment
  static constexpr std::uint16_t kSaveArea = 0x18;
  static constexpr std::uint16_t kHeaderBytes = 0x18;
  static constexpr std::uint16_t kTrailerBytes = 2;
};

// The `state` word of a WindowRecord.
enum WindowStateCode : std::uint16_t {
  WS_CELLS_ONLY = 1,    // no pixels are saved; the window exchanges cells only
  WS_PIXELS_SAVED = 3,  // chunk_handles holds chunk_count handles; swaps exchange pixels too
  WS_PIXELS_LOST = 4,   // pixels were planned but could not be kept; every swap raises image_lost
};

// The short names the host-side code uses.
using MouseState = MouseStateRecord;
using MouseClick = MouseClickRecord;

}  // namespace pcscreen
