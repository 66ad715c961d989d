// SPDX-License-Identifier: MIT
#include <stdexcept>
#include <string>

#include "pc/video/bios/video_bios.hpp"
#include "pc/video/bios/video_rom.hpp"
#include "pc/video/crtc.hpp"

namespace pcscreen::pc {

using platform::Regs;

namespace {

// Sets video modes: set_mode looks up a mode's parameters, programs the adapter, records the mode
// in the BIOS data area, clears memory, loads the palette and places the cursor. The 6845 cards
// and the EGA class take separate programming paths, with the MCGA a special case inside the
// second. power_on fills in the BIOS data first, because the choice of text lines depends on its
// flags, then checks the configuration and sets the mode. Extra rows and 132 columns are applied
// on top of a finished mode set, in that order.
constexpr std::uint16_t kMonoCrtc = 0x3B4;
constexpr std::uint16_t kColourCrtc = 0x3D4;
constexpr std::uint16_t kBlank = 0x0720;  // a space, light grey on black
constexpr std::uint8_t kKeepMemory = 0x80;
constexpr std::uint8_t kSequencerReset = 0x00;
constexpr std::uint8_t kProtect = 0x80;

// Rounds a text page up to a multiple of 256 bytes: 25 rows of 80 take 4000 bytes and give 4096,
// and 25 rows of 132 take 6600 and give 6656.
std::uint16_t page_size_for(int rows, int columns) {
  const int bytes = rows * columns * 2;
  return static_cast<std::uint16_t>((bytes + 0xFF) & ~0xFF);
}

}  // namespace

// Bit 7 of AL asks for memory to be kept. Adapters below the EGA class have the bit stripped but
// not honoured, so their memory is cleared either way.
void VideoBios::set_mode(Regs& regs) {
  const bool keep = is_ega_class(traits_.family) && (regs.al() & kKeepMemory) != 0;
  set_mode(static_cast<std::uint8_t>(regs.al() & ~kKeepMemory), keep);
}

// Only a VGA has a choice: 350 lines when neither line flag is set, otherwise 400. The flags come
// from power_on or from function 12h, BL 30h.
TextLines VideoBios::text_lines() const {
  if (traits_.family != AdapterFamily::kVga) return TextLines::k400;
  const std::uint8_t flags = bios_.byte(BiosDataArea::kVideoFlags);
  const bool lines350 = (flags & (BiosDataArea::kFlagLines400 | BiosDataArea::kFlagLines200)) == 0;
  return lines350 ? TextLines::k350 : TextLines::k400;
}

// Returns false for a mode the adapter lacks, before any register or BIOS data has changed. After
// that the order matters: the adapter must be in the new mode before its memory is cleared, and
// the 6845 cards get their picture back only once everything else is done.
bool VideoBios::set_mode(std::uint8_t mode, bool keep_memory) {
  const AdapterFamily f = traits_.family;
  // The monochrome cards' BIOS sets its one text mode for any text mode asked for.
  if ((f == AdapterFamily::kMda || f == AdapterFamily::kHercules) && mode <= 3) mode = 7;
  const auto params = video_mode_params(config_.adapter, mode, text_lines());
  if (!params) return false;
  const VideoModeParams& p = *params;
  if (is_ega_class(f)) {
    program_ega_vga(p);
  } else {
    program_6845(p);
  }
  store_mode_data(p, keep_memory);
  if (!keep_memory) clear_memory(p);
  // With the no-palette-load flag set, the DAC keeps the colours a program has put there.
  if (has_dac() &&
      (bios_.byte(BiosDataArea::kVideoFlags) & BiosDataArea::kFlagNoPaletteLoad) == 0) {
    load_default_dac(p);
  }
  // Display starts at offset 0, matching the page start and active page that store_mode_data has
  // just recorded.
  ports_.crtc(Crtc::kStartHigh, 0);
  ports_.crtc(Crtc::kStartLow, 0);
  set_cursor_type(p.cursor_type);
  program_cursor_location();
  // program_6845 left the video enable bit clear; the full mode control value turns the picture
  // on. The EGA class has already done this in program_ega_vga.
  if (!is_ega_class(f)) {
    ports_.out(static_cast<std::uint16_t>(ports_.crtc_base() + 4), p.mode_control);  // video on
  }
  return true;
}

void VideoBios::program_6845(const VideoModeParams& p) {
  const std::uint16_t base = p.mono ? kMonoCrtc : kColourCrtc;
  bios_.set_word(BiosDataArea::kCrtcBase, base);
  // Video off while the timing changes and memory is cleared.
  ports_.out(static_cast<std::uint16_t>(base + 4),
             static_cast<std::uint8_t>(p.mode_control & 0xF7));
  // Registers 0 to 15 include the start address and the cursor location, which set_mode writes
  // again afterwards.
  for (std::uint8_t i = 0; i < 16; ++i)
    ports_.crtc(i, p.crtc[i]);
  // The colour select register is written on the colour side only.
  if (!p.mono) ports_.out(static_cast<std::uint16_t>(base + 5), p.colour_select);
}

void VideoBios::program_ega_vga(const VideoModeParams& p) {
  if (traits_.family == AdapterFamily::kMcga) {
    // The MCGA has a CGA-style CRTC and mode control register, and a DAC; no sequencer,
    // graphics or attribute controller.
    bios_.set_word(BiosDataArea::kCrtcBase, kColourCrtc);
    ports_.out(kColourCrtc + 4, static_cast<std::uint8_t>(p.mode_control & 0xF7));
    // Bit 7 of register 11h write-protects CRTC registers 0 to 7, so it is cleared before the
    // table is loaded. The loop reaches 11h after those registers and puts the table's own value
    // back.
    ports_.crtc(Crtc::kVerticalRetraceEnd, static_cast<std::uint8_t>(p.crtc[0x11] & ~kProtect));
    for (std::uint8_t i = 0; i < p.crtc.size(); ++i)
      ports_.crtc(i, p.crtc[i]);
    ports_.out(kColourCrtc + 5, p.colour_select);
    ports_.out(kColourCrtc + 4, p.mode_control);
    return;
  }
  // The sequencer is held in reset while the clocking and the miscellaneous output change, and
  // released by the 03h below.
  ports_.sequencer(kSequencerReset, 0x01);
  for (std::uint8_t i = 0; i < p.sequencer.size(); ++i) {
    // The table has no entry for the reset register, so entry 0 belongs to register 1.
    ports_.sequencer(static_cast<std::uint8_t>(i + 1), p.sequencer[i]);
  }
  ports_.misc_output(p.misc_output);
  ports_.sequencer(kSequencerReset, 0x03);
  // Bit 0 of the miscellaneous output moves the CRTC between 3B4h and 3D4h. The BIOS data must
  // name the same side.
  bios_.set_word(BiosDataArea::kCrtcBase, (p.misc_output & 1) != 0 ? kColourCrtc : kMonoCrtc);
  ports_.crtc(Crtc::kVerticalRetraceEnd, static_cast<std::uint8_t>(p.crtc[0x11] & ~kProtect));
  for (std::uint8_t i = 0; i < p.crtc.size(); ++i)
    ports_.crtc(i, p.crtc[i]);
  // The VGA has one attribute register more than the EGA, number 14h.
  const std::uint8_t attribute_count = traits_.family == AdapterFamily::kVga ? 0x15 : 0x14;
  for (std::uint8_t i = 0; i < attribute_count; ++i)
    ports_.attribute(i, p.attribute[i]);
  for (std::uint8_t i = 0; i < p.graphics.size(); ++i)
    ports_.graphics(i, p.graphics[i]);
  // Loading the attribute palette takes the display away from it; without this step the screen
  // would stay blank.
  ports_.attribute_display_on();
}

void VideoBios::store_mode_data(const VideoModeParams& p, bool keep_memory) {
  bios_.set_byte(BiosDataArea::kVideoMode, p.mode);
  bios_.set_word(BiosDataArea::kColumns, p.columns);
  bios_.set_word(BiosDataArea::kPageSize, p.page_size);
  bios_.set_word(BiosDataArea::kPageStart, 0);
  // Each of the eight pages has a position word of its own, and all start at row 0, column 0.
  for (std::uint16_t page = 0; page < 8; ++page) {
    bios_.set_word(static_cast<std::uint16_t>(BiosDataArea::kCursorPositions + 2 * page), 0);
  }
  bios_.set_byte(BiosDataArea::kActivePage, 0);
  bios_.set_byte(BiosDataArea::kModeControl, p.mode_control);
  bios_.set_byte(BiosDataArea::kColourSelect, p.colour_select);
  // The fields below are kept for the EGA class alone.
  if (!is_ega_class(traits_.family)) return;
  bios_.set_byte(BiosDataArea::kRowsMinusOne, static_cast<std::uint8_t>(p.rows - 1));
  bios_.set_word(BiosDataArea::kCharHeight, p.char_height);
  // A graphics mode draws characters from the font that interrupt 43h names: the ROM font of
  // its cell height.
  if (!p.text) core_.set_vector(0x43, VideoRom::font(p.char_height));
  const std::uint8_t control = bios_.byte(BiosDataArea::kVideoControl);
  // Bit 7 records whether memory was kept and the other bits survive: 60h becomes E0h after a mode
  // set that keeps memory.
  bios_.set_byte(BiosDataArea::kVideoControl,
                 static_cast<std::uint8_t>((control & 0x7F) | (keep_memory ? 0x80 : 0)));
  if (traits_.family == AdapterFamily::kVga) {
    // The equipment word follows the monochrome or colour side the mode uses.
    const std::uint16_t equipment = bios_.word(BiosDataArea::kEquipment);
    bios_.set_word(BiosDataArea::kEquipment,
                   static_cast<std::uint16_t>((equipment & ~0x30) | (p.mono ? 0x30 : 0x20)));
  }
}

void VideoBios::clear_memory(const VideoModeParams& p) {
  AddressSpace& mem = core_.memory();
  if (p.text) {
    const std::uint32_t base = static_cast<std::uint32_t>(p.segment) << 4;
    // Each step writes a character and its attribute as one word.
    for (std::uint32_t i = 0; i < p.memory_bytes; i += 2)
      mem.write16(base + i, kBlank);
    return;
  }
  // Planar graphics: all four planes at once through the graphics window.
  ports_.sequencer(0x02, 0x0F);
  // 64 KiB of addresses with four planes enabled clears 256 KiB.
  for (std::uint32_t i = 0; i < 0x10000; ++i)
    mem.write8(0xA0000 + i, 0);
}

void VideoBios::load_default_dac(const VideoModeParams& p) {
  const DacTable table = traits_.family == AdapterFamily::kMcga ? default_dac_table()
                         : p.mode == 7                          ? mono_dac_table()
                                                                : ega_dac_table();
  // A mask left by a program would hide bits of the pixel values; FFh lets all eight reach the
  // DAC.
  ports_.pel_mask(0xFF);
  for (unsigned i = 0; i < table.size(); ++i)
    write_dac(static_cast<std::uint8_t>(i), table[i]);
}

// Expects a VGA text mode to be set already and changes only its width, leaving the vertical
// timing and the row count alone.
void VideoBios::widen_text(std::uint16_t cols) {
  // The 132-column text of a VGA with an extra dot clock: the CRTC's horizontal timing, 8-dot
  // characters, and the BIOS data that a vendor's mode utility leaves behind.
  const std::uint8_t protect = ports_.crtc(Crtc::kVerticalRetraceEnd);
  // Registers 00h to 05h lie behind the protect bit; the value saved above goes back once they are
  // written.
  ports_.crtc(Crtc::kVerticalRetraceEnd, static_cast<std::uint8_t>(protect & ~kProtect));
  const auto displayed = static_cast<std::uint8_t>(cols - 1);
  // The VGA's horizontal total is stored less five: 132 columns give 155, a line of 160 character
  // clocks.
  ports_.crtc(0x00, static_cast<std::uint8_t>(cols + 23));
  ports_.crtc(0x01, displayed);
  ports_.crtc(0x02, static_cast<std::uint8_t>(displayed + 1));
  ports_.crtc(0x03, 0x9E);
  ports_.crtc(0x04, static_cast<std::uint8_t>(cols + 4));
  ports_.crtc(0x05, 0x8D);
  // Half the column count: 132 gives 66, which steps 264 bytes per row, two for each cell.
  ports_.crtc(Crtc::kOffset, static_cast<std::uint8_t>(cols / 2));
  ports_.crtc(Crtc::kVerticalRetraceEnd, protect);
  ports_.sequencer(kSequencerReset, 0x01);
  // Bit 0 selects 8-dot characters; the other clocking bits stay as they are.
  ports_.sequencer(0x01, static_cast<std::uint8_t>(ports_.sequencer(0x01) | 0x01));
  // Sets both clock select bits and leaves the rest, including the bit that chooses the CRTC's
  // address.
  ports_.misc_output(static_cast<std::uint8_t>(ports_.misc_output() | 0x0C));
  ports_.sequencer(kSequencerReset, 0x03);
  bios_.set_word(BiosDataArea::kColumns, cols);
  // rows() is read here, so a change of font height has to come before the widening.
  bios_.set_word(BiosDataArea::kPageSize, page_size_for(rows(), cols));
  // The cursor's address depends on the row width, which has just changed.
  program_cursor_location();
}

void VideoBios::power_on() {
  const AdapterFamily f = traits_.family;
  const bool ega = is_ega_class(f);
  // Throws, so the code after a failed check does not run. Every check comes before set_mode, and
  // a rejected configuration never reaches the mode programming.
  auto reject = [](const std::string& why) { throw std::invalid_argument(why); };

  // Bits 4 and 5 name the initial display. They stay 0 for the EGA class here, and on a VGA the
  // mode set fills them in.
  std::uint16_t equipment = bios_.word(BiosDataArea::kEquipment) & ~0x30;
  if (f == AdapterFamily::kCga) equipment |= 0x20;
  if (f == AdapterFamily::kMda || f == AdapterFamily::kHercules) equipment |= 0x30;
  bios_.set_word(BiosDataArea::kEquipment, equipment);
  if (ega) {
    bios_.set_byte(BiosDataArea::kVideoControl, 0x60);  // 256 KiB, cursor emulation on
    bios_.set_byte(BiosDataArea::kVideoSwitches,
                   static_cast<std::uint8_t>(
                       0xF0 | (config_.ega_switches.value_or(traits_.ega_switches) & 0x0F)));
  }
  if (f == AdapterFamily::kVga || f == AdapterFamily::kMcga) {
    std::uint8_t flags = BiosDataArea::kFlagLines400;
    if (f == AdapterFamily::kVga) flags |= BiosDataArea::kFlagVgaActive;
    if (traits_.mono_display) flags |= BiosDataArea::kFlagMonoDisplay;
    if (traits_.analogue_mono) flags |= BiosDataArea::kFlagGreySumming;
    // 43 rows come from the 8 x 8 font in the 350-line text mode.
    if (config_.text_rows == 43 && f == AdapterFamily::kVga) flags &= ~BiosDataArea::kFlagLines400;
    bios_.set_byte(BiosDataArea::kVideoFlags, flags);
  }

  std::uint8_t mode = config_.video_mode;
  // Modes 2 and 3 become their 40-column counterparts 0 and 1; a mode that is already 0 or 1
  // stays.
  if (config_.text_columns == 40) {
    if (mode != 2 && mode != 3 && mode > 1) reject("40 columns need a colour text mode");
    if (mode >= 2) mode = static_cast<std::uint8_t>(mode - 2);
  } else if (config_.text_columns == 132) {
    if (f != AdapterFamily::kVga || (mode != 2 && mode != 3)) {
      reject("132 columns need a VGA in colour text mode");
    }
  } else if (config_.text_columns != 80) {
    reject("text columns must be 40, 80 or 132");
  }
  // Stricter than set_mode, which quietly turns modes 0 to 3 into 7 on these cards.
  if ((f == AdapterFamily::kMda || f == AdapterFamily::kHercules) && mode != 7) {
    reject("a monochrome card shows only mode 7");
  }
  // The same lookup that set_mode makes, with the line flags already stored, so its result need
  // not be checked below.
  const auto params = video_mode_params(config_.adapter, mode, text_lines());
  if (!params) reject("the adapter has no video mode " + std::to_string(mode));
  const int rows = config_.text_rows;
  // 0 keeps the font the mode itself brings.
  int font = 0;
  switch (rows) {
    case 25:
      break;
    case 28:
      if (f != AdapterFamily::kVga) reject("28 rows need a VGA");
      // load_text_font divides the lines by the height: 400 / 14 gives 28 rows, with 8 lines left
      // over.
      font = 14;
      break;
    case 43:
      if (!(f == AdapterFamily::kVga ||
            (f == AdapterFamily::kEga && config_.adapter != Adapter::kEgaCgaMonitor))) {
        reject("43 rows need an EGA or VGA with 350 lines");
      }
      // 350 / 8 gives 43 rows, with 6 lines left over.
      font = 8;
      break;
    case 50:
      if (f != AdapterFamily::kVga) reject("50 rows need a VGA");
      // 400 / 8 gives exactly 50 rows.
      font = 8;
      break;
    default:
      reject("text rows must be 25, 28, 43 or 50");
  }
  if (font != 0 && !params->text) reject("extra text rows need a text mode");

  // The mode set resets rows, columns and page size, so it must come first; the font then sets the
  // rows from which widen_text computes the page size.
  set_mode(mode, false);
  if (font != 0) load_text_font(font);
  if (config_.text_columns == 132) widen_text(132);
}

}  // namespace pcscreen::pc
