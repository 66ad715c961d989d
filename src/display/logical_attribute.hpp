// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::display {

// The fields of a LogicalAttribute word, and of an AttributeLimits word laid out the same way.
// Bits 0, 3 (underline) and 4 are not fields that limits reduce.
struct AttributeField {
  std::uint8_t shift;
  std::uint16_t mask;  // of the field's value, before shifting

  constexpr std::uint16_t of(std::uint16_t word) const {
    return static_cast<std::uint16_t>((word >> shift) & mask);
  }
  constexpr std::uint16_t with(std::uint16_t word, std::uint16_t value) const {
    const auto cleared = static_cast<std::uint16_t>(word & ~(mask << shift));
    return static_cast<std::uint16_t>(cleared | ((value & mask) << shift));
  }
};

inline constexpr AttributeField kAuxLow{1, 0x3};
inline constexpr AttributeField kAuxHigh{5, 0x7};
inline constexpr AttributeField kForeground{8, 0xF};
inline constexpr AttributeField kBackground{12, 0xF};
inline constexpr std::uint16_t kUnderlineBit = 0x0008;

constexpr bool underlined(std::uint16_t attribute) {
  return (attribute & kUnderlineBit) != 0;
}

}  // namespace pcscreen::display
