// SPDX-License-Identifier: MIT
#include "pc/video/vga_planes.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

#include "simd/simd_path.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef PCSCREEN_SIMD_X86
#include <immintrin.h>
#endif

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

// The widest block of glyph lines stored along its scan lines (a larger one takes the columns).
constexpr std::size_t kBlockLines = 32;
constexpr std::size_t kBlockColumns = 128;

inline std::uint64_t load_word64(const std::uint8_t* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Eight rows of eight bytes (row t in rows[t], its byte s in bits 8s..8s+7) become eight
// columns: afterwards byte t of rows[s] is what byte s of rows[t] was. Three rounds of swapping
// blocks of 4, 2 and 1 bytes across the diagonal.
inline void transpose_bytes8x8(std::uint64_t (&rows)[8]) {
  for (int t = 0; t < 4; ++t) {
    const std::uint64_t swap = ((rows[t] >> 32) ^ rows[t + 4]) & 0x00000000FFFFFFFFull;
    rows[t] ^= swap << 32;
    rows[t + 4] ^= swap;
  }
  for (const int t : {0, 1, 4, 5}) {
    const std::uint64_t swap = ((rows[t] >> 16) ^ rows[t + 2]) & 0x0000FFFF0000FFFFull;
    rows[t] ^= swap << 16;
    rows[t + 2] ^= swap;
  }
  for (int t = 0; t < 8; t += 2) {
    const std::uint64_t swap = ((rows[t] >> 8) ^ rows[t + 1]) & 0x00FF00FF00FF00FFull;
    rows[t] ^= swap << 8;
    rows[t + 1] ^= swap;
  }
}

// The glyph lines of a block, line by line: masks[j][p] is the value of line j of the column
// stored at word p of the block's lines (column i at p = i, or count - 1 - i when the columns
// run leftwards). Eight columns of eight lines at a time are one transposition of words.
void block_masks_by_line(std::span<const platform::Door::RegisterColumn> columns, std::size_t lines,
                         bool leftwards, std::uint8_t (&masks)[kBlockLines][kBlockColumns]) {
  const std::size_t count = columns.size();
  const auto place = [&](std::size_t i) { return leftwards ? count - 1 - i : i; };
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= count; i += 8) {
      std::size_t j = 0;
      for (; j + 8 <= lines; j += 8) {
        std::uint64_t block[8];
        for (std::size_t t = 0; t < 8; ++t)
          block[t] = load_word64(columns[i + t].values.data() + j);
        transpose_bytes8x8(block);
        // Byte t of each word is column i + t; leftwards, column i + 7 comes first.
        const std::size_t at = leftwards ? count - 8 - i : i;
        for (std::size_t s = 0; s < 8; ++s) {
          const std::uint64_t word = leftwards ? __builtin_bswap64(block[s]) : block[s];
          std::memcpy(&masks[j + s][at], &word, sizeof word);
        }
      }
      for (; j < lines; ++j) {
        for (std::size_t t = 0; t < 8; ++t)
          masks[j][place(i + t)] = columns[i + t].values[j];
      }
    }
  }
  for (; i < count; ++i) {
    for (std::size_t j = 0; j < lines; ++j)
      masks[j][place(i)] = columns[i].values[j];
  }
}

#ifdef __SSE2__
// Sixteen rows of sixteen bytes become sixteen columns: afterwards byte t of rows[s] is what
// byte s of rows[t] was. Four rounds of interleaving, of bytes, words, double and quad words.
inline void transpose_bytes16x16(__m128i (&rows)[16]) {
  __m128i a[16], b[16];
  for (int t = 0; t < 8; ++t) {
    a[2 * t] = _mm_unpacklo_epi8(rows[2 * t], rows[2 * t + 1]);
    a[2 * t + 1] = _mm_unpackhi_epi8(rows[2 * t], rows[2 * t + 1]);
  }
  // a[2t + h]: rows 2t and 2t + 1, each word of them one column of the half h.
  for (int q = 0; q < 4; ++q) {
    for (int h = 0; h < 2; ++h) {
      b[4 * q + 2 * h] = _mm_unpacklo_epi16(a[4 * q + h], a[4 * q + 2 + h]);
      b[4 * q + 2 * h + 1] = _mm_unpackhi_epi16(a[4 * q + h], a[4 * q + 2 + h]);
    }
  }
  // b[4q + k]: rows 4q to 4q + 3, each double word of them one of the columns 4k to 4k + 3.
  for (int p = 0; p < 2; ++p) {
    for (int k = 0; k < 4; ++k) {
      a[8 * p + 2 * k] = _mm_unpacklo_epi32(b[8 * p + k], b[8 * p + 4 + k]);
      a[8 * p + 2 * k + 1] = _mm_unpackhi_epi32(b[8 * p + k], b[8 * p + 4 + k]);
    }
  }
  // a[8p + m]: rows 8p to 8p + 7, each quad word of them one of the columns 2m and 2m + 1.
  for (int m = 0; m < 8; ++m) {
    rows[2 * m] = _mm_unpacklo_epi64(a[m], a[8 + m]);
    rows[2 * m + 1] = _mm_unpackhi_epi64(a[m], a[8 + m]);
  }
}

// Each of 16 lines of 16 masks spread over the four planes of 16 words, line s at
// first_word + s * stride: keep where a mask bit is 0, keep ^ flip where it is 1.
using StoreLines16 = void (*)(std::uint32_t* first_word, std::size_t stride, const __m128i* lines,
                              std::uint32_t keep, std::uint32_t flip);

// Two rounds of interleaving a vector with itself give each mask byte four times over.
void store_lines16_sse2(std::uint32_t* first_word, std::size_t stride, const __m128i* lines,
                        std::uint32_t keep, std::uint32_t flip) {
  const __m128i keep4 = _mm_set1_epi32(static_cast<int>(keep));
  const __m128i flip4 = _mm_set1_epi32(static_cast<int>(flip));
  for (std::size_t s = 0; s < 16; ++s) {
    const __m128i pairs_low = _mm_unpacklo_epi8(lines[s], lines[s]);
    const __m128i pairs_high = _mm_unpackhi_epi8(lines[s], lines[s]);
    const __m128i planes[4] = {
        _mm_unpacklo_epi16(pairs_low, pairs_low), _mm_unpackhi_epi16(pairs_low, pairs_low),
        _mm_unpacklo_epi16(pairs_high, pairs_high), _mm_unpackhi_epi16(pairs_high, pairs_high)};
    auto* out = reinterpret_cast<__m128i*>(first_word + s * stride);
    for (int k = 0; k < 4; ++k)
      _mm_storeu_si128(out + k, _mm_xor_si128(keep4, _mm_and_si128(flip4, planes[k])));
  }
}

#ifdef PCSCREEN_SIMD_X86
// The line's 16 masks in both halves of a 32-byte vector; one byte shuffle gives eight of them
// four times over, eight words in one store.
__attribute__((target("avx2"))) void store_lines16_avx2(std::uint32_t* first_word,
                                                        std::size_t stride, const __m128i* lines,
                                                        std::uint32_t keep, std::uint32_t flip) {
  const __m256i keep8 = _mm256_set1_epi32(static_cast<int>(keep));
  const __m256i flip8 = _mm256_set1_epi32(static_cast<int>(flip));
  const __m256i first_eight = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4,
                                               4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
  const __m256i last_eight = _mm256_add_epi8(first_eight, _mm256_set1_epi8(8));
  for (std::size_t s = 0; s < 16; ++s) {
    const __m256i both = _mm256_broadcastsi128_si256(_mm_loadu_si128(lines + s));
    auto* out = reinterpret_cast<__m256i*>(first_word + s * stride);
    _mm256_storeu_si256(
        out,
        _mm256_xor_si256(keep8, _mm256_and_si256(flip8, _mm256_shuffle_epi8(both, first_eight))));
    _mm256_storeu_si256(
        out + 1,
        _mm256_xor_si256(keep8, _mm256_and_si256(flip8, _mm256_shuffle_epi8(both, last_eight))));
  }
}
#endif

StoreLines16 store_lines16() {
#ifdef PCSCREEN_SIMD_X86
  static const StoreLines16 chosen =
      simd::runs(simd::Path::avx2) ? store_lines16_avx2 : store_lines16_sse2;
  return chosen;
#else
  return store_lines16_sse2;
#endif
}

// A block of at least 16 columns of at least 16 lines (see store_block), 16 columns of 16
// lines at a time: one transposition gives each line's 16 masks, which are spread over the
// planes of 16 words. The last group of columns and of lines may overlap the one before: those
// words are stored twice, with the same value.
void store_block_by_16(std::uint32_t* first_word,
                       std::span<const platform::Door::RegisterColumn> columns, std::size_t lines,
                       std::uint16_t stride, bool leftwards, std::uint32_t latches,
                       std::uint32_t flip) {
  const StoreLines16 store_lines = store_lines16();
  const std::size_t count = columns.size();
  for (std::size_t place = 0;; place += 16) {
    place = std::min(place, count - 16);
    for (std::size_t line = 0;; line += 16) {
      line = std::min(line, lines - 16);
      __m128i block[16];
      for (std::size_t t = 0; t < 16; ++t) {
        const std::size_t column = leftwards ? count - 1 - (place + t) : place + t;
        block[t] =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns[column].values.data() + line));
      }
      transpose_bytes16x16(block);
      store_lines(first_word + line * stride + place, stride, block, latches, flip);
      if (line + 16 >= lines) break;
    }
    if (place + 16 >= count) break;
  }
}
#endif

// A column run that is one block of glyph lines: columns of one length side by side, each one
// word right (or left) of the one before, as a run of cells is, whose lines lie `stride` words
// apart with no two stores on the same word and nothing wrapping at the end of the planes.
// Stored with every plane enabled and under the bit mask, each word is a function of its own
// mask alone, so the stores land the same in any order: here along the scan lines, each line of
// the block consecutive words (by 16 x 16 transpositions where SSE2 is, else through the
// block's masks laid out by line, in a loop the compiler turns into vector stores). False,
// having stored nothing, for any other run.
bool store_block(std::uint32_t* words, std::span<const platform::Door::RegisterColumn> columns,
                 std::uint32_t base, std::uint16_t stride, std::uint32_t latches,
                 std::uint32_t differ, std::uint8_t mask_source) {
  const std::size_t count = columns.size();
  if (count < 2 || count > kBlockColumns || stride < count) return false;
  const std::size_t lines = columns[0].values.size();
  if (lines == 0 || lines > kBlockLines) return false;
  const auto step = static_cast<std::uint16_t>(columns[1].offset - columns[0].offset);
  if (step != 1 && step != 0xFFFF) return false;
  for (std::size_t i = 1; i < count; ++i) {
    if (columns[i].values.size() != lines ||
        columns[i].offset != static_cast<std::uint16_t>(columns[0].offset + i * step)) {
      return false;
    }
  }
  const bool leftwards = step == 0xFFFF;
  const std::uint16_t lowest = columns[leftwards ? count - 1 : 0].offset;
  const std::uint32_t first = (base + lowest) & 0xFFFFu;
  if (first + std::uint64_t{stride} * (lines - 1) + count > VgaPlanes::kPlaneBytes) return false;

#ifdef __SSE2__
  if (count >= 16 && lines >= 16) {
    // The mask source ANDed into every mask is ANDed into what the masks select instead.
    store_block_by_16(words + first, columns, lines, stride, leftwards, latches,
                      differ & VgaPlanes::replicate(mask_source));
    return true;
  }
#endif
  std::uint8_t masks[kBlockLines][kBlockColumns];
  block_masks_by_line(columns, lines, leftwards, masks);
  for (std::size_t j = 0; j < lines; ++j) {
    std::uint32_t* line = words + first + j * stride;
    const std::uint8_t* line_masks = masks[j];
    for (std::size_t p = 0; p < count; ++p) {
      // The mask in all four planes, by shifts, which every vector unit has.
      const std::uint32_t mask = line_masks[p] & mask_source;
      line[p] = latches ^ (differ & (mask | mask << 8 | mask << 16 | mask << 24));
    }
  }
  return true;
}

}  // namespace

simd::Path VgaPlanes::block_store_path() {
#ifdef PCSCREEN_SIMD_X86
  if (store_lines16() == store_lines16_avx2) return simd::Path::avx2;
#endif
  return simd::Path::portable;
}

void VgaPlanes::write_columns_under_bit_masks(
    std::span<const platform::Door::RegisterColumn> columns, std::uint32_t base,
    std::uint16_t stride, std::uint8_t value, std::uint8_t map_mask, bool decoded) {
  // The register ends with the last mask, whatever happens to the stores: that of the last
  // column with lines, looked for from the end.
  const platform::Door::RegisterColumn* last = nullptr;
  for (std::size_t k = columns.size(); k-- > 0 && last == nullptr;) {
    if (!columns[k].values.empty()) last = &columns[k];
  }
  if (last == nullptr) return;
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
    if (store_block(words, columns, base, stride, latches, differ, mask_source)) return finish();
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
