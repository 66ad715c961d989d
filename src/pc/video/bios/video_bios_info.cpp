// SPDX-License-Identifier: MIT
#include "pc/video/bios/video_bios.hpp"
#include "pc/video/bios/video_rom.hpp"
#include "pc/video/mode_control.hpp"

namespace pcscreen::pc {

using platform::Regs;

namespace {
// Answers the int 10h functions that identify the adapter and report or change its settings,
// reading the BIOS data area instead of the hardware. A function or subfunction that does not
// apply returns with the registers as they came; the rest put a function number in AL or, for EGA
// information and the DESQview buffer, just fill in the result registers. Configuration values,
// where present, take precedence over the adapter's traits. Settings changed by alternate_select
// are flag bits that the mode set consults later and functionality_state reports back.
constexpr std::uint8_t kSupported = 0x12;  // AL of a supported 12h subfunction
}

void VideoBios::alternate_select(Regs& regs) {
  const bool vga = traits_.family == AdapterFamily::kVga;
  const bool ps2 = vga || traits_.family == AdapterFamily::kMcga;
  // An adapter below the EGA gets past here only for BL 10h, which the configuration can make it
  // answer.
  if (!is_ega_class(traits_.family) && regs.bl() != 0x10) return;
  // Sets or clears one flag byte's bits and reports success in AL. That overwrites the request, so
  // callers work out `on` from AL in the argument, before the call.
  auto set_flag = [&](std::uint16_t offset, std::uint8_t bit, bool on) {
    const std::uint8_t v = bios_.byte(offset);
    bios_.set_byte(offset, static_cast<std::uint8_t>(on ? (v | bit) : (v & ~bit)));
    regs.set_al(kSupported);
  };
  switch (regs.bl()) {
    case 0x10: {  // EGA information
      if (!config_.answers_ega_information.value_or(traits_.answers_ega_information)) return;
      const std::uint8_t switches = bios_.byte(BiosDataArea::kVideoSwitches);
      regs.set_bh(bios_.word(BiosDataArea::kCrtcBase) == 0x3B4 ? 1 : 0);
      regs.set_bl(3);  // 256 KiB
      // The switch byte is split in two: F9h gives CH 0Fh and CL 09h. A configured switch value
      // replaces CL alone.
      regs.set_ch(static_cast<std::uint8_t>(switches >> 4));
      regs.set_cl(config_.ega_switches.value_or(switches & 0x0F));
      break;
    }
    case 0x30:  // scan lines of the next text mode set: AL 0 200, 1 350, 2 400
      if (!vga || regs.al() > 2) return;
      {
        std::uint8_t flags = bios_.byte(BiosDataArea::kVideoFlags);
        // With both bits clear, text_lines() reads 350 lines, so AL 1 needs no further bit. The
        // screen changes only at the next mode set.
        flags &= ~(BiosDataArea::kFlagLines400 | BiosDataArea::kFlagLines200);
        if (regs.al() == 2) flags |= BiosDataArea::kFlagLines400;
        // 200-line text is not offered: AL 0 keeps 400 lines.
        if (regs.al() == 0) flags |= BiosDataArea::kFlagLines400;
        bios_.set_byte(BiosDataArea::kVideoFlags, flags);
        regs.set_al(kSupported);
      }
      break;
    case 0x31:  // default palette loading at mode sets: AL 0 on, 1 off
      if (ps2 && regs.al() <= 1) {
        set_flag(BiosDataArea::kVideoFlags, BiosDataArea::kFlagNoPaletteLoad, regs.al() == 1);
      }
      break;
    case 0x33:  // grey-scale summing of palette loads: AL 0 on, 1 off
      if (ps2 && regs.al() <= 1) {
        set_flag(BiosDataArea::kVideoFlags, BiosDataArea::kFlagGreySumming, regs.al() == 0);
      }
      break;
    case 0x34:  // cursor emulation: AL 0 on, 1 off
      // The bit is stored inverted: 1 means emulation is off, and functionality_state reports it
      // as on when the bit is 0.
      if (vga && regs.al() <= 1) set_flag(BiosDataArea::kVideoControl, 0x01, regs.al() == 1);
      break;
    default:
      break;
  }
}

void VideoBios::display_combination(Regs& regs) {
  if (!config_.answers_display_combination.value_or(traits_.display_code.has_value())) return;
  switch (regs.al()) {
    case 0x00:
      regs.set_bl(display_code_);
      regs.set_bh(alternate_code_);
      regs.set_al(0x1A);
      break;
    case 0x01:
      // Kept as given; subfunction 00h and bytes 25h and 26h of the state table return these codes
      // from now on.
      display_code_ = regs.bl();
      alternate_code_ = regs.bh();
      regs.set_al(0x1A);
      break;
    default:
      break;
  }
}

void VideoBios::functionality_state(Regs& regs) {
  if (!config_.answers_functionality_state.value_or(traits_.answers_functionality_state)) return;
  if (regs.bx != 0) return;
  AddressSpace& mem = core_.memory();
  // The caller must provide 64 writable bytes at ES:DI.
  const FarPtr buffer{regs.di, regs.es};
  auto put8 = [&](std::uint16_t at, std::uint8_t v) { mem.write8(buffer.plus(at).linear(), v); };
  auto put16 = [&](std::uint16_t at, std::uint16_t v) {
    put8(at, static_cast<std::uint8_t>(v & 0xFF));
    put8(static_cast<std::uint16_t>(at + 1), static_cast<std::uint8_t>(v >> 8));
  };
  // Bytes with no field below, such as 2Bh, 2Ch and 32h to 3Fh, must read as 0 whatever the
  // caller's buffer held.
  for (std::uint16_t i = 0; i < 64; ++i)
    put8(i, 0);
  const auto params = current_params();
  const FarPtr table = VideoRom::at(VideoRom::kStaticFunctionality);
  put16(0x00, table.offset);
  put16(0x02, table.segment);
  put8(0x04, bios_.byte(BiosDataArea::kVideoMode));
  put16(0x05, config_.state_columns.value_or(bios_.word(BiosDataArea::kColumns)));
  put16(0x07, bios_.word(BiosDataArea::kPageSize));
  put16(0x09, bios_.word(BiosDataArea::kPageStart));
  // Eight pages, two bytes of cursor position each.
  for (std::uint16_t i = 0; i < 16; ++i) {
    put8(static_cast<std::uint16_t>(0x0B + i),
         bios_.byte(static_cast<std::uint16_t>(BiosDataArea::kCursorPositions + i)));
  }
  put8(0x1B, bios_.byte(BiosDataArea::kCursorType));
  put8(0x1C, bios_.byte(BiosDataArea::kCursorType + 1));
  put8(0x1D, bios_.byte(BiosDataArea::kActivePage));
  put16(0x1E, bios_.word(BiosDataArea::kCrtcBase));
  put8(0x20, bios_.byte(BiosDataArea::kModeControl));
  put8(0x21, bios_.byte(BiosDataArea::kColourSelect));
  put8(0x22, config_.state_rows.value_or(static_cast<std::uint8_t>(rows())));
  put16(0x23, bios_.word(BiosDataArea::kCharHeight));
  put8(0x25, display_code_);
  put8(0x26, alternate_code_);
  // If the current mode has no parameters, the fields below fall back to 16 colours, one page and
  // 400 lines.
  const bool mono = params && params->mono;
  put16(0x27, mono ? 0 : 16);
  put8(0x29, params && params->text ? 8 : 1);
  const std::uint16_t lines = params ? params->lines : 400;
  // Code 3 stands for any other count, such as the 480 lines of mode 12h.
  put8(0x2A, lines == 200 ? 0 : lines == 350 ? 1 : lines == 400 ? 2 : 3);
  const std::uint8_t flags = bios_.byte(BiosDataArea::kVideoFlags);
  // The flags are regathered one by one because their bit positions here differ from those in the
  // BIOS data.
  std::uint8_t misc = 0;
  if (flags & BiosDataArea::kFlagVgaActive) misc |= 0x01;
  if (flags & BiosDataArea::kFlagGreySumming) misc |= 0x02;
  if (flags & BiosDataArea::kFlagMonoDisplay) misc |= 0x04;
  if (flags & BiosDataArea::kFlagNoPaletteLoad) misc |= 0x08;
  if ((bios_.byte(BiosDataArea::kVideoControl) & 0x01) == 0) misc |= 0x10;
  if (bios_.byte(BiosDataArea::kModeControl) & ModeControl::kBlinkEnable) misc |= 0x20;
  put8(0x2D, misc);
  put8(0x31, 3);  // 256 KiB
  regs.set_al(0x1B);
}

void VideoBios::desqview_buffer(Regs& regs) {
  // DESQview answers for the window's virtual screen; the BIOS itself knows no function FEh.
  if (!config_.desqview.present) return;
  regs.es = config_.desqview.buffer_segment;
  regs.di = 0;
}

}  // namespace pcscreen::pc
