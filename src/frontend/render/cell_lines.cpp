// SPDX-License-Identifier: MIT
#include "frontend/render/cell_lines.hpp"

#include <algorithm>
#include <cstring>

#include "frontend/render/dot_masks.hpp"

#include "simd/simd_path.hpp"

#ifdef PCSCREEN_SIMD_X86
#include <immintrin.h>
#endif

namespace pcscreen::frontend {
namespace {

// The dots of one line and whether its ninth dot is lit.
struct LineDots {
  unsigned dots;
  bool ninth;
};

inline LineDots line_dots(const CellLines& cell, int line, int glyph_lines) {
  if (line == cell.underline) return {0xFF, true};
  const unsigned dots = line < glyph_lines ? cell.glyph[line] : 0u;
  return {dots, cell.ninth_repeats && (dots & 1u) != 0};
}

std::uint64_t word_at(const std::array<std::uint8_t, 32>& bytes, std::size_t at) {
  std::uint64_t word;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return word;
}

std::uint32_t ninth_word(const std::array<std::uint8_t, 32>& bytes) {
  std::uint32_t word;
  std::memcpy(&word, bytes.data() + 24, sizeof word);
  return word;
}

#ifdef PCSCREEN_SIMD_X86

// Eight dots as a mask over the first 24 of 32 bytes.
struct alignas(32) WideMask {
  std::array<std::uint8_t, 32> bytes{};
};

const std::array<WideMask, 257>& wide_masks() {
  // Entry 256 covers the ninth dot alone.
  static const std::array<WideMask, 257> masks = [] {
    std::array<WideMask, 257> table{};
    for (unsigned dots = 0; dots < 256; ++dots) {
      for (std::size_t k = 0; k < 3; ++k)
        std::memcpy(table[dots].bytes.data() + 8 * k, &kDotMasks[dots].word[k], 8);
    }
    std::fill_n(table[256].bytes.data() + 24, 3, std::uint8_t{0xFF});
    return table;
  }();
  return masks;
}

__attribute__((target("avx2"))) inline __m256i load(const std::uint8_t* at) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(at));
}

__attribute__((target("avx2"))) void paint_cell_lines_avx2(const CellLines& cell, std::uint8_t* out,
                                                           std::ptrdiff_t stride, bool spill) {
  if (!spill) {
    paint_cell_lines_portable(cell, out, stride, false);
    return;
  }
  const std::array<WideMask, 257>& masks = wide_masks();
  const __m256i background = load(cell.colours->background.data());
  const __m256i difference = load(cell.colours->difference.data());
  const __m256i ninth_mask = cell.nine ? load(masks[256].bytes.data()) : _mm256_setzero_si256();
  const int glyph_lines = std::min(cell.glyph_lines, cell.lines);
  for (int line = 0; line < cell.lines; ++line, out += stride) {
    const LineDots d = line_dots(cell, line, glyph_lines);
    __m256i mask = load(masks[d.dots].bytes.data());
    if (d.ninth) mask = _mm256_or_si256(mask, ninth_mask);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_xor_si256(background, _mm256_and_si256(difference, mask)));
  }
}

#endif

}  // namespace

CellColours::CellColours(Rgb foreground, Rgb back) {
  for (std::size_t i = 0; i < 27; i += 3) {
    background[i] = back.r;
    background[i + 1] = back.g;
    background[i + 2] = back.b;
    difference[i] = static_cast<std::uint8_t>(foreground.r ^ back.r);
    difference[i + 1] = static_cast<std::uint8_t>(foreground.g ^ back.g);
    difference[i + 2] = static_cast<std::uint8_t>(foreground.b ^ back.b);
  }
}

void paint_cell_lines_portable(const CellLines& cell, std::uint8_t* out, std::ptrdiff_t stride,
                               bool spill) {
  const CellColours& colours = *cell.colours;
  ColourRun background, difference;
  for (std::size_t k = 0; k < 3; ++k) {
    background.word[k] = word_at(colours.background, 8 * k);
    difference.word[k] = word_at(colours.difference, 8 * k);
  }
  const std::uint32_t back_word = ninth_word(colours.background);
  const std::uint32_t difference_word = ninth_word(colours.difference);
  const int glyph_lines = std::min(cell.glyph_lines, cell.lines);
  for (int line = 0; line < cell.lines; ++line, out += stride) {
    const LineDots d = line_dots(cell, line, glyph_lines);
    put_dots(out, static_cast<std::uint8_t>(d.dots), background, difference);
    if (!cell.nine) continue;
    // The ninth dot as one word store when the next cell paints over its fourth byte.
    const std::uint32_t word = back_word ^ (difference_word & (0u - std::uint32_t{d.ninth}));
    if (spill) {
      std::memcpy(out + 24, &word, sizeof word);
    } else {
      out[24] = static_cast<std::uint8_t>(word);
      out[25] = static_cast<std::uint8_t>(word >> 8);
      out[26] = static_cast<std::uint8_t>(word >> 16);
    }
  }
}

CellPainterChoice cell_line_painter_for(simd::Path path) {
#ifdef PCSCREEN_SIMD_X86
  if (path >= simd::Path::avx2) return {paint_cell_lines_avx2, simd::Path::avx2};
#else
  (void)path;
#endif
  return {paint_cell_lines_portable, simd::Path::portable};
}

const CellPainterChoice& cell_line_painter() {
  static const CellPainterChoice choice = cell_line_painter_for(simd::path());
  return choice;
}

}  // namespace pcscreen::frontend
