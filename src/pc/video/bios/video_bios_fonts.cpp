// SPDX-License-Identifier: MIT
#include "pc/video/bios/video_bios.hpp"
#include "pc/video/bios/video_rom.hpp"
#include "pc/video/crtc.hpp"

namespace pcscreen::pc {

using platform::Regs;

namespace {

constexpr std::uint8_t kProtect = 0x80;
constexpr std::uint8_t kGraphicsCharsVector = 0x1F;
constexpr std::uint8_t kFontVector = 0x43;

}  // namespace

void VideoBios::character_generator(Regs& regs) {
  switch (regs.al()) {
    case 0x01:
    case 0x11:
      load_text_font(14);
      break;
    case 0x02:
    case 0x12:
      load_text_font(8);
      break;
    case 0x04:
    case 0x14:
      if (traits_.family != AdapterFamily::kEga) load_text_font(16);
      break;
    case 0x22:
    case 0x23:
    case 0x24: {
      // A ROM font for graphics modes: interrupt 43h points at it.
      const int height = regs.al() == 0x22 ? 14 : regs.al() == 0x23 ? 8 : 16;
      if (height == 16 && traits_.family == AdapterFamily::kEga) return;
      core_.set_vector(kFontVector, VideoRom::font(height));
      bios_.set_word(BiosDataArea::kCharHeight, static_cast<std::uint16_t>(height));
      break;
    }
    case 0x30:
      font_information(regs);
      break;
    default:
      // User fonts (00h, 10h, 20h, 21h) and block selection (03h) are not kept: text is drawn
      // with the ROM font whose height the BIOS data records.
      break;
  }
}

void VideoBios::load_text_font(int height) {
  const auto params = current_params();
  if (!params || !params->text || traits_.family == AdapterFamily::kMcga) return;
  const bool vga = traits_.family == AdapterFamily::kVga;
  const int rows = params->lines / height;
  const int display_end = rows * height - 1;

  // Registers the EGA cannot read back are taken from the mode's parameter table.
  const std::uint8_t retrace_end =
      vga ? ports_.crtc(Crtc::kVerticalRetraceEnd) : params->crtc[Crtc::kVerticalRetraceEnd];
  std::uint8_t overflow = vga ? ports_.crtc(Crtc::kOverflow) : params->crtc[Crtc::kOverflow];
  const std::uint8_t max_scan =
      vga ? ports_.crtc(Crtc::kMaxScanLine) : params->crtc[Crtc::kMaxScanLine];
  overflow = static_cast<std::uint8_t>((overflow & ~0x42) | ((display_end & 0x100) ? 0x02 : 0) |
                                       ((display_end & 0x200) ? 0x40 : 0));
  ports_.crtc(Crtc::kVerticalRetraceEnd, static_cast<std::uint8_t>(retrace_end & ~kProtect));
  ports_.crtc(Crtc::kOverflow, overflow);
  ports_.crtc(Crtc::kVerticalRetraceEnd, retrace_end);
  ports_.crtc(Crtc::kMaxScanLine, static_cast<std::uint8_t>((max_scan & 0xE0) | (height - 1)));
  ports_.crtc(Crtc::kVerticalDisplayEnd, static_cast<std::uint8_t>(display_end & 0xFF));
  if (params->mono) ports_.crtc(Crtc::kUnderline, static_cast<std::uint8_t>(height - 1));

  bios_.set_byte(BiosDataArea::kRowsMinusOne, static_cast<std::uint8_t>(rows - 1));
  bios_.set_word(BiosDataArea::kCharHeight, static_cast<std::uint16_t>(height));
  const int bytes = rows * columns() * 2;
  bios_.set_word(BiosDataArea::kPageSize, static_cast<std::uint16_t>((bytes + 0xFF) & ~0xFF));
  core_.set_vector(kFontVector, VideoRom::font(height));
  // The cursor keeps its shape, scaled to the new cell.
  set_cursor_type(bios_.word(BiosDataArea::kCursorType));
}

void VideoBios::font_information(Regs& regs) {
  const bool ega = traits_.family == AdapterFamily::kEga;
  FarPtr font;
  switch (regs.bh()) {
    case 0:
      font = core_.vector(kGraphicsCharsVector);
      break;
    case 1:
      font = core_.vector(kFontVector);
      break;
    case 2:
      font = VideoRom::font(14);
      break;
    case 3:
      font = VideoRom::font(8);
      break;
    case 4:
      font = VideoRom::font(8).plus(128 * 8);
      break;
    case 5:
      font = VideoRom::at(VideoRom::kNoAlternateFonts);
      break;
    case 6:
      if (ega) return;
      font = VideoRom::font(16);
      break;
    case 7:
      if (ega) return;
      font = VideoRom::at(VideoRom::kNoAlternateFonts);
      break;
    default:
      return;
  }
  regs.es = font.segment;
  regs.bp = font.offset;
  // CX is the height of the font on the screen (40h:85h), whichever font was asked for.
  regs.cx = bios_.word(BiosDataArea::kCharHeight);
  const std::uint8_t rows_minus_one = config_.font_info_rows
                                          ? static_cast<std::uint8_t>(*config_.font_info_rows - 1)
                                          : bios_.byte(BiosDataArea::kRowsMinusOne);
  regs.set_dl(rows_minus_one);
}

}  // namespace pcscreen::pc
