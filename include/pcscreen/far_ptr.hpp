// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen {

// A real-mode far pointer as the host passes it: offset word, then segment word.
struct FarPtr {
  std::uint16_t offset = 0;
  std::uint16_t segment = 0;

  // segment x 16 + offset, wrapped to 20 bits as on a real-mode PC.
  constexpr std::uint32_t linear() const {
    return ((static_cast<std::uint32_t>(segment) << 4) + offset) & 0xFFFFFu;
  }
  constexpr bool is_null() const { return offset == 0 && segment == 0; }
  // Offset arithmetic stays inside the segment, as 16-bit address arithmetic does.
  constexpr FarPtr plus(std::uint32_t bytes) const {
    return {static_cast<std::uint16_t>(offset + bytes), segment};
  }
  // The 32-bit form: segment in the high word, offset in the low word.
  constexpr std::uint32_t packed() const {
    return (static_cast<std::uint32_t>(segment) << 16) | offset;
  }
  static constexpr FarPtr from_packed(std::uint32_t value) {
    return {static_cast<std::uint16_t>(value & 0xFFFFu), static_cast<std::uint16_t>(value >> 16)};
  }
  friend constexpr bool operator==(FarPtr, FarPtr) = default;
};

}  // namespace pcscreen
