// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pc/core/adapter_traits.hpp"
#include "pc/core/address_space.hpp"
#include "pcscreen/far_ptr.hpp"

namespace pcscreen::pc {

// The video adapter's ROM at segment C000h: the option ROM header, the static functionality
// table that INT 10h 1Bh points at, and the three character fonts that INT 10h 1130h hands
// out. The 8 x 8 font holds characters 128-255 directly after 0-127.
class VideoRom {
 public:
  static constexpr std::uint16_t kSegment = 0xC000;
  static constexpr std::uint32_t kSize = 0x8000;
  static constexpr std::uint16_t kStaticFunctionality = 0x0100;
  static constexpr std::uint16_t kNoAlternateFonts = 0x0180;  // an empty list of 9-dot fixes
  static constexpr std::uint16_t kFont8x8 = 0x1000;
  static constexpr std::uint16_t kFont8x14 = 0x1800;
  static constexpr std::uint16_t kFont8x16 = 0x2600;

  // Maps the ROM and loads its contents. Only EGA, MCGA and VGA machines have one.
  static void install(AddressSpace& memory, AdapterFamily family);

  static FarPtr font(int height);  // 8, 14 or 16
  static FarPtr at(std::uint16_t offset) { return {offset, kSegment}; }
};

}  // namespace pcscreen::pc
