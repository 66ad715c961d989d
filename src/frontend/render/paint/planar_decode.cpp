// SPDX-License-Identifier: MIT
#include "frontend/render/paint/planar_decode.hpp"

#include <cstring>

#include "simd/simd_path.hpp"

#ifdef PCSCREEN_SIMD_X86
#include <immintrin.h>
#endif
#ifdef PCSCREEN_SIMD_WASM128
#include <wasm_simd128.h>
#endif

namespace pcscreen::frontend {
namespace {

// A plane byte spread over the eight bytes of a word, one pixel per byte from the left: byte i
// holds bit 7 - i.
constexpr std::array<std::uint64_t, 256> kSpread = [] {
  std::array<std::uint64_t, 256> table{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (unsigned pixel = 0; pixel < 8; ++pixel)
      table[bits] |= std::uint64_t{(bits >> (7 - pixel)) & 1u} << (8 * pixel);
  }
  return table;
}();

// The colour numbers of the eight pixels of one packed word, one per byte from the left.
inline std::uint64_t colour_numbers(std::uint32_t packed) {
  return kSpread[packed & 0xFF] | (kSpread[(packed >> 8) & 0xFF] << 1) |
         (kSpread[(packed >> 16) & 0xFF] << 2) | (kSpread[packed >> 24] << 3);
}

// A plane byte's dots by pairs of pixels, for each plane: byte k holds the dot of pixel 2k in
// bit `plane` and that of pixel 2k + 1 in bit 4 + `plane`, so that the four planes ORed give in
// byte k the index of pair k in PlanarColours::pairs.
constexpr std::array<std::array<std::uint32_t, 256>, 4> kPairSpread = [] {
  std::array<std::array<std::uint32_t, 256>, 4> table{};
  for (unsigned plane = 0; plane < 4; ++plane) {
    for (unsigned bits = 0; bits < 256; ++bits) {
      for (unsigned pair = 0; pair < 4; ++pair) {
        const unsigned left = (bits >> (7 - 2 * pair)) & 1u;
        const unsigned right = (bits >> (6 - 2 * pair)) & 1u;
        table[plane][bits] |= ((left | right << 4) << plane) << (8 * pair);
      }
    }
  }
  return table;
}();

inline std::uint32_t pair_indexes(std::uint32_t packed) {
  return kPairSpread[0][packed & 0xFF] | kPairSpread[1][(packed >> 8) & 0xFF] |
         kPairSpread[2][(packed >> 16) & 0xFF] | kPairSpread[3][packed >> 24];
}

// Eight pixels, each pair's six bytes as one eight-byte store: the last two bytes of each are
// the next pair's, painted over by it, and those after the eighth pixel the next word's.
inline void put_word_spilling(std::uint32_t packed, const PlanarColours& colours,
                              std::uint8_t* out) {
  const std::uint32_t pairs = pair_indexes(packed);
  for (unsigned k = 0; k < 4; ++k) {
    const std::uint64_t rgb = colours.pairs[(pairs >> (8 * k)) & 0xFF];
    std::memcpy(out + 6 * k, &rgb, 8);
  }
}

inline void put_word_portable(std::uint32_t packed, const PlanarColours& colours,
                              std::uint8_t* out) {
  const std::uint64_t numbers = colour_numbers(packed);
  // Byte 2k now gets pixel 2k + 1 in its high nibble: the index of the pair.
  const std::uint64_t pairs = numbers | (numbers >> 4);
  for (unsigned k = 0; k < 4; ++k) {
    const std::uint64_t rgb = colours.pairs[(pairs >> (16 * k)) & 0xFF];
    std::memcpy(out + 6 * k, &rgb, 6);
  }
}

// The AVX2 and WebAssembly decoders work on 16 pixels a 16-byte lane, and keep each lane's
// red, green and blue bytes in the orders that put them straight into place: RGB byte j of a lane's
// three 16-byte blocks (48 bytes) is component j % 3 of pixel j / 3, so position p of block k takes
// component (16k + p) % 3, and every pixel's component c sits at one position of one block.
// `Arranged` has, at position p, the pixel whose component c goes to position p of the block that
// takes component c there; a blend by p % 3 then makes each block from the three arranged
// registers.
constexpr std::array<std::uint8_t, 16> arranged_pixels(unsigned component) {
  std::array<std::uint8_t, 16> pixels{};
  for (unsigned p = 0; p < 16; ++p) {
    for (unsigned block = 0; block < 3; ++block) {
      if ((16 * block + p) % 3 == component)
        pixels[p] = static_cast<std::uint8_t>((16 * block + p) / 3);
    }
  }
  return pixels;
}

struct Arrangement {
  // From the colour numbers as the bit swaps below leave them (byte q of a lane: pixel
  // 8 (q / 8) + 7 - q % 8) to the red, green and blue orders.
  alignas(16) std::uint8_t from_words[3][16];
  // Where position p of a block takes the second and the third component of its p % 3 turn.
  alignas(16) std::uint8_t second[16];
  alignas(16) std::uint8_t third[16];
};

constexpr Arrangement kArrangement = [] {
  Arrangement table{};
  const std::array<std::uint8_t, 16> orders[3] = {arranged_pixels(0), arranged_pixels(1),
                                                  arranged_pixels(2)};
  for (unsigned p = 0; p < 16; ++p) {
    for (unsigned c = 0; c < 3; ++c) {
      const unsigned pixel = orders[c][p];
      table.from_words[c][p] = static_cast<std::uint8_t>(8 * (pixel / 8) + 7 - pixel % 8);
    }
    table.second[p] = p % 3 == 1 ? 0xFF : 0;
    table.third[p] = p % 3 == 2 ? 0xFF : 0;
  }
  return table;
}();

#ifdef PCSCREEN_SIMD_X86

// Where the bytes of 16 RGB pixels come from: output byte j of the three 16-byte blocks takes
// component j % 3 of pixel j / 3; 80h leaves it zero for the other two components.
struct Interleave {
  alignas(16) std::uint8_t take[3][3][16];  // [block][component][byte]
};

constexpr Interleave kInterleave = [] {
  Interleave table{};
  for (unsigned block = 0; block < 3; ++block) {
    for (unsigned component = 0; component < 3; ++component) {
      for (unsigned byte = 0; byte < 16; ++byte) {
        const unsigned j = 16 * block + byte;
        table.take[block][component][byte] =
            static_cast<std::uint8_t>(j % 3 == component ? j / 3 : 0x80);
      }
    }
  }
  return table;
}();

__attribute__((target("ssse3"))) void decode_planar_row_ssse3(const std::uint32_t* words, int count,
                                                              const PlanarColours& colours,
                                                              std::uint8_t* out) {
  const __m128i red = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours.red.data()));
  const __m128i green = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours.green.data()));
  const __m128i blue = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours.blue.data()));
  const auto take = [](unsigned block, unsigned component) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(kInterleave.take[block][component]));
  };
  const __m128i take00 = take(0, 0), take01 = take(0, 1), take02 = take(0, 2);
  const __m128i take10 = take(1, 0), take11 = take(1, 1), take12 = take(1, 2);
  const __m128i take20 = take(2, 0), take21 = take(2, 1), take22 = take(2, 2);
  int i = 0;
  for (; i + 2 <= count; i += 2, out += 48) {
    const __m128i numbers = _mm_set_epi64x(static_cast<long long>(colour_numbers(words[i + 1])),
                                           static_cast<long long>(colour_numbers(words[i])));
    const __m128i r = _mm_shuffle_epi8(red, numbers);
    const __m128i g = _mm_shuffle_epi8(green, numbers);
    const __m128i b = _mm_shuffle_epi8(blue, numbers);
    const __m128i block0 =
        _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(r, take00), _mm_shuffle_epi8(g, take01)),
                     _mm_shuffle_epi8(b, take02));
    const __m128i block1 =
        _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(r, take10), _mm_shuffle_epi8(g, take11)),
                     _mm_shuffle_epi8(b, take12));
    const __m128i block2 =
        _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(r, take20), _mm_shuffle_epi8(g, take21)),
                     _mm_shuffle_epi8(b, take22));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), block1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), block2);
  }
  if (i < count) put_word_portable(words[i], colours, out);
}

#define PCSCREEN_AVX2 __attribute__((target("avx2")))

PCSCREEN_AVX2 inline __m256i both_lanes(const void* at) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(static_cast<const __m128i*>(at)));
}

// Packed words as the colour numbers of their pixels, one a byte, each 32-bit word's pixels
// in its four bytes of `low` and of `high`. Bit 8k + i of a word is plane k's dot of pixel
// 7 - i; swapping the bit index's bits 4 and 1, then 3 and 0 (two exchanges of bits 14 and
// 7 apart) gathers pixel i's four dots, plane 0 lowest, in the nibble i % 4 * 2 + i / 4.
PCSCREEN_AVX2 inline void colour_numbers_of(__m256i x, __m256i& low, __m256i& high) {
  const __m256i pairs_14 = _mm256_set1_epi32(0x0000CCCC);
  const __m256i pairs_7 = _mm256_set1_epi32(0x00AA00AA);
  const __m256i nibbles = _mm256_set1_epi8(0x0F);
  __m256i t = _mm256_and_si256(_mm256_xor_si256(_mm256_srli_epi32(x, 14), x), pairs_14);
  x = _mm256_xor_si256(x, _mm256_xor_si256(t, _mm256_slli_epi32(t, 14)));
  t = _mm256_and_si256(_mm256_xor_si256(_mm256_srli_epi32(x, 7), x), pairs_7);
  x = _mm256_xor_si256(x, _mm256_xor_si256(t, _mm256_slli_epi32(t, 7)));
  low = _mm256_and_si256(x, nibbles);
  high = _mm256_and_si256(_mm256_srli_epi32(x, 4), nibbles);
}

// Eight packed words at a time, 64 pixels: the colour numbers by the bit swaps above, the
// words' two halves joined again and the lanes put in order (three shuffles for 64 pixels);
// then for each 32 pixels, 16 a lane, three shuffles put the numbers in the red, green and
// blue orders, three look the components up, two blends a block put them together, and two
// lane swaps and a blend order the 96 bytes for three 32-byte stores.
PCSCREEN_AVX2 void decode_planar_row_avx2(const std::uint32_t* words, int count,
                                          const PlanarColours& colours, std::uint8_t* out) {
  const __m256i red = both_lanes(colours.red.data());
  const __m256i green = both_lanes(colours.green.data());
  const __m256i blue = both_lanes(colours.blue.data());
  const __m256i from_red = both_lanes(kArrangement.from_words[0]);
  const __m256i from_green = both_lanes(kArrangement.from_words[1]);
  const __m256i from_blue = both_lanes(kArrangement.from_words[2]);
  const __m256i second = both_lanes(kArrangement.second);
  const __m256i third = both_lanes(kArrangement.third);
  // 32 pixels, 16 a lane, their colour numbers as the bit swaps leave them.
  const auto put = [&](std::uint8_t * at, __m256i numbers) __attribute__((target("avx2"))) {
    const __m256i r = _mm256_shuffle_epi8(red, _mm256_shuffle_epi8(numbers, from_red));
    const __m256i g = _mm256_shuffle_epi8(green, _mm256_shuffle_epi8(numbers, from_green));
    const __m256i b = _mm256_shuffle_epi8(blue, _mm256_shuffle_epi8(numbers, from_blue));
    // Block 0 takes red, green, blue in turn; block 1 green, blue, red; block 2 blue, red,
    // green.
    const __m256i block0 = _mm256_blendv_epi8(_mm256_blendv_epi8(r, g, second), b, third);
    const __m256i block1 = _mm256_blendv_epi8(_mm256_blendv_epi8(g, b, second), r, third);
    const __m256i block2 = _mm256_blendv_epi8(_mm256_blendv_epi8(b, r, second), g, third);
    // Lane 0 holds bytes 0-47 of the 96, lane 1 bytes 48-95.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at),
                        _mm256_permute2x128_si256(block0, block1, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 32),
                        _mm256_blend_epi32(block2, block0, 0xF0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 64),
                        _mm256_permute2x128_si256(block1, block2, 0x31));
  };
  __m256i low, high;
  int i = 0;
  for (; i + 8 <= count; i += 8, out += 192) {
    colour_numbers_of(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + i)), low, high);
    // Words 0 and 1 in lane 0 and words 4 and 5 in lane 1; then words 2, 3 and 6, 7.
    const __m256i first = _mm256_unpacklo_epi32(low, high);
    const __m256i next = _mm256_unpackhi_epi32(low, high);
    put(out, _mm256_permute2x128_si256(first, next, 0x20));
    put(out + 96, _mm256_permute2x128_si256(first, next, 0x31));
  }
  if (i + 4 <= count) {
    // Four words in the low lane.
    colour_numbers_of(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + i))), low,
        high);
    put(out, _mm256_permute2x128_si256(_mm256_unpacklo_epi32(low, high),
                                       _mm256_unpackhi_epi32(low, high), 0x20));
    i += 4;
    out += 96;
  }
  for (; i < count; ++i, out += 24)
    put_word_portable(words[i], colours, out);
}

#undef PCSCREEN_AVX2

#endif

#ifdef PCSCREEN_SIMD_WASM128

// The AVX2 decoder's method in WebAssembly's 128-bit vectors: four packed words, 32 pixels, at
// a time; the bit exchanges gather each pixel's dots into a nibble, and for each 16 pixels
// three swizzles put the numbers in the red, green and blue orders, three look the components
// up, and two bit selects a block put them together.
void decode_planar_row_simd128(const std::uint32_t* words, int count, const PlanarColours& colours,
                               std::uint8_t* out) {
  const v128_t red = wasm_v128_load(colours.red.data());
  const v128_t green = wasm_v128_load(colours.green.data());
  const v128_t blue = wasm_v128_load(colours.blue.data());
  const v128_t from_red = wasm_v128_load(kArrangement.from_words[0]);
  const v128_t from_green = wasm_v128_load(kArrangement.from_words[1]);
  const v128_t from_blue = wasm_v128_load(kArrangement.from_words[2]);
  const v128_t second = wasm_v128_load(kArrangement.second);
  const v128_t third = wasm_v128_load(kArrangement.third);
  const v128_t pairs_14 = wasm_i32x4_splat(0x0000CCCC);
  const v128_t pairs_7 = wasm_i32x4_splat(0x00AA00AA);
  const v128_t nibbles = wasm_i8x16_splat(0x0F);
  // 16 pixels, their colour numbers as the bit exchanges leave them.
  const auto put = [&](std::uint8_t* at, v128_t numbers) {
    const v128_t r = wasm_i8x16_swizzle(red, wasm_i8x16_swizzle(numbers, from_red));
    const v128_t g = wasm_i8x16_swizzle(green, wasm_i8x16_swizzle(numbers, from_green));
    const v128_t b = wasm_i8x16_swizzle(blue, wasm_i8x16_swizzle(numbers, from_blue));
    // Block 0 takes red, green, blue in turn; block 1 green, blue, red; block 2 blue, red,
    // green.
    wasm_v128_store(at, wasm_v128_bitselect(b, wasm_v128_bitselect(g, r, second), third));
    wasm_v128_store(at + 16, wasm_v128_bitselect(r, wasm_v128_bitselect(b, g, second), third));
    wasm_v128_store(at + 32, wasm_v128_bitselect(g, wasm_v128_bitselect(r, b, second), third));
  };
  int i = 0;
  for (; i + 4 <= count; i += 4, out += 96) {
    v128_t x = wasm_v128_load(words + i);
    v128_t t = wasm_v128_and(wasm_v128_xor(wasm_u32x4_shr(x, 14), x), pairs_14);
    x = wasm_v128_xor(x, wasm_v128_xor(t, wasm_i32x4_shl(t, 14)));
    t = wasm_v128_and(wasm_v128_xor(wasm_u32x4_shr(x, 7), x), pairs_7);
    x = wasm_v128_xor(x, wasm_v128_xor(t, wasm_i32x4_shl(t, 7)));
    const v128_t low = wasm_v128_and(x, nibbles);
    const v128_t high = wasm_v128_and(wasm_u32x4_shr(x, 4), nibbles);
    put(out, wasm_i32x4_shuffle(low, high, 0, 4, 1, 5));       // words 0 and 1
    put(out + 48, wasm_i32x4_shuffle(low, high, 2, 6, 3, 7));  // words 2 and 3
  }
  for (; i < count; ++i, out += 24)
    put_word_portable(words[i], colours, out);
}

#endif

}  // namespace

PlanarColours::PlanarColours(const std::array<Rgb, 16>& colours) : rgb(colours) {
  for (unsigned i = 0; i < 16; ++i) {
    red[i] = colours[i].r;
    green[i] = colours[i].g;
    blue[i] = colours[i].b;
  }
  for (unsigned pair = 0; pair < 256; ++pair) {
    const Rgb left = colours[pair & 0x0F];
    const Rgb right = colours[pair >> 4];
    const std::uint8_t bytes[8] = {left.r, left.g, left.b, right.r, right.g, right.b, 0, 0};
    std::memcpy(&pairs[pair], bytes, sizeof bytes);
  }
}

void decode_planar_row_portable(const std::uint32_t* words, int count, const PlanarColours& colours,
                                std::uint8_t* out) {
  int i = 0;
  for (; i + 1 < count; ++i, out += 24)
    put_word_spilling(words[i], colours, out);
  if (i < count) put_word_portable(words[i], colours, out);  // exactly its own bytes
}

PlanarDecoderChoice planar_row_decoder_for(simd::Path path) {
#ifdef PCSCREEN_SIMD_X86
  if (path >= simd::Path::avx2) return {decode_planar_row_avx2, simd::Path::avx2};
  if (path >= simd::Path::ssse3) return {decode_planar_row_ssse3, simd::Path::ssse3};
#else
  (void)path;
#endif
#ifdef PCSCREEN_SIMD_WASM128
  // WebAssembly's portable path has its 128-bit vectors and their byte swizzle.
  return {decode_planar_row_simd128, simd::Path::portable};
#else
  return {decode_planar_row_portable, simd::Path::portable};
#endif
}

const PlanarDecoderChoice& planar_row_decoder() {
  static const PlanarDecoderChoice choice = planar_row_decoder_for(simd::path());
  return choice;
}

}  // namespace pcscreen::frontend
