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
  // Bit 7 is the leftmost dot and bit 0 the eighth. The value also serves as the index into the
  // mask table.
  unsigned dots;
  bool ninth;
};

inline LineDots line_dots(const CellLines& cell, int line, int glyph_lines) {
  // The underline replaces the glyph's row and runs through the ninth dot, even on a line below
  // the glyph's last row.
  if (line == cell.underline) return {0xFF, true};
  const unsigned dots = line < glyph_lines ? cell.glyph[line] : 0u;
  // The ninth dot copies the eighth: with ninth_repeats set, a row of FFh lights it and a row of
  // FEh does not.
  return {dots, cell.ninth_repeats && (dots & 1u) != 0};
}

// Copied with memcpy because the byte array need not be aligned for a 64-bit read. It reads eight
// bytes, so `at` may be 24 at most.
std::uint64_t word_at(const std::array<std::uint8_t, 32>& bytes, std::size_t at) {
  std::uint64_t word;
  std::memcpy(&word, bytes.data() + at, sizeof word);
  return word;
}

std::uint32_t ninth_word(const std::array<std::uint8_t, 32>& bytes) {
  std::uint32_t word;
  // Bytes 24-26 are the ninth dot. The fourth byte read here is beyond it and must not be stored
  // to the picture.
  std::memcpy(&word, bytes.data() + 24, sizeof word);
  return word;
}

// Eight dots as a mask over the first 24 of 32 bytes.
struct alignas(32) WideMask {
  // FFh in each colour byte of a lit dot, zero elsewhere. The 32-byte alignment is what the
  // aligned AVX2 load needs.
  std::array<std::uint8_t, 32> bytes{};
};

// Built on the first call and shared afterwards. The painters fetch it once per cell, outside
// their line loops.
const std::array<WideMask, 257>& wide_masks() {
  // Entry 256 covers the ninth dot alone.
  static const std::array<WideMask, 257> masks = [] {
    std::array<WideMask, 257> table{};
    for (unsigned dots = 0; dots < 256; ++dots) {
      for (std::size_t k = 0; k < 3; ++k)
        std::memcpy(table[dots].bytes.data() + 8 * k, &kDotMasks[dots].word[k], 8);
    }
    // Three bytes for the ninth dot's red, green and blue. Bytes 27-31 stay zero in all entries,
    // so a painter puts plain background bytes there.
    std::fill_n(table[256].bytes.data() + 24, 3, std::uint8_t{0xFF});
    return table;
  }();
  return masks;
}

// Sixteen bytes as one value, in the compiler's vector extension: two of them are a line of a
// cell in the widest loads and stores the machine has, without naming any processor's
// instructions.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

// Going through memcpy allows any address, which the picture needs: cells start 24 or 27 bytes
// apart.
inline Bytes16 load16(const std::uint8_t* at) {
  Bytes16 bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

inline void store16(std::uint8_t* at, Bytes16 bytes) {
  std::memcpy(at, &bytes, sizeof bytes);
}

// A cell that may spill: each line as two 16-byte halves over the 32 bytes of the wide masks.
void paint_spilling_portable(const CellLines& cell, std::uint8_t* out, std::ptrdiff_t stride) {
  const std::array<WideMask, 257>& masks = wide_masks();
  const CellColours& colours = *cell.colours;
  const Bytes16 back_low = load16(colours.background.data());
  const Bytes16 back_high = load16(colours.background.data() + 16);
  const Bytes16 difference_low = load16(colours.difference.data());
  const Bytes16 difference_high = load16(colours.difference.data() + 16);
  // For 8-dot cells this is all zeros, so a lit ninth dot adds nothing to the mask.
  const Bytes16 ninth = cell.nine ? load16(masks[256].bytes.data() + 16) : Bytes16{};
  // Lines past the glyph's height are blank, and the glyph is not read beyond the lines being
  // painted.
  const int glyph_lines = std::min(cell.glyph_lines, cell.lines);
  const std::ptrdiff_t twin = cell.twin;
  for (int line = 0; line < cell.lines; ++line, out += stride) {
    const LineDots d = line_dots(cell, line, glyph_lines);
    const std::uint8_t* mask = masks[d.dots].bytes.data();
    Bytes16 high_mask = load16(mask + 16);
    if (d.ninth) high_mask |= ninth;
    // The difference is foreground XOR background, so XOR with it turns background into foreground
    // where the mask is FFh and leaves it where the mask is 0.
    const Bytes16 low = back_low ^ (difference_low & load16(mask));
    const Bytes16 high = back_high ^ (difference_high & high_mask);
    store16(out, low);
    // The two stores write 32 bytes for a cell of 24 or 27. The surplus falls on the cell to the
    // right, which must therefore be painted afterwards.
    store16(out + 16, high);
    // A twin other than 0 is the byte distance to a second copy of each line.
    if (twin != 0) {
      store16(out + twin, low);
      store16(out + twin + 16, high);
    }
  }
}

#ifdef PCSCREEN_SIMD_X86

__attribute__((target("avx2"))) inline __m256i load(const std::uint8_t* at) {
  // Faults on an address that is not a multiple of 32, so both the masks and the cell's colours
  // must be aligned to that.
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(at));
}

__attribute__((target("avx2"))) inline void store_line(std::uint8_t* out, std::ptrdiff_t twin,
                                                       __m256i line) {
  // Unaligned, because a cell may start at any byte of the picture.
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), line);
  if (twin != 0) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + twin), line);
}

__attribute__((target("avx2"))) void paint_cell_lines_avx2(const CellLines& cell, std::uint8_t* out,
                                                           std::ptrdiff_t stride, bool spill) {
  // A cell that may not spill cannot use the 32-byte store, so it goes to the portable painter's
  // exact path.
  if (!spill) {
    paint_cell_lines_portable(cell, out, stride, false);
    return;
  }
  const std::array<WideMask, 257>& masks = wide_masks();
  const __m256i background = load(cell.colours->background.data());
  const __m256i difference = load(cell.colours->difference.data());
  const __m256i ninth_mask = cell.nine ? load(masks[256].bytes.data()) : _mm256_setzero_si256();
  const int glyph_lines = std::min(cell.glyph_lines, cell.lines);
  const std::ptrdiff_t twin = cell.twin;
  if (cell.underline < 0 && glyph_lines == cell.lines && !cell.ninth_repeats) {
    // Most cells: every line a glyph row, no underline, no ninth dot to light. One load of the
    // mask, one AND/XOR and the stores a line, without a branch.
    const std::uint8_t* glyph = cell.glyph;
    for (int line = 0; line < cell.lines; ++line, out += stride) {
      const __m256i mask = load(masks[glyph[line]].bytes.data());
      store_line(out, twin, _mm256_xor_si256(background, _mm256_and_si256(difference, mask)));
    }
    return;
  }
  for (int line = 0; line < cell.lines; ++line, out += stride) {
    const LineDots d = line_dots(cell, line, glyph_lines);
    __m256i mask = load(masks[d.dots].bytes.data());
    if (d.ninth) mask = _mm256_or_si256(mask, ninth_mask);
    store_line(out, twin, _mm256_xor_si256(background, _mm256_and_si256(difference, mask)));
  }
}

// The row's cells in one call, so that the painter is inlined into the loop over them.
__attribute__((target("avx2"))) void paint_cell_row_avx2(const CellLines* cells, int count,
                                                         std::uint8_t* out, std::ptrdiff_t advance,
                                                         std::ptrdiff_t stride) {
  // Left to right, so that each cell covers what the one before it spilled. The last cell has no
  // neighbour to cover its surplus and is told not to spill.
  for (int c = 0; c < count; ++c, out += advance)
    paint_cell_lines_avx2(cells[c], out, stride, c + 1 < count);
}

#endif

}  // namespace

CellColours::CellColours(Rgb foreground, Rgb back) {
  // Nine dots of three bytes. For one channel with foreground AAh on background 0Fh the difference
  // is A5h, and 0Fh XOR A5h gives AAh again.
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
  if (spill) {
    paint_spilling_portable(cell, out, stride);
    return;
  }
  // The last cell of a row: exactly its own bytes, in words.
  const CellColours& colours = *cell.colours;
  ColourRun background, difference;
  // Three words are the 24 bytes of the first eight dots; the ninth is handled apart.
  for (std::size_t k = 0; k < 3; ++k) {
    background.word[k] = word_at(colours.background, 8 * k);
    difference.word[k] = word_at(colours.difference, 8 * k);
  }
  const std::uint32_t back_word = ninth_word(colours.background);
  const std::uint32_t difference_word = ninth_word(colours.difference);
  const int glyph_lines = std::min(cell.glyph_lines, cell.lines);
  const auto put_line = [&](std::uint8_t* at, const LineDots& d) {
    put_dots(at, static_cast<std::uint8_t>(d.dots), background, difference);
    if (!cell.nine) return;
    // Subtracting 1 from 0 gives all ones and subtracting 0 gives zero, so a lit ninth dot keeps
    // the whole difference and an unlit one none, without a branch.
    const std::uint32_t word = back_word ^ (difference_word & (0u - std::uint32_t{d.ninth}));
    // Stored byte by byte so that nothing beyond byte 26 is touched.
    at[24] = static_cast<std::uint8_t>(word);
    at[25] = static_cast<std::uint8_t>(word >> 8);
    at[26] = static_cast<std::uint8_t>(word >> 16);
  };
  for (int line = 0; line < cell.lines; ++line, out += stride) {
    const LineDots d = line_dots(cell, line, glyph_lines);
    put_line(out, d);
    if (cell.twin != 0) put_line(out + cell.twin, d);
  }
}

void paint_cell_row_portable(const CellLines* cells, int count, std::uint8_t* out,
                             std::ptrdiff_t advance, std::ptrdiff_t stride) {
  for (int c = 0; c < count; ++c, out += advance)
    paint_cell_lines_portable(cells[c], out, stride, c + 1 < count);
}

CellPainterChoice cell_line_painter_for(simd::Path path) {
#ifdef PCSCREEN_SIMD_X86
  // Paths above AVX2 take this painter as well, so the path returned can be lower than the one
  // asked for. A caller that forces a path must know that the processor has it.
  if (path >= simd::Path::avx2) {
    return {paint_cell_lines_avx2, paint_cell_row_avx2, simd::Path::avx2};
  }
#else
  (void)path;
#endif
  return {paint_cell_lines_portable, paint_cell_row_portable, simd::Path::portable};
}

const CellPainterChoice& cell_line_painter() {
  // Chosen on the first call and kept, so the processor's path is not looked up again for each
  // picture.
  static const CellPainterChoice choice = cell_line_painter_for(simd::path());
  return choice;
}

}  // namespace pcscreen::frontend
