// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pcscreen/far_ptr.hpp"
#include "state/graphics_state.hpp"

namespace pcscreen::graphics {

// Graphics controller and sequencer registers the graphics routines program, and the values of
// the rest state that every routine starts from and returns to.
inline constexpr std::uint8_t kFunctionSelect = 3;  // 00h replace, 18h XOR
inline constexpr std::uint8_t kReadMapSelect = 4;
inline constexpr std::uint8_t kGraphicsMode = 5;  // 00h rest; 0Ah write mode 2, read mode 1
inline constexpr std::uint8_t kColourDontCare = 7;
inline constexpr std::uint8_t kBitMask = 8;
inline constexpr std::uint8_t kMapMask = 2;  // sequencer

inline constexpr std::uint8_t kFunctionReplace = 0x00;
inline constexpr std::uint8_t kFunctionXor = 0x18;
inline constexpr std::uint8_t kModeRest = 0x00;
inline constexpr std::uint8_t kModeWrite2Read1 = 0x0A;
inline constexpr std::uint8_t kCareAllPlanes = 0x0F;
inline constexpr std::uint8_t kAllBits = 0xFF;
inline constexpr std::uint8_t kAllPlanes = 0xFF;

// Byte `offset` of graphics video memory.
constexpr FarPtr video_byte(std::uint32_t offset) {
  return {static_cast<std::uint16_t>(offset), kGraphicsSegment};
}

}  // namespace pcscreen::graphics
