// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::display {

// Turns a host LogicalAttribute word into the hardware attribute byte of a text cell.
using AttributeMapper = std::uint8_t (*)(std::uint16_t attribute);

// AttributeLimits words: the largest value of each field the display shows.
inline constexpr std::uint16_t mono_limits = 0x2208;
inline constexpr std::uint16_t colour_limits = 0xFF00;
inline constexpr std::uint16_t bw_limits = 0x2200;
inline constexpr std::uint16_t graphics_limits_word = 0xFF00;

// The text mapper and limits chosen at start-up, and the graphics limits the probe hands over.
struct AttributeState {
  AttributeMapper text_mapper = nullptr;
  std::uint16_t text_limits = 0;
  std::uint16_t graphics_limits = graphics_limits_word;
};

}  // namespace pcscreen::display
