// SPDX-License-Identifier: MIT
#include "pc/video/bios/video_bios.hpp"

#include <algorithm>

namespace pcscreen::pc {

using platform::Regs;

namespace {
constexpr std::uint8_t kMoveCursor = 0x01;      // AL bit 0: the cursor stays after the string
constexpr std::uint8_t kWithAttributes = 0x02;  // AL bit 1: character and attribute pairs
}  // namespace

void VideoBios::write_string(const Regs& regs) {
  // CX characters from ES:BP, from row DH, column DL of page BH, each as the teletype shows
  // it: BEL, BS, LF and CR act, the rest are written with attribute BL (AL 0, 1) or the byte
  // that follows each (AL 2, 3); a row wraps and the last row scrolls. With AL bit 0 the cursor
  // is left after the string, otherwise it goes back to where it was. In a graphics mode the
  // attribute is the colour (bit 7: XOR) and the page is 0, the only one the mode has.
  if (regs.al() > (kMoveCursor | kWithAttributes) || regs.cx == 0) return;
  const auto params = current_params();
  if (!params) return;
  std::uint8_t page = 0;
  if (params->text) {
    const std::uint16_t pages = static_cast<std::uint16_t>(
        params->memory_bytes / std::max<std::uint16_t>(1, bios_.word(BiosDataArea::kPageSize)));
    if (regs.bh() >= std::clamp<std::uint16_t>(pages, 1, 8)) return;
    page = regs.bh();
  }
  // A start off the screen is refused: the string would land in memory no page shows.
  if (regs.dh() >= rows() || regs.dl() >= columns()) return;
  const auto cursor = static_cast<std::uint16_t>(BiosDataArea::kCursorPositions + 2 * page);
  const std::uint16_t before = bios_.word(cursor);
  set_cursor_position(page, regs.dh(), regs.dl());
  const bool with_attributes = (regs.al() & kWithAttributes) != 0;
  const FarPtr string{regs.bp, regs.es};
  AddressSpace& mem = core_.memory();
  std::uint32_t offset = 0;
  for (std::uint16_t i = 0; i < regs.cx; ++i) {
    const std::uint8_t code = mem.read8(string.plus(offset++).linear());
    std::uint8_t attribute = regs.bl();
    if (with_attributes) attribute = mem.read8(string.plus(offset++).linear());
    teletype_step(page, code, attribute, true);
  }
  if ((regs.al() & kMoveCursor) == 0) {
    set_cursor_position(page, static_cast<std::uint8_t>(before >> 8),
                        static_cast<std::uint8_t>(before & 0xFF));
  }
}

}  // namespace pcscreen::pc
