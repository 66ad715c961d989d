// SPDX-License-Identifier: MIT
#include "frontend/render/planar_decode.hpp"

#include <cstring>

#include "simd/simd_path.hpp"

#ifdef PCSCREEN_SIMD_X86
#include <tmmintrin.h>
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
  for (int i = 0; i < count; ++i, out += 24)
    put_word_portable(words[i], colours, out);
}

PlanarDecoderChoice planar_row_decoder_for(simd::Path path) {
#ifdef PCSCREEN_SIMD_X86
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
