// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "state/attribute_state.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::display {

// The text mappers of the three display classes and the graphics presentation's mapper.
std::uint8_t mono_mapper(std::uint16_t attribute);
std::uint8_t colour_mapper(std::uint16_t attribute);
std::uint8_t bw_mapper(std::uint16_t attribute);
std::uint8_t direct_mapper(std::uint16_t attribute);

// The presentation's mapper; before the first start-up has selected a presentation, the
// colour mapper stands in for it.
AttributeMapper active_mapper(const driver::DriverState& state);

// 1 when the attribute shows its foreground on its background under the active mapper.
std::uint16_t attr_visible(driver::DriverState& state, std::uint16_t attribute);

// 1 when the two attributes look different under the active mapper and the ScreenInfo limits.
std::uint16_t attrs_differ(driver::DriverState& state, std::uint16_t a, std::uint16_t b);

// The attribute reduced to the ScreenInfo limits and moved to the first visible combination.
std::uint16_t adjust_attr(driver::DriverState& state, std::uint16_t attribute);

// Start-up: the text mapper and limits for the ScreenInfo type and option P.
void choose_text_mapper(driver::DriverState& state);

// Text display set-up: blinking off (attribute bit 7 selects background intensity) and, on a
// monochrome display of EGA, VGA or MCGA hardware, grey-scale summing.
void blink_and_grey_setup(driver::DriverState& state);

}  // namespace pcscreen::display
