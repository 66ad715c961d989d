#pragma once

#include <cstdint>

#include "pc/address_space.hpp"

namespace pcscreen::frontend {

// A byte of RAM or ROM as the display sees it, without going through any device; FFh where
// nothing answers, as on an empty bus.
inline std::uint8_t peek8(const pc::AddressSpace& memory, std::uint32_t linear) {
  const auto bytes = memory.const_span(linear & (pc::AddressSpace::kSize - 1), 1);
  return bytes.empty() ? 0xFF : bytes[0];
}

inline std::uint16_t peek16(const pc::AddressSpace& memory, std::uint32_t linear) {
  return static_cast<std::uint16_t>(peek8(memory, linear) | (peek8(memory, linear + 1) << 8));
}

// The BIOS data area, 0040:0000.
inline constexpr std::uint32_t kBiosData = 0x400;
inline constexpr std::uint16_t kBiosRowsMinusOne = 0x84;
inline constexpr std::uint16_t kBiosCharHeight = 0x85;

}  // namespace pcscreen::frontend
