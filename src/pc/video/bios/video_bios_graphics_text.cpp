// SPDX-License-Identifier: MIT
#include "pc/video/bios/video_bios.hpp"

#include <array>

namespace pcscreen::pc {

namespace {

constexpr std::uint8_t kFontVector = 0x43;  // the font of the current graphics mode
constexpr std::uint8_t kXorColour = 0x80;   // bit 7 of the colour: XOR the glyph onto the screen

// Graphics controller registers used to draw a glyph.
constexpr std::uint8_t kSetReset = 0x00;
constexpr std::uint8_t kEnableSetReset = 0x01;
constexpr std::uint8_t kColourCompare = 0x02;
constexpr std::uint8_t kGraphicsMode = 0x05;
constexpr std::uint8_t kColourDontCare = 0x07;
constexpr std::uint8_t kReadModeCompare = 0x08;  // read mode 1: a bit per pixel that matches
constexpr std::uint8_t kRotateFunction = 0x03;
constexpr std::uint8_t kBitMask = 0x08;
constexpr std::uint8_t kFunctionXor = 0x18;
constexpr std::uint8_t kMapMask = 0x02;  // sequencer

}  // namespace

void VideoBios::draw_graphics_char(std::uint8_t row, std::uint8_t col, std::uint8_t code,
                                   std::uint8_t colour) {
  // Mode 12h: one byte of each plane per column and line, 40h:85h lines per character row. The
  // glyph comes from the font that interrupt 43h names, so a program's own font is drawn too.
  // The glyph's pixels take the colour and the rest of the cell colour 0; with bit 7 of the
  // colour the glyph is XORed onto what is there instead. The registers are left in the mode's
  // rest state, as the mode set leaves them.
  const int height = bios_.word(BiosDataArea::kCharHeight);
  const int stride = columns();
  if (col >= stride || height <= 0 || (row + 1) * height > 480) return;
  const FarPtr font = core_.vector(kFontVector).plus(static_cast<std::uint32_t>(code * height));
  AddressSpace& mem = core_.memory();
  const bool xor_glyph = (colour & kXorColour) != 0;
  ports_.sequencer(kMapMask, 0x0F);
  ports_.graphics(kEnableSetReset, 0x0F);
  if (xor_glyph) ports_.graphics(kRotateFunction, kFunctionXor);
  for (int line = 0; line < height; ++line) {
    const std::uint32_t at =
        0xA0000 + static_cast<std::uint32_t>((row * height + line) * stride + col);
    const std::uint8_t bits = mem.read8(font.plus(static_cast<std::uint32_t>(line)).linear());
    if (!xor_glyph) {
      ports_.graphics(kSetReset, 0x00);
      ports_.graphics(kBitMask, 0xFF);
      mem.write8(at, 0);
    }
    ports_.graphics(kSetReset, static_cast<std::uint8_t>(colour & 0x0F));
    ports_.graphics(kBitMask, bits);
    mem.read8(at);  // loads the latches, so the pixels outside the glyph keep their colour
    mem.write8(at, 0);
  }
  ports_.graphics(kBitMask, 0xFF);
  ports_.graphics(kRotateFunction, 0x00);
  ports_.graphics(kEnableSetReset, 0x00);
  ports_.graphics(kSetReset, 0x00);
}

std::uint8_t VideoBios::read_graphics_char(std::uint8_t row, std::uint8_t col) {
  // The cell's pixels of any colour but 0 are taken for the glyph, read a line at a time in
  // read mode 1 (compare with colour 0 in all four planes, so a set bit is a pixel of colour
  // 0), and the glyph is looked for in the font that interrupt 43h names, from code 0 up: an
  // empty cell reads as 0, the first blank glyph. A glyph no code has reads as 0 too.
  const int height = bios_.word(BiosDataArea::kCharHeight);
  const int stride = columns();
  if (col >= stride || height <= 0 || height > 32 || (row + 1) * height > 480) return 0;
  AddressSpace& mem = core_.memory();
  std::array<std::uint8_t, 32> cell{};
  ports_.graphics(kColourCompare, 0x00);
  ports_.graphics(kColourDontCare, 0x0F);
  ports_.graphics(kGraphicsMode, kReadModeCompare);
  for (int line = 0; line < height; ++line) {
    const std::uint32_t at =
        0xA0000 + static_cast<std::uint32_t>((row * height + line) * stride + col);
    cell[static_cast<std::size_t>(line)] = static_cast<std::uint8_t>(~mem.read8(at));
  }
  ports_.graphics(kGraphicsMode, 0x00);
  const FarPtr font = core_.vector(kFontVector);
  for (int code = 0; code < 256; ++code) {
    bool same = true;
    for (int line = 0; line < height && same; ++line) {
      const auto offset = static_cast<std::uint32_t>(code * height + line);
      same = mem.read8(font.plus(offset).linear()) == cell[static_cast<std::size_t>(line)];
    }
    if (same) return static_cast<std::uint8_t>(code);
  }
  return 0;
}

}  // namespace pcscreen::pc
