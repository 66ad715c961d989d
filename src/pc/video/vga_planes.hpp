// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/door.hpp"
#include "simd/simd_path.hpp"

namespace pcscreen::pc {

// The four 64 KiB display planes, the four latches and the graphics controller's data paths
// between them and the processor.
//
// One address of all four planes is one 32-bit word: byte i of the word is plane i. Every
// per-plane step of the graphics controller (set/reset, the logical function, the bit mask,
// the map mask) then becomes one 32-bit operation on a word whose bytes are all-ones or
// all-zeros per plane.
class VgaPlanes {
 public:
  static constexpr std::size_t kPlaneBytes = 0x10000;
  static constexpr std::size_t kRegisters = 9;  // graphics controller registers 0-8

  // Graphics controller register numbers.
  static constexpr std::uint8_t kSetReset = 0;
  static constexpr std::uint8_t kEnableSetReset = 1;
  static constexpr std::uint8_t kColourCompare = 2;
  static constexpr std::uint8_t kDataRotate = 3;
  static constexpr std::uint8_t kReadMapSelect = 4;
  static constexpr std::uint8_t kMode = 5;
  static constexpr std::uint8_t kMiscellaneous = 6;
  static constexpr std::uint8_t kColourDontCare = 7;
  static constexpr std::uint8_t kBitMask = 8;

  VgaPlanes();

  // Registers hold the byte as written; only the bits the hardware decodes take effect.
  std::uint8_t reg(std::size_t index) const { return regs_[index]; }
  void set_reg(std::size_t index, std::uint8_t value);

  // A processor read: loads all four latches from the address, then answers by the read mode
  // (0: the plane that read map select names; 1: colour compare over the "care" planes).
  std::uint8_t cpu_read(std::uint16_t offset);
  // A processor write through the write mode, logical function and bit mask, into the planes
  // that map_mask (sequencer register 2) enables. Never loads the latches.
  void cpu_write(std::uint16_t offset, std::uint8_t value, std::uint8_t map_mask);
  // For each i: bit mask register set to masks[i], then, when `decoded` (the window answers),
  // a processor write of `value` at base + offsets[i] (16 bits). One call for a whole run of
  // glyph lines.
  void write_under_bit_masks(const std::uint8_t* masks, std::uint32_t base,
                             const std::uint16_t* offsets, std::size_t count, std::uint8_t value,
                             std::uint8_t map_mask, bool decoded);
  // The same laid out in columns: for each column and each j, bit mask values[j], then (when
  // `decoded`) a write of `value` at base + offset + j * stride (16 bits).
  void write_columns_under_bit_masks(std::span<const platform::Door::RegisterColumn> columns,
                                     std::uint32_t base, std::uint16_t stride, std::uint8_t value,
                                     std::uint8_t map_mask, bool decoded);

  // The vector path of the stores of a column run laid out as a row of cells (AVX2 or the
  // portable one), which the graphics repaint's benchmark prints.
  static simd::Path block_store_path();

  // Direct access for renderers, the mouse driver and tests: no register, latch or mode is
  // consulted or changed.
  std::uint32_t planes_at(std::uint16_t offset) const { return words_[offset]; }
  // All 64 Ki plane words, for renderers that read whole lines.
  const std::uint32_t* plane_words() const { return words_.data(); }
  void set_planes_at(std::uint16_t offset, std::uint32_t packed) { words_[offset] = packed; }
  std::uint8_t plane_byte(unsigned plane, std::uint16_t offset) const {
    return static_cast<std::uint8_t>(words_[offset] >> (8 * (plane & 3)));
  }
  std::uint32_t latches() const { return latches_; }
  std::uint8_t latch(unsigned plane) const {
    return static_cast<std::uint8_t>(latches_ >> (8 * (plane & 3)));
  }

  // The memory map field of the miscellaneous register: 0 A0000h-BFFFFh, 1 A0000h-AFFFFh,
  // 2 B0000h-B7FFFh, 3 B8000h-BFFFFh.
  unsigned memory_map() const { return (regs_[kMiscellaneous] >> 2) & 3u; }

  // A byte with bit i set becomes a word with plane i all ones.
  static std::uint32_t expand_planes(std::uint8_t bits) { return kExpanded[bits & 0x0F]; }
  // The same byte in all four planes.
  static constexpr std::uint32_t replicate(std::uint8_t byte) { return byte * 0x01010101u; }

 private:
  static constexpr std::array<std::uint32_t, 16> kExpanded = [] {
    std::array<std::uint32_t, 16> table{};
    for (unsigned bits = 0; bits < 16; ++bits) {
      for (unsigned plane = 0; plane < 4; ++plane) {
        if ((bits & (1u << plane)) != 0) table[bits] |= 0xFFu << (8 * plane);
      }
    }
    return table;
  }();

  std::uint8_t rotated(std::uint8_t value) const;
  std::uint32_t combine_with_latches(std::uint32_t source) const;
  // What a store of `value` combines with the latches in write modes 0, 2 and 3 (in mode 1 the
  // latches themselves are stored).
  std::uint32_t combined_source(std::uint8_t value) const;
  std::uint32_t under_bit_mask(std::uint32_t value, std::uint32_t mask) const {
    return (value & mask) | (latches_ & ~mask);
  }

  std::vector<std::uint32_t> words_;
  std::array<std::uint8_t, kRegisters> regs_{};
  std::uint32_t latches_ = 0;
  // Registers already widened to plane words, refreshed when they are written.
  std::uint32_t set_reset_ = 0;
  std::uint32_t enable_set_reset_ = 0;
  std::uint32_t colour_compare_ = 0;
  std::uint32_t colour_care_ = 0;
  std::uint32_t bit_mask_ = 0;
};

}  // namespace pcscreen::pc
