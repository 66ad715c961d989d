// SPDX-License-Identifier: MIT
#include "pc/video/bios/video_bios.hpp"

#include <algorithm>

namespace pcscreen::pc {

using platform::Regs;

namespace {

constexpr std::uint32_t kPlanesWindow = 0xA0000;
constexpr std::uint32_t kWindowBytes = 0x10000;
constexpr std::uint8_t kXorPixel = 0x80;  // bit 7 of the colour: XOR it onto the pixel

// Graphics controller and sequencer registers used for one pixel.
constexpr std::uint8_t kSetReset = 0x00;
constexpr std::uint8_t kEnableSetReset = 0x01;
constexpr std::uint8_t kRotateFunction = 0x03;
constexpr std::uint8_t kReadMapSelect = 0x04;
constexpr std::uint8_t kBitMask = 0x08;
constexpr std::uint8_t kFunctionXor = 0x18;
constexpr std::uint8_t kMapMask = 0x02;  // sequencer

}  // namespace

std::optional<std::uint32_t> VideoBios::planar_pixel_address(std::uint8_t page, std::uint16_t x,
                                                             std::uint16_t y) const {
  // A planar mode has one bit of each plane per pixel, eight pixels to a byte; its screen is
  // 40h:4Ah bytes wide and (40h:84h + 1) x 40h:85h lines high. A mode with one page ignores
  // the page number, as programs may leave anything in BH; with more, a page past the last is
  // refused. Pixels off the screen are refused rather than written into memory beyond it.
  const auto params = current_params();
  if (!params || params->text || !has_attribute_controller()) return std::nullopt;
  const std::uint32_t width = static_cast<std::uint32_t>(columns()) * 8;
  const std::uint32_t height =
      static_cast<std::uint32_t>(rows()) * bios_.word(BiosDataArea::kCharHeight);
  if (x >= width || y >= height) return std::nullopt;
  const std::uint32_t page_size = bios_.word(BiosDataArea::kPageSize);
  const std::uint32_t pages =
      page_size == 0 ? 1 : std::max<std::uint32_t>(1, kWindowBytes / page_size);
  if (pages == 1) page = 0;
  if (page >= pages) return std::nullopt;
  return kPlanesWindow + page * page_size + y * columns() + x / 8;
}

void VideoBios::write_pixel(const Regs& regs) {
  const auto at = planar_pixel_address(regs.bh(), regs.cx, regs.dx);
  if (!at) return;
  // The colour goes to all four planes through set/reset, the bit mask keeps the other seven
  // pixels of the byte (from the latches, loaded by the read), and with bit 7 the function is
  // XOR. The registers are left in the mode's rest state.
  AddressSpace& mem = core_.memory();
  ports_.sequencer(kMapMask, 0x0F);
  ports_.graphics(kSetReset, static_cast<std::uint8_t>(regs.al() & 0x0F));
  ports_.graphics(kEnableSetReset, 0x0F);
  ports_.graphics(kRotateFunction, (regs.al() & kXorPixel) != 0 ? kFunctionXor : 0x00);
  ports_.graphics(kBitMask, static_cast<std::uint8_t>(0x80 >> (regs.cx & 7)));
  mem.read8(*at);
  mem.write8(*at, 0);
  ports_.graphics(kBitMask, 0xFF);
  ports_.graphics(kRotateFunction, 0x00);
  ports_.graphics(kEnableSetReset, 0x00);
  ports_.graphics(kSetReset, 0x00);
}

void VideoBios::read_pixel(Regs& regs) {
  const auto at = planar_pixel_address(regs.bh(), regs.cx, regs.dx);
  if (!at) return;
  // Each plane is read through the read map select, bit 0 of the colour from plane 0.
  AddressSpace& mem = core_.memory();
  const auto bit = static_cast<std::uint8_t>(0x80 >> (regs.cx & 7));
  std::uint8_t colour = 0;
  for (std::uint8_t plane = 0; plane < 4; ++plane) {
    ports_.graphics(kReadMapSelect, plane);
    if ((mem.read8(*at) & bit) != 0) colour = static_cast<std::uint8_t>(colour | (1 << plane));
  }
  ports_.graphics(kReadMapSelect, 0x00);
  regs.set_al(colour);
}

}  // namespace pcscreen::pc
