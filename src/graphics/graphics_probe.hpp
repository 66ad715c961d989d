// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::graphics {

// Run once per first start-up, after detection, with the ScreenInfo type, columns and rows set:
// on a VGA whose BIOS row count is 25, 28 or 50 it builds the glyph, line and row tables from
// the matching ROM font, sets `graphics_kind` (4, or 0 for a text mode wider than 80 columns)
// and fills the graphics fields of ScreenInfo, so that the geometry gives 80 columns and 25, 28
// or 53 rows. On every other display it writes nothing. Returns the graphics AttributeLimits,
// FF00h on every path.
std::uint16_t graphics_probe(driver::DriverState& state);

}  // namespace pcscreen::graphics
