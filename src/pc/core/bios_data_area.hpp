// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pc/core/address_space.hpp"

namespace pcscreen::pc {

// The BIOS data area at 0040:0000, where the firmware keeps all of its state. Firmware reaches
// it through this view of the address space (no door time, no trace).
class BiosDataArea {
 public:
  static constexpr std::uint32_t kBase = 0x400;

  // Offsets inside segment 0040h.
  static constexpr std::uint16_t kEquipment = 0x10;           // word; bits 4-5 initial video
  static constexpr std::uint16_t kMemorySize = 0x13;          // word, KiB
  static constexpr std::uint16_t kShiftFlags = 0x17;          // byte
  static constexpr std::uint16_t kShiftFlags2 = 0x18;         // byte
  static constexpr std::uint16_t kAltKeypad = 0x19;           // byte, Alt+keypad number so far
  static constexpr std::uint16_t kKeyHead = 0x1A;             // word, offset in segment 40h
  static constexpr std::uint16_t kKeyTail = 0x1C;             // word
  static constexpr std::uint16_t kKeyBuffer = 0x1E;           // 16 words
  static constexpr std::uint16_t kVideoMode = 0x49;           // byte
  static constexpr std::uint16_t kColumns = 0x4A;             // word
  static constexpr std::uint16_t kPageSize = 0x4C;            // word, bytes
  static constexpr std::uint16_t kPageStart = 0x4E;           // word, byte offset in video memory
  static constexpr std::uint16_t kCursorPositions = 0x50;     // 8 words: column, row
  static constexpr std::uint16_t kCursorType = 0x60;          // word: end line, start line
  static constexpr std::uint16_t kActivePage = 0x62;          // byte
  static constexpr std::uint16_t kCrtcBase = 0x63;            // word, 3B4h or 3D4h
  static constexpr std::uint16_t kModeControl = 0x65;         // byte, copy of port 3x8h
  static constexpr std::uint16_t kColourSelect = 0x66;        // byte, copy of port 3D9h
  static constexpr std::uint16_t kTicks = 0x6C;               // dword
  static constexpr std::uint16_t kMidnight = 0x70;            // byte, set when the day rolls over
  static constexpr std::uint16_t kBreakFlag = 0x71;           // byte, bit 7: Ctrl+Break seen
  static constexpr std::uint16_t kKeyBufferStart = 0x80;      // word
  static constexpr std::uint16_t kKeyBufferEnd = 0x82;        // word
  static constexpr std::uint16_t kRowsMinusOne = 0x84;        // byte
  static constexpr std::uint16_t kCharHeight = 0x85;          // word
  static constexpr std::uint16_t kVideoControl = 0x87;        // byte: bit 0 no cursor emulation,
                                                              // bit 7 the last mode set kept memory
  static constexpr std::uint16_t kVideoSwitches = 0x88;       // byte: low nibble EGA switches
  static constexpr std::uint16_t kVideoFlags = 0x89;          // byte, see kFlag* below
  static constexpr std::uint16_t kDisplayCombination = 0x8A;  // byte
  static constexpr std::uint16_t kKeyboardFlags3 = 0x96;      // byte, bit 1: last code was E0h
  static constexpr std::uint16_t kSavePointer = 0xA8;         // dword

  // Bits of kVideoFlags (40h:89h).
  static constexpr std::uint8_t kFlagVgaActive = 0x01;
  static constexpr std::uint8_t kFlagGreySumming = 0x02;
  static constexpr std::uint8_t kFlagMonoDisplay = 0x04;
  static constexpr std::uint8_t kFlagNoPaletteLoad = 0x08;
  static constexpr std::uint8_t kFlagLines400 = 0x10;  // with bit 7 clear; neither: 350 lines
  static constexpr std::uint8_t kFlagLines200 = 0x80;

  explicit BiosDataArea(AddressSpace& memory) : memory_(memory) {}

  std::uint8_t byte(std::uint16_t offset) const { return memory_.read8(kBase + offset); }
  std::uint16_t word(std::uint16_t offset) const { return memory_.read16(kBase + offset); }
  std::uint32_t dword(std::uint16_t offset) const { return memory_.read32(kBase + offset); }
  void set_byte(std::uint16_t offset, std::uint8_t value) { memory_.write8(kBase + offset, value); }
  void set_word(std::uint16_t offset, std::uint16_t value) {
    memory_.write16(kBase + offset, value);
  }
  void set_dword(std::uint16_t offset, std::uint32_t value) {
    memory_.write32(kBase + offset, value);
  }

 private:
  AddressSpace& memory_;
};

}  // namespace pcscreen::pc
