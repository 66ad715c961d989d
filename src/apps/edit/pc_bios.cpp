// SPDX-License-Identifier: MIT
#include "apps/edit/pc_bios.hpp"

#include <algorithm>

#include "pc/core/machine.hpp"
#include "platform/regs.hpp"

namespace pcscreen::apps::edit {
namespace {

constexpr std::uint8_t kVideo = 0x10;
constexpr std::uint8_t kKeyboard = 0x16;
constexpr std::uint8_t kEitherShift = 0x03;
constexpr std::uint16_t kColumns = 0x4A;  // BIOS data: columns of the text mode
constexpr std::uint16_t kLastRow = 0x84;  // BIOS data: rows less one (EGA and later)

}  // namespace

bool PcBios::shift_held() {
  platform::Regs regs;
  regs.set_ah(0x02);
  machine_.interrupt(kKeyboard, regs);
  return (regs.al() & kEitherShift) != 0;
}

std::vector<int> PcBios::rows_available(bool vga, bool ega) {
  if (vga) return {25, 28, 43, 50};
  if (ega) return {25, 43};
  return {25};
}

void PcBios::set_text_rows(int rows, bool vga) {
  platform::Regs regs;
  regs.set_ah(0x0F);  // the current mode
  machine_.interrupt(kVideo, regs);
  const std::uint8_t mode = regs.al() & 0x7F;
  if (vga) {
    // Scan lines of the next mode set: 350 for the 43-row font, 400 otherwise.
    regs = {};
    regs.ax = 0x1200 | (rows == 43 ? 1 : 2);
    regs.set_bl(0x30);
    machine_.interrupt(kVideo, regs);
  }
  regs = {};
  regs.set_al(mode);
  machine_.interrupt(kVideo, regs);
  std::uint16_t font = 0;
  if (rows == 28) font = 0x1111;                // 8 x 14
  if (rows == 43 || rows == 50) font = 0x1112;  // 8 x 8
  if (font != 0) {
    regs = {};
    regs.ax = font;
    machine_.interrupt(kVideo, regs);
  }
}

void PcBios::print(const std::vector<std::string_view>& lines) {
  // The last row and column of the screen, as the BIOS data holds them (the row count only
  // from the EGA on: 25 rows before).
  const std::uint8_t last_row = std::max<std::uint8_t>(machine_.bios_byte(kLastRow), 24);
  const auto last_col = static_cast<std::uint8_t>(machine_.bios_word(kColumns) - 1);
  platform::Regs regs;
  regs.ax = 0x0600;  // clear the whole screen
  regs.set_bh(0x07);
  regs.cx = 0;
  regs.set_dh(last_row);
  regs.set_dl(last_col);
  machine_.interrupt(kVideo, regs);
  regs = {};
  regs.set_ah(0x02);
  regs.dx = 0;
  machine_.interrupt(kVideo, regs);
  for (const std::string_view line : lines) {
    for (const char c : line) {
      regs = {};
      regs.set_ah(0x0E);
      regs.set_al(static_cast<std::uint8_t>(c));
      machine_.interrupt(kVideo, regs);
    }
    for (const char c : {'\r', '\n'}) {
      regs = {};
      regs.set_ah(0x0E);
      regs.set_al(static_cast<std::uint8_t>(c));
      machine_.interrupt(kVideo, regs);
    }
  }
}

void PcBios::wait_for_key() {
  platform::Regs regs;
  regs.set_ah(0x00);
  machine_.interrupt(kKeyboard, regs);
}

}  // namespace pcscreen::apps::edit
