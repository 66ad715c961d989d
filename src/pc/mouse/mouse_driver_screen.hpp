// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pc/core/address_space.hpp"

namespace pcscreen::pc {

// What the mouse driver needs to know of the current video mode, read from the BIOS data
// area at the time of use: the extent of its virtual coordinates and where its cursor goes.
// Text modes have 8 virtual units per cell; the 16-colour planar modes one unit per pixel
// (two per pixel in the 320-pixel mode 0Dh, whose virtual screen is 640 wide as well).
struct MouseScreen {
  enum class Kind : std::uint8_t {
    kText,     // cells in text memory at B000h or B800h
    kPlanar,   // pixels in the four VGA planes
    kUndrawn,  // a mode whose memory the driver does not draw into; coordinates still work
  };

  Kind kind = Kind::kText;
  std::uint8_t mode = 0;
  std::uint16_t width = 640;   // virtual units
  std::uint16_t height = 200;  // virtual units

  // Text modes.
  std::uint16_t columns = 80;
  std::uint16_t rows = 25;
  std::uint16_t text_segment = 0xB800;
  std::uint16_t page_offset = 0;

  // Planar modes.
  std::uint16_t pixel_width = 0;
  std::uint16_t pixel_height = 0;
  std::uint16_t bytes_per_line = 0;
  unsigned x_shift = 0;  // virtual x = pixel x << x_shift

  // The cell a virtual position falls in (text modes) or the pixel (planar modes).
  std::uint32_t cell_linear(std::uint16_t x, std::uint16_t y) const;
};

// Reads mode (40:49h), columns (40:4Ah), page start (40:4Eh) and rows minus one (40:84h).
// A rows byte of 0, left by firmware that does not keep it, counts as 25 rows.
MouseScreen read_mouse_screen(AddressSpace& memory, bool planes_available);

}  // namespace pcscreen::pc
