// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pcscreen/far_ptr.hpp"

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::screen {

// The host's drawing calls on the shadow image. Cell (c, r) is image index r x max_cols + c,
// so a run longer than the rest of an image row continues on the next one. Cells outside the
// image, and every cell while the image is missing, are skipped; the refresh still runs.
// Attributes are mapped through the active mapper at the time of the call.

// `count` character bytes from `text` in the attribute; `refresh(col, row, count, 1)` after.
void write_text(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                std::int16_t count, FarPtr text, std::uint16_t attribute);
// The character bytes of `count` cells into `dest`; bytes of skipped cells are not written.
void read_text(driver::DriverState& state, std::uint16_t col, std::uint16_t row, std::int16_t count,
               FarPtr dest);

// Rectangle operations; a width or height that is not positive draws nothing at all.
void fill_rect(driver::DriverState& state, std::uint16_t col, std::uint16_t row, std::int16_t width,
               std::int16_t height, std::uint16_t character, std::uint16_t attribute);
// One row up (down); the row left free takes the fill cell.
void scroll_up(driver::DriverState& state, std::uint16_t col, std::uint16_t row, std::int16_t width,
               std::int16_t height, std::uint16_t character, std::uint16_t attribute);
void scroll_down(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                 std::int16_t width, std::int16_t height, std::uint16_t character,
                 std::uint16_t attribute);
// Every cell keeps its character and takes the attribute.
void set_rect_attr(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                   std::int16_t width, std::int16_t height, std::uint16_t attribute);

}  // namespace pcscreen::screen
