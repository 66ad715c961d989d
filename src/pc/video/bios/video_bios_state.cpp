// SPDX-License-Identifier: MIT
#include "pc/video/bios/video_bios.hpp"
#include "pc/video/crtc.hpp"

namespace pcscreen::pc {

using platform::Regs;

// The layout of a saved video state (INT 10h 1C01h). The three words of the header give the
// offset of each part that was saved, or 0.
//   hardware  at 20h: sequencer 0-4, miscellaneous output, CRTC 0-18h, attribute 0-14h,
//                     graphics 0-8, then the CRTC, sequencer and graphics index registers;
//                     on adapters whose registers cannot be read back, only the mode
//   BIOS data at 60h: 40h:49h-66h, 40h:84h-8Ah, the equipment word, the save pointer
//   DAC       at A0h: PEL mask, then 256 red, green, blue triples
namespace {

// Saves the video state into a buffer at ES:BX and restores it from there, in up to three parts
// chosen by the low bits of CX. state() answers the size query or calls save_state() or
// restore_state(), which share the header's offsets as the record of what the buffer holds. On a
// VGA the hardware part is a dump of the registers; on other adapters it is the mode number, from
// which restore_hardware() sets the mode again.
constexpr std::uint8_t kHardware = 0x01;
constexpr std::uint8_t kBiosData = 0x02;
constexpr std::uint8_t kDac = 0x04;
constexpr std::uint16_t kHardwareAt = 0x20;
constexpr std::uint16_t kBiosDataAt = 0x60;
constexpr std::uint16_t kDacAt = 0xA0;
constexpr std::uint16_t kDacBytes = 1 + 256 * 3;
constexpr std::uint8_t kProtect = 0x80;

struct BiosRange {
  std::uint16_t first;
  std::uint16_t count;
};
// Saving and restoring both walk this table in order and pack the ranges without gaps, so a change
// here changes the buffer layout. The ranges take 30 + 7 + 2 + 4 = 43 bytes and must stay within
// the 64 between 60h and A0h.
constexpr BiosRange kBiosRanges[] = {
    {BiosDataArea::kVideoMode, BiosDataArea::kColourSelect - BiosDataArea::kVideoMode + 1},
    {BiosDataArea::kRowsMinusOne,
     BiosDataArea::kDisplayCombination - BiosDataArea::kRowsMinusOne + 1},
    {BiosDataArea::kEquipment, 2},
    {BiosDataArea::kSavePointer, 4},
};

// Offsets inside the hardware part.
constexpr std::uint16_t kSeqAt = 0x00;
constexpr std::uint16_t kMiscAt = 0x05;
constexpr std::uint16_t kCrtcAt = 0x06;
constexpr std::uint16_t kAttrAt = 0x1F;
constexpr std::uint16_t kGcAt = 0x34;
// Each offset is the previous one plus its register count. The three index bytes end at 40h, which
// fills the space from 20h to 60h exactly; one more byte would run into the BIOS data part.
constexpr std::uint16_t kIndexesAt = 0x3D;

// Parts have fixed places, so the last one requested sets the size, even if earlier ones are left
// out. The DAC part ends at 160 + 769 = 929 bytes, which rounds up to 15 blocks of 64; BIOS data
// alone ends at 160 and takes 3.
std::uint16_t blocks_for(std::uint8_t what) {
  std::uint16_t end = kHardwareAt;
  if (what & kHardware) end = kBiosDataAt;
  if (what & kBiosData) end = kDacAt;
  if (what & kDac) end = kDacAt + kDacBytes;
  return static_cast<std::uint16_t>((end + 63) / 64);
}

}  // namespace

void VideoBios::state(Regs& regs) {
  // Without a configured block count the service does not exist: AL stays as it was, which tells
  // the caller so.
  if (!config_.state_blocks) return;
  const auto what = static_cast<std::uint8_t>(regs.cx & 0x07);
  const std::uint32_t buffer = FarPtr{regs.bx, regs.es}.linear();
  switch (regs.al()) {
    case 0x00:
      // A request for all three parts reports the configured count; a smaller one is worked out
      // from the layout.
      regs.bx = what == 0x07 ? *config_.state_blocks : blocks_for(what);
      break;
    case 0x01:
      save_state(what, buffer);
      break;
    case 0x02:
      restore_state(what, buffer);
      break;
    default:
      return;
  }
  regs.set_al(0x1C);
}

void VideoBios::save_state(std::uint8_t what, std::uint32_t buffer) {
  AddressSpace& mem = core_.memory();
  // Clears the three header words first, because restore_state() takes a nonzero word as the
  // offset of a saved part and old buffer contents would pass for one.
  for (std::uint16_t i = 0; i < 6; ++i)
    mem.write8(buffer + i, 0);
  if (what & kHardware) {
    mem.write16(buffer + 0, kHardwareAt);
    save_hardware(buffer + kHardwareAt);
  }
  if (what & kBiosData) {
    mem.write16(buffer + 2, kBiosDataAt);
    std::uint32_t at = buffer + kBiosDataAt;
    for (const BiosRange& r : kBiosRanges) {
      for (std::uint16_t i = 0; i < r.count; ++i) {
        mem.write8(at++, bios_.byte(static_cast<std::uint16_t>(r.first + i)));
      }
    }
  }
  if ((what & kDac) && has_dac()) {
    mem.write16(buffer + 4, kDacAt);
    std::uint32_t at = buffer + kDacAt;
    mem.write8(at++, ports_.in(VideoPorts::kPelMask));
    // The counter is wider than a byte: an 8-bit one would wrap from 255 to 0 and the loop would
    // not end.
    for (unsigned i = 0; i < 256; ++i) {
      const DacColour c = ports_.dac_read(static_cast<std::uint8_t>(i));
      mem.write8(at++, c.red);
      mem.write8(at++, c.green);
      mem.write8(at++, c.blue);
    }
  }
}

void VideoBios::restore_state(std::uint8_t what, std::uint32_t buffer) {
  AddressSpace& mem = core_.memory();
  // Parts are found through the header, and one is restored only if it is both requested and
  // present.
  const std::uint16_t hardware = mem.read16(buffer + 0);
  const std::uint16_t bios_data = mem.read16(buffer + 2);
  const std::uint16_t dac = mem.read16(buffer + 4);
  // BIOS data goes back before the hardware, because the path for adapters other than the VGA
  // takes a snapshot of it and sets the cursor and page from it.
  if ((what & kBiosData) && bios_data != 0) {
    std::uint32_t at = buffer + bios_data;
    for (const BiosRange& r : kBiosRanges) {
      for (std::uint16_t i = 0; i < r.count; ++i) {
        bios_.set_byte(static_cast<std::uint16_t>(r.first + i), mem.read8(at++));
      }
    }
  }
  if ((what & kHardware) && hardware != 0) restore_hardware(buffer + hardware);
  if ((what & kDac) && dac != 0 && has_dac()) {
    std::uint32_t at = buffer + dac;
    ports_.pel_mask(mem.read8(at++));
    for (unsigned i = 0; i < 256; ++i) {
      DacColour c;
      c.red = mem.read8(at++);
      c.green = mem.read8(at++);
      c.blue = mem.read8(at++);
      ports_.dac_write(static_cast<std::uint8_t>(i), c);
    }
  }
}

std::uint16_t VideoBios::save_hardware(std::uint32_t at) {
  AddressSpace& mem = core_.memory();
  if (traits_.family != AdapterFamily::kVga) {
    // Registers that cannot be read back: the mode is enough to program them again.
    mem.write8(at, bios_.byte(BiosDataArea::kVideoMode));
    return 1;
  }
  const std::uint16_t crtc_base = ports_.crtc_base();
  // The index registers are read before anything else, since each register read below moves them.
  // They are put back at the end, so a program that had selected a register finds it still
  // selected.
  const std::uint8_t crtc_index = ports_.in(crtc_base);
  const std::uint8_t seq_index = ports_.in(VideoPorts::kSequencer);
  const std::uint8_t gc_index = ports_.in(VideoPorts::kGraphics);
  for (std::uint8_t i = 0; i < 5; ++i)
    mem.write8(at + kSeqAt + i, ports_.sequencer(i));
  mem.write8(at + kMiscAt, ports_.misc_output());
  for (std::uint8_t i = 0; i < 0x19; ++i)
    mem.write8(at + kCrtcAt + i, ports_.crtc(i));
  for (std::uint8_t i = 0; i < 0x15; ++i)
    mem.write8(at + kAttrAt + i, ports_.attribute(i));
  ports_.attribute_display_on();
  for (std::uint8_t i = 0; i < 9; ++i)
    mem.write8(at + kGcAt + i, ports_.graphics(i));
  mem.write8(at + kIndexesAt + 0, crtc_index);
  mem.write8(at + kIndexesAt + 1, seq_index);
  mem.write8(at + kIndexesAt + 2, gc_index);
  ports_.out(crtc_base, crtc_index);
  ports_.out(VideoPorts::kSequencer, seq_index);
  ports_.out(VideoPorts::kGraphics, gc_index);
  return kIndexesAt + 3;
}

void VideoBios::restore_hardware(std::uint32_t at) {
  AddressSpace& mem = core_.memory();
  if (traits_.family != AdapterFamily::kVga) {
    // Program the saved mode again without clearing memory, then put the BIOS data back as it
    // was and let it place the page, cursor shape and position in the CRTC.
    std::uint8_t snapshot[0x100];
    for (const BiosRange& r : kBiosRanges) {
      for (std::uint16_t i = 0; i < r.count; ++i)
        snapshot[r.first + i] = bios_.byte(r.first + i);
    }
    // Taken before set_mode(), which replaces the character height with the mode's own.
    const std::uint16_t height = bios_.word(BiosDataArea::kCharHeight);
    set_mode(mem.read8(at), true);
    // A different height means that the saved screen used another font than the mode's default, so
    // that font size is loaded again.
    if (is_ega_class(traits_.family) && height != bios_.word(BiosDataArea::kCharHeight)) {
      load_text_font(height);
    }
    // Setting the mode and loading a font change these bytes, so the snapshot is written over
    // them.
    for (const BiosRange& r : kBiosRanges) {
      for (std::uint16_t i = 0; i < r.count; ++i) {
        bios_.set_byte(static_cast<std::uint16_t>(r.first + i), snapshot[r.first + i]);
      }
    }
    set_cursor_type(bios_.word(BiosDataArea::kCursorType));
    select_page(bios_.byte(BiosDataArea::kActivePage));
    return;
  }
  // Holds the sequencer in reset while the clock selection changes; the saved register 0, written
  // after the miscellaneous output, ends it.
  ports_.sequencer(0x00, 0x01);
  for (std::uint8_t i = 1; i < 5; ++i)
    ports_.sequencer(i, mem.read8(at + kSeqAt + i));
  const std::uint8_t misc = mem.read8(at + kMiscAt);
  ports_.misc_output(misc);
  ports_.sequencer(0x00, mem.read8(at + kSeqAt));
  // The CRTC answers only at the address that bit 0 selects, so the recorded base must match
  // before the CRTC writes below: 67h has the bit set and gives 3D4h.
  bios_.set_word(BiosDataArea::kCrtcBase, (misc & 1) != 0 ? 0x3D4 : 0x3B4);
  const std::uint8_t retrace_end = mem.read8(at + kCrtcAt + Crtc::kVerticalRetraceEnd);
  // Unlocks registers 0-7, whose writes would otherwise be dropped. The loop writes register 11h
  // after them, so a saved 8Eh goes in as 0Eh first and gets its protection back in the loop.
  ports_.crtc(Crtc::kVerticalRetraceEnd, static_cast<std::uint8_t>(retrace_end & ~kProtect));
  for (std::uint8_t i = 0; i < 0x19; ++i)
    ports_.crtc(i, mem.read8(at + kCrtcAt + i));
  for (std::uint8_t i = 0; i < 9; ++i)
    ports_.graphics(i, mem.read8(at + kGcAt + i));
  for (std::uint8_t i = 0; i < 0x15; ++i)
    ports_.attribute(i, mem.read8(at + kAttrAt + i));
  ports_.attribute_display_on();
  // The indexes come last, as each register write above moves them.
  ports_.out(ports_.crtc_base(), mem.read8(at + kIndexesAt + 0));
  ports_.out(VideoPorts::kSequencer, mem.read8(at + kIndexesAt + 1));
  ports_.out(VideoPorts::kGraphics, mem.read8(at + kIndexesAt + 2));
}

}  // namespace pcscreen::pc
