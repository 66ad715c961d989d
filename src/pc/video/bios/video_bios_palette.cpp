// SPDX-License-Identifier: MIT
#include "pc/video/bios/video_bios.hpp"
#include "pc/video/mode_control.hpp"

namespace pcscreen::pc {

using platform::Regs;

namespace {

// Carries out the BIOS colour services: palette() picks one by AL and moves values between the
// caller's registers, or a table at ES:DX, and the attribute controller or DAC. Colours written by
// 10h and 12h pass through write_dac(), which turns them to grey while a flag in the BIOS data
// area is set; 1Bh converts colours that are already loaded. set_blink() changes the blink choice
// in the BIOS data copy first and in the hardware after it.
constexpr std::uint8_t kAttributeModeControl = 0x10;
constexpr std::uint8_t kOverscan = 0x11;
constexpr std::uint8_t kBlinkBit = 0x08;  // attribute mode control: blink instead of intensity

// The offset is 16 bits wide, so callers cast their sums: a table that runs past FFFFh goes on at
// offset 0 of the same segment.
std::uint32_t linear(std::uint16_t segment, std::uint16_t offset) {
  return FarPtr{offset, segment}.linear();
}

}  // namespace

bool VideoBios::grey_summing() const {
  return (bios_.byte(BiosDataArea::kVideoFlags) & BiosDataArea::kFlagGreySumming) != 0;
}

// The grey replaces the colour before it reaches the DAC, so clearing the flag later does not
// bring the colour back.
void VideoBios::write_dac(std::uint8_t index, DacColour colour) {
  if (grey_summing()) {
    const std::uint8_t grey = grey_of(colour);
    colour = {grey, grey, grey};
  }
  ports_.dac_write(index, colour);
}

void VideoBios::set_blink(bool blink) {
  std::uint8_t copy = bios_.byte(BiosDataArea::kModeControl);
  copy = static_cast<std::uint8_t>(blink ? (copy | ModeControl::kBlinkEnable)
                                         : (copy & ~ModeControl::kBlinkEnable));
  bios_.set_byte(BiosDataArea::kModeControl, copy);
  // Here the mode control port holds the blink bit: a CRTC base of 3D4h gives port 3D8h. The
  // attribute controller code below is skipped.
  if (traits_.family == AdapterFamily::kMcga) {
    ports_.out(static_cast<std::uint16_t>(ports_.crtc_base() + 4), copy);
    return;
  }
  // The VGA reads its attribute mode control register back; the EGA's is write-only, so its
  // BIOS starts from the value of the mode's parameter table.
  std::uint8_t control = 0;
  if (traits_.family == AdapterFamily::kVga) {
    control = ports_.attribute(kAttributeModeControl);
  } else if (const auto params = current_params()) {
    control = params->attribute[kAttributeModeControl];
  }
  // Only bit 3 changes: 01h becomes 09h with blink on, and 09h goes back to 01h with it off.
  control = static_cast<std::uint8_t>(blink ? (control | kBlinkBit) : (control & ~kBlinkBit));
  ports_.attribute(kAttributeModeControl, control);
  // Loading an attribute register takes the palette away from the display, so without this the
  // screen would stay blank.
  ports_.attribute_display_on();
}

void VideoBios::palette(Regs& regs) {
  const bool vga = traits_.family == AdapterFamily::kVga;
  const bool attributes = has_attribute_controller();
  AddressSpace& mem = core_.memory();
  switch (regs.al()) {
    case 0x00:  // one palette register
      if (!attributes) return;
      // The mask keeps BL within the 16 palette registers: 12h selects register 2, not a control
      // register.
      ports_.attribute(regs.bl() & 0x0F, regs.bh());
      ports_.attribute_display_on();
      break;
    case 0x01:  // overscan
      if (!attributes) return;
      ports_.attribute(kOverscan, regs.bh());
      ports_.attribute_display_on();
      break;
    case 0x02:  // 16 palette registers and overscan from ES:DX
      if (!attributes) return;
      for (std::uint8_t i = 0; i < 17; ++i) {
        // Byte 16 goes to register 11h, since register 10h is the mode control and not part of the
        // table.
        ports_.attribute(i == 16 ? kOverscan : i,
                         mem.read8(linear(regs.es, static_cast<std::uint16_t>(regs.dx + i))));
      }
      ports_.attribute_display_on();
      break;
    case 0x03:
      set_blink(regs.bl() != 0);
      break;
    case 0x07:
      // The wider mask also lets the control registers from 10h up be read.
      if (vga) regs.set_bh(ports_.attribute(regs.bl() & 0x1F));
      break;
    case 0x08:
      if (vga) regs.set_bh(ports_.attribute(kOverscan));
      break;
    case 0x09:  // 16 palette registers and overscan into ES:DX
      if (!vga) return;
      for (std::uint8_t i = 0; i < 17; ++i) {
        mem.write8(linear(regs.es, static_cast<std::uint16_t>(regs.dx + i)),
                   ports_.attribute(i == 16 ? kOverscan : i));
      }
      break;
    case 0x10:
      if (!has_dac()) return;
      write_dac(regs.bl(), {regs.dh(), regs.ch(), regs.cl()});
      break;
    case 0x12:  // a block of DAC registers from ES:DX, three bytes each
      if (!has_dac()) return;
      // CX = 0 does nothing. The register number wraps at 256: BX = 254 with CX = 4 loads
      // registers 254, 255, 0 and 1.
      for (std::uint16_t i = 0; i < regs.cx; ++i) {
        const auto at = static_cast<std::uint16_t>(regs.dx + 3 * i);
        write_dac(static_cast<std::uint8_t>(regs.bx + i),
                  {mem.read8(linear(regs.es, at)),
                   mem.read8(linear(regs.es, static_cast<std::uint16_t>(at + 1))),
                   mem.read8(linear(regs.es, static_cast<std::uint16_t>(at + 2)))});
      }
      break;
    case 0x15: {
      if (!has_dac()) return;
      const DacColour c = ports_.dac_read(regs.bl());
      regs.set_dh(c.red);
      regs.set_ch(c.green);
      regs.set_cl(c.blue);
      break;
    }
    case 0x17:  // a block of DAC registers into ES:DX
      if (!has_dac()) return;
      for (std::uint16_t i = 0; i < regs.cx; ++i) {
        const auto at = static_cast<std::uint16_t>(regs.dx + 3 * i);
        const DacColour c = ports_.dac_read(static_cast<std::uint8_t>(regs.bx + i));
        mem.write8(linear(regs.es, at), c.red);
        mem.write8(linear(regs.es, static_cast<std::uint16_t>(at + 1)), c.green);
        mem.write8(linear(regs.es, static_cast<std::uint16_t>(at + 2)), c.blue);
      }
      break;
    case 0x1B:  // sum a range of DAC registers to grey, now
      if (!has_dac()) return;
      // Works whether or not the grey summing flag is set, and writes to the DAC directly as the
      // value is already grey.
      for (std::uint16_t i = 0; i < regs.cx; ++i) {
        const auto index = static_cast<std::uint8_t>(regs.bx + i);
        const std::uint8_t grey = grey_of(ports_.dac_read(index));
        ports_.dac_write(index, {grey, grey, grey});
      }
      break;
    default:
      break;
  }
}

}  // namespace pcscreen::pc
