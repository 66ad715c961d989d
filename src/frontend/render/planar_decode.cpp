// SPDX-License-Identifier: MIT
#include "frontend/render/planar_decode.hpp"

#include <cstring>

#include "simd/simd_path.hpp"

#ifdef PCSCREEN_SIMD_X86
#include <immintrin.h>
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
  // Each spread byte is 0 or 1, so shifting by the plane number stays within its byte and the four
  // planes combine without carrying into a neighbour.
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

#ifdef PCSCREEN_SIMD_X86

// Where the bytes of 16 RGB pixels come from: output byte j of the three 16-byte blocks takes
// component j % 3 of pixel j / 3; 80h leaves it zero for the other two components.
struct Interleave {
  // The aligned loads in the SSSE3 decoder require this alignment.
  alignas(16) std::uint8_t take[3][3][16];  // [block][component][byte]
};

constexpr Interleave kInterleave = [] {
  Interleave table{};
  for (unsigned block = 0; block < 3; ++block) {
    for (unsigned component = 0; component < 3; ++component) {
      for (unsigned byte = 0; byte < 16; ++byte) {
        const unsigned j = 16 * block + byte;
        // Block 1, byte 0 is j = 16: component 1 (green) of pixel 5.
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

// The AVX2 decoder works on 32 pixels, 16 a lane, and keeps each lane's red, green and blue
// bytes in the orders that put them straight into place: RGB byte j of a lane's three 16-byte
// blocks (48 bytes) is component j % 3 of pixel j / 3, so position p of block k takes component
// (16k + p) % 3, and every pixel's component c sits at one position of one block. `Arranged`
// has, at position p, the pixel whose component c goes to position p of the block that takes
// component c there; a blend by p % 3 then makes each block from the three arranged registers.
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
  // The four planes' bytes of the red order's pixels, from four packed words in both lanes
  // (the low lane words 0 and 1, the high lane words 2 and 3), and each such pixel's bit.
  alignas(32) std::uint8_t plane_take[4][32];
  alignas(32) std::uint8_t bit[32];
  // From the red order to the green and the blue ones, within each lane.
  alignas(16) std::uint8_t to_green[16];
  alignas(16) std::uint8_t to_blue[16];
  // Where position p of a block takes the second and the third component of its p % 3 turn.
  alignas(16) std::uint8_t second[16];
  alignas(16) std::uint8_t third[16];
};

constexpr Arrangement kArrangement = [] {
  Arrangement table{};
  const std::array<std::uint8_t, 16> red = arranged_pixels(0), green = arranged_pixels(1),
                                     blue = arranged_pixels(2);
  for (unsigned lane = 0; lane < 2; ++lane) {
    for (unsigned p = 0; p < 16; ++p) {
      const unsigned pixel = 16 * lane + red[p];  // of the 32
      for (unsigned plane = 0; plane < 4; ++plane)
        table.plane_take[plane][16 * lane + p] = static_cast<std::uint8_t>(4 * (pixel / 8) + plane);
      table.bit[16 * lane + p] = static_cast<std::uint8_t>(0x80u >> (pixel % 8));
    }
  }
  for (unsigned p = 0; p < 16; ++p) {
    for (unsigned q = 0; q < 16; ++q) {
      if (red[q] == green[p]) table.to_green[p] = static_cast<std::uint8_t>(q);
      if (red[q] == blue[p]) table.to_blue[p] = static_cast<std::uint8_t>(q);
    }
    table.second[p] = p % 3 == 1 ? 0xFF : 0;
    table.third[p] = p % 3 == 2 ? 0xFF : 0;
  }
  return table;
}();

#define PCSCREEN_AVX2 __attribute__((target("avx2")))

PCSCREEN_AVX2 inline __m256i both_lanes(const void* at) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(static_cast<const __m128i*>(at)));
}

PCSCREEN_AVX2 inline __m256i load32(const std::uint8_t* at) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(at));
}

// The bit of one plane in each of 32 colour numbers: `value` where the pixel's dot is set.
PCSCREEN_AVX2 inline __m256i plane_bit(__m256i packed, unsigned plane, __m256i bits, char value) {
  const __m256i dots =
      _mm256_and_si256(_mm256_shuffle_epi8(packed, load32(kArrangement.plane_take[plane])), bits);
  return _mm256_and_si256(_mm256_cmpeq_epi8(dots, bits), _mm256_set1_epi8(value));
}

// Four packed words at a time, 32 pixels: each plane's bytes spread over the pixels (in the
// red order) by a byte shuffle and tested against each pixel's bit, which gives the colour
// numbers without a table; two shuffles give the green and blue orders, three look the
// components up, and two blends a block put them together.
PCSCREEN_AVX2 void decode_planar_row_avx2(const std::uint32_t* words, int count,
                                          const PlanarColours& colours, std::uint8_t* out) {
  const __m256i red = both_lanes(colours.red.data());
  const __m256i green = both_lanes(colours.green.data());
  const __m256i blue = both_lanes(colours.blue.data());
  const __m256i bits = load32(kArrangement.bit);
  const __m256i to_green = both_lanes(kArrangement.to_green);
  const __m256i to_blue = both_lanes(kArrangement.to_blue);
  const __m256i second = both_lanes(kArrangement.second);
  const __m256i third = both_lanes(kArrangement.third);
  int i = 0;
  for (; i + 4 <= count; i += 4, out += 96) {
    const __m256i packed = both_lanes(words + i);
    const __m256i numbers = _mm256_or_si256(
        _mm256_or_si256(plane_bit(packed, 0, bits, 1), plane_bit(packed, 1, bits, 2)),
        _mm256_or_si256(plane_bit(packed, 2, bits, 4), plane_bit(packed, 3, bits, 8)));
    const __m256i r = _mm256_shuffle_epi8(red, numbers);
    const __m256i g = _mm256_shuffle_epi8(green, _mm256_shuffle_epi8(numbers, to_green));
    const __m256i b = _mm256_shuffle_epi8(blue, _mm256_shuffle_epi8(numbers, to_blue));
    // Block 0 takes red, green, blue in turn; block 1 green, blue, red; block 2 blue, red,
    // green.
    const __m256i block0 = _mm256_blendv_epi8(_mm256_blendv_epi8(r, g, second), b, third);
    const __m256i block1 = _mm256_blendv_epi8(_mm256_blendv_epi8(g, b, second), r, third);
    const __m256i block2 = _mm256_blendv_epi8(_mm256_blendv_epi8(b, r, second), g, third);
    // Lane 0 holds bytes 0-47 of the 96, lane 1 bytes 48-95: two lane swaps and a blend put
    // them in order for three 32-byte stores.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_permute2x128_si256(block0, block1, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                        _mm256_blend_epi32(block2, block0, 0xF0));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 64),
                        _mm256_permute2x128_si256(block1, block2, 0x31));
  }
  for (; i < count; ++i, out += 24)
    put_word_portable(words[i], colours, out);
}

#undef PCSCREEN_AVX2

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
    // Copying bytes rather than shifting them keeps r, g, b in memory order, which the six-byte
    // copy out of the table depends on.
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
  return {decode_planar_row_portable, simd::Path::portable};
}

const PlanarDecoderChoice& planar_row_decoder() {
  static const PlanarDecoderChoice choice = planar_row_decoder_for(simd::path());
  return choice;
}

}  // namespace pcscreen::frontend
