// SPDX-License-Identifier: MIT
#include "pc/video/vga_planes.hpp"

namespace pcscreen::pc {

namespace {

constexpr unsigned kFunctionReplace = 0;
constexpr unsigned kFunctionAnd = 1;
constexpr unsigned kFunctionOr = 2;

// Any bit set in any plane byte shows in the low byte.
std::uint8_t fold_planes(std::uint32_t word) {
  word |= word >> 16;
  word |= word >> 8;
  return static_cast<std::uint8_t>(word);
}

}  // namespace

VgaPlanes::VgaPlanes() : words_(kPlaneBytes, 0) {
  // Planar graphics at A000h, write mode 0, every plane compared, every bit written.
  set_reg(kMiscellaneous, 0x05);
  set_reg(kColourDontCare, 0x0F);
  set_reg(kBitMask, 0xFF);
}

void VgaPlanes::set_reg(std::size_t index, std::uint8_t value) {
  if (index >= kRegisters) return;
  regs_[index] = value;
  switch (index) {
    case kSetReset:
      set_reset_ = expand_planes(value);
      break;
    case kEnableSetReset:
      enable_set_reset_ = expand_planes(value);
      break;
    case kColourCompare:
      colour_compare_ = expand_planes(value);
      break;
    case kColourDontCare:
      colour_care_ = expand_planes(value);
      break;
    case kBitMask:
      bit_mask_ = replicate(value);
      break;
    default:
      break;
  }
}

std::uint8_t VgaPlanes::rotated(std::uint8_t value) const {
  const unsigned count = regs_[kDataRotate] & 7u;
  if (count == 0) return value;
  return static_cast<std::uint8_t>((value >> count) | (value << (8 - count)));
}

std::uint32_t VgaPlanes::combine_with_latches(std::uint32_t source) const {
  switch ((regs_[kDataRotate] >> 3) & 3u) {
    case kFunctionReplace:
      return source;
    case kFunctionAnd:
      return source & latches_;
    case kFunctionOr:
      return source | latches_;
    default:
      return source ^ latches_;
  }
}

std::uint8_t VgaPlanes::cpu_read(std::uint16_t offset) {
  latches_ = words_[offset];
  if ((regs_[kMode] & 0x08) != 0) {
    // Read mode 1: a bit is 1 where every cared-for plane matches the compare colour.
    return static_cast<std::uint8_t>(~fold_planes((latches_ ^ colour_compare_) & colour_care_));
  }
  return latch(regs_[kReadMapSelect] & 3u);
}

void VgaPlanes::cpu_write(std::uint16_t offset, std::uint8_t value, std::uint8_t map_mask) {
  const std::uint32_t enabled = expand_planes(map_mask);
  if (enabled == 0) return;
  std::uint32_t result = 0;
  switch (regs_[kMode] & 3u) {
    case 0: {
      // Processor data, rotated, except in the planes whose set/reset is enabled.
      const std::uint32_t data = replicate(rotated(value));
      const std::uint32_t source = (data & ~enable_set_reset_) | (set_reset_ & enable_set_reset_);
      result = under_bit_mask(combine_with_latches(source), bit_mask_);
      break;
    }
    case 1:
      // The latches as they stand: the fast copy of a read.
      result = latches_;
      break;
    case 2:
      // Bit i of the data fills plane i; set/reset and rotation play no part.
      result = under_bit_mask(combine_with_latches(expand_planes(value)), bit_mask_);
      break;
    default: {
      // Set/reset is the colour; the rotated data, ANDed with the bit mask, is the mask.
      const std::uint32_t mask =
          replicate(static_cast<std::uint8_t>(rotated(value) & regs_[kBitMask]));
      result = under_bit_mask(combine_with_latches(set_reset_), mask);
      break;
    }
  }
  std::uint32_t& word = words_[offset];
  word = (word & ~enabled) | (result & enabled);
}

std::uint32_t VgaPlanes::combined_source(std::uint8_t value) const {
  switch (regs_[kMode] & 3u) {
    case 0: {
      const std::uint32_t data = replicate(rotated(value));
      return combine_with_latches((data & ~enable_set_reset_) | (set_reset_ & enable_set_reset_));
    }
    case 2:
      return combine_with_latches(expand_planes(value));
    case 3:
      return combine_with_latches(set_reset_);
    default:
      return 0;
  }
}

void VgaPlanes::write_under_bit_masks(const std::uint8_t* masks, std::uint32_t base,
                                      const std::uint16_t* offsets, std::size_t count,
                                      std::uint8_t value, std::uint8_t map_mask, bool decoded) {
  if (count == 0) return;
  // The register ends with the last mask, whatever happens to the stores.
  const auto finish = [&] { set_reg(kBitMask, masks[count - 1]); };
  const std::uint32_t enabled = expand_planes(map_mask);
  if (!decoded || enabled == 0) return finish();
  // Nothing but the bit mask changes from store to store, and stores never load the latches:
  // what each write mode combines with the latches is the same for the whole run.
  const unsigned write_mode = regs_[kMode] & 3u;
  const std::uint32_t combined = combined_source(value);
  std::uint32_t* words = words_.data();
  const std::uint32_t latches = latches_;
  if (write_mode == 1) {
    for (std::size_t i = 0; i < count; ++i) {
      std::uint32_t& word = words[static_cast<std::uint16_t>(base + offsets[i])];
      word = (word & ~enabled) | (latches & enabled);
    }
    return finish();
  }
  const std::uint8_t mask_source = write_mode == 3 ? rotated(value) : 0xFF;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t mask = replicate(static_cast<std::uint8_t>(masks[i] & mask_source));
    const std::uint32_t result = (combined & mask) | (latches & ~mask);
    std::uint32_t& word = words[static_cast<std::uint16_t>(base + offsets[i])];
    word = (word & ~enabled) | (result & enabled);
  }
  finish();
}

namespace {

// Calls store(word, values[j]) for each line of a column, at base + offset + j * stride modulo
// 64 Ki words: by a plain stride when the column does not wrap, else wrapping each line.
template <typename Store>
void for_each_line(std::uint32_t* words, const platform::Door::RegisterColumn& column,
                   std::uint32_t base, std::uint16_t stride, Store&& store) {
  const std::uint8_t* values = column.values.data();
  const std::size_t lines = column.values.size();
  const std::uint32_t first = (base + column.offset) & 0xFFFFu;
  if (first + std::uint64_t{stride} * (lines - 1) < VgaPlanes::kPlaneBytes) {
    std::uint32_t* column_words = words + first;
    for (std::size_t j = 0; j < lines; ++j)
      store(column_words[j * stride], values[j]);
    return;
  }
  std::uint32_t at = first;
  for (std::size_t j = 0; j < lines; ++j, at = (at + stride) & 0xFFFFu)
    store(words[at], values[j]);
}

}  // namespace

void VgaPlanes::write_columns_under_bit_masks(
    std::span<const platform::Door::RegisterColumn> columns, std::uint32_t base,
    std::uint16_t stride, std::uint8_t value, std::uint8_t map_mask, bool decoded) {
  const platform::Door::RegisterColumn* last = nullptr;
  for (const auto& column : columns) {
    if (!column.values.empty()) last = &column;
  }
  if (last == nullptr) return;
  // The register ends with the last mask, whatever happens to the stores.
  const auto finish = [&] { set_reg(kBitMask, last->values.back()); };
  const std::uint32_t enabled = expand_planes(map_mask);
  if (!decoded || enabled == 0) return finish();
  const unsigned write_mode = regs_[kMode] & 3u;
  const std::uint32_t latches = latches_;
  std::uint32_t* words = words_.data();
  if (write_mode == 1) {
    for (const auto& column : columns) {
      for_each_line(words, column, base, stride, [&](std::uint32_t& word, std::uint8_t) {
        word = (word & ~enabled) | (latches & enabled);
      });
    }
    return finish();
  }
  // Under a mask the store is the latches with the masked bits taken from the source.
  const std::uint32_t differ = combined_source(value) ^ latches;
  const std::uint8_t mask_source = write_mode == 3 ? rotated(value) : 0xFF;
  if (enabled == 0xFFFFFFFFu) {
    for (const auto& column : columns) {
      for_each_line(words, column, base, stride, [&](std::uint32_t& word, std::uint8_t mask) {
        word = latches ^ (differ & replicate(static_cast<std::uint8_t>(mask & mask_source)));
      });
    }
    return finish();
  }
  for (const auto& column : columns) {
    for_each_line(words, column, base, stride, [&](std::uint32_t& word, std::uint8_t mask) {
      const std::uint32_t result =
          latches ^ (differ & replicate(static_cast<std::uint8_t>(mask & mask_source)));
      word = (word & ~enabled) | (result & enabled);
    });
  }
  finish();
}

}  // namespace pcscreen::pc
