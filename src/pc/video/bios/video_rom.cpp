// SPDX-License-Identifier: MIT
#include "pc/video/bios/video_rom.hpp"

#include <array>
#include <span>

#include "pc/video/bios/rom_fonts.hpp"

namespace pcscreen::pc {

namespace {

// Modes 0-7 (bit n: mode n), 8-0Fh, 10h-17h, then the text scan lines, the font blocks, and
// the BIOS's optional services.
std::array<std::uint8_t, 16> static_functionality(AdapterFamily family) {
  std::array<std::uint8_t, 16> t{};
  if (family == AdapterFamily::kMcga) {
    t[0] = 0x0F;  // modes 0-3
    t[7] = 0x04;  // 400-line text
    t[8] = 0x01;
    t[9] = 0x01;
    t[10] = 0x0F;  // all modes on all displays, grey summing, font loading, palette loading
    t[11] = 0x0C;  // blink / intensity, display combination
  } else {
    t[0] = 0x8F;  // modes 0-3 and 7
    t[2] = 0x04;  // mode 12h
    t[7] = 0x06;  // 350- and 400-line text
    t[8] = 0x01;
    t[9] = 0x01;
    t[10] = 0x1F;  // all modes, grey summing, font loading, palette loading, cursor emulation
    t[11] = 0x0E;  // save/restore state, blink / intensity, display combination
  }
  return t;
}

}  // namespace

void VideoRom::install(AddressSpace& memory, AdapterFamily family) {
  const std::uint32_t base = static_cast<std::uint32_t>(kSegment) << 4;
  memory.map_rom(base, kSize);
  const std::array<std::uint8_t, 3> header{0x55, 0xAA, static_cast<std::uint8_t>(kSize / 512)};
  memory.load(base, header);
  if (family != AdapterFamily::kEga) {
    const auto table = static_functionality(family);
    memory.load(base + kStaticFunctionality, table);
  }
  memory.load(base + kNoAlternateFonts, std::array<std::uint8_t, 1>{0});
  memory.load(base + kFont8x8, rom_font(8));
  memory.load(base + kFont8x14, rom_font(14));
  memory.load(base + kFont8x16, rom_font(16));
}

FarPtr VideoRom::font(int height) {
  switch (height) {
    case 8:
      return at(kFont8x8);
    case 14:
      return at(kFont8x14);
    default:
      return at(kFont8x16);
  }
}

}  // namespace pcscreen::pc
