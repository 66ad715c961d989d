// SPDX-License-Identifier: MIT
#include "pc/video/bios/default_palettes.hpp"

namespace pcscreen::pc {

namespace {

// 24 hues round the colour circle from blue through magenta, red, yellow and green to cyan, for
// five intensity levels from `l[0]` (least) to `l[4]` (full).
void add_hue_ring(DacTable& table, std::size_t& at, const std::array<std::uint8_t, 5>& l) {
  auto put = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) { table[at++] = {r, g, b}; };
  for (int i = 0; i <= 4; ++i)
    put(l[i], l[0], l[4]);  // blue to magenta: red rises
  for (int i = 3; i >= 0; --i)
    put(l[4], l[0], l[i]);  // magenta to red: blue falls
  for (int i = 1; i <= 4; ++i)
    put(l[4], l[i], l[0]);  // red to yellow: green rises
  for (int i = 3; i >= 0; --i)
    put(l[i], l[4], l[0]);  // yellow to green: red falls
  for (int i = 1; i <= 4; ++i)
    put(l[0], l[4], l[i]);  // green to cyan: blue rises
  for (int i = 3; i >= 1; --i)
    put(l[0], l[i], l[4]);  // cyan to blue: green falls
}

}  // namespace

DacTable default_dac_table() {
  DacTable t{};
  // The 16 colours of the CGA: brown has half green.
  constexpr std::array<DacColour, 16> kCga{{{0x00, 0x00, 0x00},
                                            {0x00, 0x00, 0x2A},
                                            {0x00, 0x2A, 0x00},
                                            {0x00, 0x2A, 0x2A},
                                            {0x2A, 0x00, 0x00},
                                            {0x2A, 0x00, 0x2A},
                                            {0x2A, 0x15, 0x00},
                                            {0x2A, 0x2A, 0x2A},
                                            {0x15, 0x15, 0x15},
                                            {0x15, 0x15, 0x3F},
                                            {0x15, 0x3F, 0x15},
                                            {0x15, 0x3F, 0x3F},
                                            {0x3F, 0x15, 0x15},
                                            {0x3F, 0x15, 0x3F},
                                            {0x3F, 0x3F, 0x15},
                                            {0x3F, 0x3F, 0x3F}}};
  for (std::size_t i = 0; i < 16; ++i)
    t[i] = kCga[i];
  constexpr std::array<std::uint8_t, 16> kGreys{0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                                0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
  for (std::size_t i = 0; i < 16; ++i)
    t[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};
  std::size_t at = 32;
  constexpr std::array<std::array<std::uint8_t, 5>, 9> kRings{{
      {0x00, 0x10, 0x1F, 0x2F, 0x3F},
      {0x1F, 0x27, 0x2F, 0x37, 0x3F},
      {0x2D, 0x31, 0x36, 0x3A, 0x3F},
      {0x00, 0x07, 0x0E, 0x15, 0x1C},
      {0x0E, 0x11, 0x15, 0x18, 0x1C},
      {0x14, 0x16, 0x18, 0x1A, 0x1C},
      {0x00, 0x04, 0x08, 0x0C, 0x10},
      {0x08, 0x0A, 0x0C, 0x0E, 0x10},
      {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
  }};
  for (const auto& ring : kRings)
    add_hue_ring(t, at, ring);
  // 248-255 stay black.
  return t;
}

DacTable ega_dac_table() {
  DacTable t = default_dac_table();
  for (unsigned i = 0; i < 64; ++i) {
    auto level = [i](unsigned high_bit, unsigned low_bit) {
      return static_cast<std::uint8_t>(((i >> high_bit) & 1 ? 0x2A : 0) +
                                       ((i >> low_bit) & 1 ? 0x15 : 0));
    };
    t[i] = {level(2, 5), level(1, 4), level(0, 3)};
  }
  return t;
}

DacTable mono_dac_table() {
  DacTable t = default_dac_table();
  for (unsigned i = 0; i < 64; ++i) {
    const auto v = static_cast<std::uint8_t>((i & 0x08 ? 0x2A : 0) + (i & 0x10 ? 0x15 : 0));
    t[i] = {v, v, v};
  }
  return t;
}

}  // namespace pcscreen::pc
