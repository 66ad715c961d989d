// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pcscreen/far_ptr.hpp"

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::graphics {

// Pixel rectangles of cells: byte column x (8 pixels a column) and text row `row`, `width`
// byte columns by `rows` text rows of `cell_lines` lines. A PixelBuffer in host memory holds
// such a rectangle line by line, each line as `planes` plane rows of `width` bytes (plane 0
// first), plane rows `stride` bytes apart. Every routine keeps the software cursor out of the
// way while it works (see CursorOutOfTheWay) and returns the VGA to its rest state. A rectangle
// of no rows, no width or (for drawing) no planes moves nothing.

// Bytes of a packed buffer: width (mod 256) x cell_lines x rows x planes, kept to 16 bits.
std::uint16_t pixel_bytes(const driver::DriverState& state, std::uint16_t width, std::uint16_t rows,
                          std::uint16_t planes);

// The rectangle's pixels into a packed buffer at `dest`; planes 0 saves plane 0 alone. Leaves
// read map select at FFh.
void capture_pixels(driver::DriverState& state, std::uint16_t x, std::uint16_t row,
                    std::uint16_t width, std::uint16_t rows, std::uint16_t planes, FarPtr dest);

// A buffer onto the rectangle. With one plane the same bytes go to all four planes (1 bits
// colour 15, 0 bits colour 0). Leaves the map mask at FFh.
void draw_pixels(driver::DriverState& state, std::uint16_t x, std::uint16_t row,
                 std::uint16_t stride, std::uint16_t width, std::uint16_t rows,
                 std::uint16_t planes, FarPtr src);

// Every pixel of the rectangle colour 15 (white non-zero) or colour 0.
void fill_pixels(driver::DriverState& state, std::uint16_t x, std::uint16_t row,
                 std::uint16_t width, std::uint16_t rows, std::uint16_t white);

// FN_XOR_BAND: inverts a band of pixels, x and width in pixels, y and height in pixel lines.
// The band covers height - 1 lines (none for a height of 2 or less) and, per line, the bytes
// the masks below select: pixels x to x + width - 7 when the band spans two bytes or more.
void xor_band(driver::DriverState& state, std::uint16_t x, std::uint16_t y, std::uint16_t width,
              std::uint16_t height);

}  // namespace pcscreen::graphics
