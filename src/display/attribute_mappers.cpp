// SPDX-License-Identifier: MIT
#include "display/attribute_tables.hpp"
#include "display/attributes.hpp"
#include "display/logical_attribute.hpp"

namespace pcscreen::display {

std::uint8_t mono_mapper(std::uint16_t attribute) {
  const std::uint8_t background = mono_bg_table[kBackground.of(attribute) & 3];
  unsigned index = kForeground.of(attribute) & 3;
  if (background == 0x00 && underlined(attribute)) index += 4;
  return static_cast<std::uint8_t>(background | mono_fg_table[index]);
}

// The high byte of the word is already background x 16 + foreground.
std::uint8_t colour_mapper(std::uint16_t attribute) {
  return static_cast<std::uint8_t>(attribute >> 8);
}

std::uint8_t bw_mapper(std::uint16_t attribute) {
  const std::uint8_t foreground = bw_table[kForeground.of(attribute) & 3];
  const auto background = static_cast<std::uint8_t>(bw_table[kBackground.of(attribute) & 3] << 4);
  return static_cast<std::uint8_t>(foreground | background);
}

// The graphics writer takes the same nibbles as colour text memory.
std::uint8_t direct_mapper(std::uint16_t attribute) {
  return colour_mapper(attribute);
}

}  // namespace pcscreen::display
