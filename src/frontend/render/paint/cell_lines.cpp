// SPDX-License-Identifier: MIT
#include "frontend/render/paint/cell_lines.hpp"

#include <algorithm>
#include <cstring>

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

// A line's dots as a mask over the 27 bytes of a nine-dot line (then zeros): eight dots over
// the first 24 bytes, and the ninth over the next three.
struct alignas(32) WideMask {
  std::array<std::uint8_t, 32> bytes{};
};

// Entry `dots`: the eight dots; entry `256 + dots`: the same with the ninth dot repeating the
// eighth (lit when `dots` is odd), as line characters show. A line whose ninth dot is lit
// always has its eighth lit too (the underline lights all nine), so the second half serves
// it.
std::array<WideMask, 512> build_line_masks() {
  std::array<WideMask, 512> table{};
  for (unsigned entry = 0; entry < 512; ++entry) {
    for (unsigned dot = 0; dot < 9; ++dot) {
      const bool lit = dot < 8 ? ((entry >> (7 - dot)) & 1u) != 0 : (entry & 257u) == 257u;
      for (unsigned byte = 3 * dot; lit && byte < 3 * dot + 3; ++byte)
        table[entry].bytes[byte] = 0xFF;
    }
  }
  return table;
}

// Built when the program starts rather than by the compiler (16 KB less in the browser's
// module), and at namespace scope, so that reading it takes no test of whether it is ready.
alignas(64) const std::array<WideMask, 512> kLineMasks = build_line_masks();

inline const std::array<WideMask, 512>& line_masks() {
  return kLineMasks;
}

inline const std::uint8_t* mask_of(const LineDots& d) {
  return line_masks()[d.dots | (d.ninth ? 256u : 0u)].bytes.data();
}

// Sixteen bytes as one value, in the compiler's vector extension: two of them are a line of a
// cell in the widest loads and stores the machine has, without naming any processor's
// instructions (SSE2 on x86-64, 128-bit vectors in WebAssembly).
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));

inline Bytes16 load16(const std::uint8_t* at) {
  Bytes16 bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

inline void store16(std::uint8_t* at, Bytes16 bytes) {
  std::memcpy(at, &bytes, sizeof bytes);
}

// One attribute's colours held in registers, and the 32 bytes of a line painted from them and
// a mask, as two 16-byte halves.
struct PortableLine {
  struct Value {
    Bytes16 low, high;
  };
  explicit PortableLine(const CellColours& colours)
      : back_low(load16(colours.background.data())),
        back_high(load16(colours.background.data() + 16)),
        difference_low(load16(colours.difference.data())),
        difference_high(load16(colours.difference.data() + 16)) {}
  Value of(const std::uint8_t* mask) const {
    return {back_low ^ (difference_low & load16(mask)),
            back_high ^ (difference_high & load16(mask + 16))};
  }
  static void store(std::uint8_t* at, const Value& line) {
    store16(at, line.low);
    store16(at + 16, line.high);
  }
  Bytes16 back_low, back_high, difference_low, difference_high;
};

// A cell's lines that may spill: every line a glyph row, `repeat` 1 where the ninth dot
// repeats the eighth; with `Twin` each line is stored again `twin` bytes on. Then the
// underline, over its line, if the cell has one. `Lines`, when not 0, is `lines` known to the
// compiler, which then unrolls the loop.
template <typename Line, bool Twin, int Lines = 0>
inline void paint_glyph_lines(const Line& colours, const std::uint8_t* glyph, int lines,
                              unsigned repeat, int underline, std::uint8_t* out,
                              std::ptrdiff_t stride, std::ptrdiff_t twin) {
  const WideMask* masks = line_masks().data() + 256 * repeat;
  if constexpr (Lines > 0) lines = Lines;
  std::uint8_t* at = out;
#pragma GCC unroll 16
  for (int line = 0; line < lines; ++line, at += stride) {
    const typename Line::Value value = colours.of(masks[glyph[line]].bytes.data());
    Line::store(at, value);
    if constexpr (Twin) Line::store(at + twin, value);
  }
  if (underline >= 0 && underline < lines) [[unlikely]] {
    const typename Line::Value value = colours.of(line_masks()[511].bytes.data());
    Line::store(out + underline * stride, value);
    if constexpr (Twin) Line::store(out + underline * stride + twin, value);
  }
}

// A cell described by CellLines, spilling: each line as the line's dots give it.
template <typename Line>
inline void paint_spilling(const CellLines& cell, std::uint8_t* out, std::ptrdiff_t stride) {
  const Line colours(*cell.colours);
  const int glyph_lines = std::min(cell.glyph_lines, cell.lines);
  if (glyph_lines == cell.lines) {
    const unsigned repeat = cell.ninth_repeats ? 1u : 0u;
    if (cell.twin != 0) {
      paint_glyph_lines<Line, true>(colours, cell.glyph, cell.lines, repeat, cell.underline, out,
                                    stride, cell.twin);
    } else {
      paint_glyph_lines<Line, false>(colours, cell.glyph, cell.lines, repeat, cell.underline, out,
                                     stride, 0);
    }
    return;
  }
  for (int line = 0; line < cell.lines; ++line, out += stride) {
    const typename Line::Value value = colours.of(mask_of(line_dots(cell, line, glyph_lines)));
    Line::store(out, value);
    if (cell.twin != 0) Line::store(out + cell.twin, value);
  }
}

// The cells of a source row, each looked up as it is painted; the last one exactly.
template <typename Line, bool Twin, int Lines>
inline void paint_source_cells(const CellRowSource& row, int count, std::uint8_t* out,
                               std::ptrdiff_t advance, std::ptrdiff_t stride) {
  // The row's fields in locals: the stores could otherwise alias them, and each cell would
  // read them again.
  const bool repeats = row.nine && row.line_graphics;
  const std::uint16_t* cells = row.cells;
  const std::uint8_t* font = row.font;
  const std::ptrdiff_t glyph_bytes = row.glyph_bytes;
  const CellColours* colours = row.colours;
  const std::int8_t* underlines = row.underline;
  const int lines = row.lines;
  const std::ptrdiff_t twin = row.twin;
  for (int c = 0; c + 1 < count; ++c, out += advance) {
    const std::uint16_t value = cells[c];
    const unsigned code = value & 0xFFu;
    const unsigned attribute = value >> 8;
    const unsigned repeat = repeats && code - 0xC0u < 0x20u ? 1u : 0u;
    paint_glyph_lines<Line, Twin, Lines>(Line(colours[attribute]), font + code * glyph_bytes, lines,
                                         repeat, underlines[attribute], out, stride, twin);
  }
  if (count > 0) paint_cell_lines_portable(cell_lines_of(row, count - 1), out, stride, false);
}

// The fonts' heights (16, 14 and 8 lines) with their loops unrolled, any other height with a
// loop.
template <typename Line, bool Twin>
inline void paint_source_cells_of_height(const CellRowSource& row, int count, std::uint8_t* out,
                                         std::ptrdiff_t advance, std::ptrdiff_t stride) {
  switch (row.lines) {
    case 16:
      return paint_source_cells<Line, Twin, 16>(row, count, out, advance, stride);
    case 14:
      return paint_source_cells<Line, Twin, 14>(row, count, out, advance, stride);
    case 8:
      return paint_source_cells<Line, Twin, 8>(row, count, out, advance, stride);
    default:
      return paint_source_cells<Line, Twin, 0>(row, count, out, advance, stride);
  }
}

#ifdef PCSCREEN_SIMD_X86

// The same with one 32-byte register a line. These are the portable templates' twins written
// out, so that every function that holds a 32-byte register is compiled for AVX2.
__attribute__((target("avx2"))) inline __m256i load(const std::uint8_t* at) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(at));
}

__attribute__((target("avx2"))) inline void store(std::uint8_t* at, __m256i line) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), line);
}

template <bool Twin, int Lines = 0>
__attribute__((target("avx2"))) inline void paint_glyph_lines_avx2(
    const CellColours& colours, const std::uint8_t* glyph, int lines, unsigned repeat,
    int underline, std::uint8_t* out, std::ptrdiff_t stride, std::ptrdiff_t twin) {
  const WideMask* masks = line_masks().data() + 256 * repeat;
  const __m256i background = load(colours.background.data());
  const __m256i difference = load(colours.difference.data());
  if constexpr (Lines > 0) lines = Lines;
  std::uint8_t* at = out;
#pragma GCC unroll 16
  for (int line = 0; line < lines; ++line, at += stride) {
    const __m256i mask = load(masks[glyph[line]].bytes.data());
    const __m256i value = _mm256_xor_si256(background, _mm256_and_si256(difference, mask));
    store(at, value);
    if constexpr (Twin) store(at + twin, value);
  }
  if (underline >= 0 && underline < lines) [[unlikely]] {
    const __m256i value = _mm256_xor_si256(background, difference);
    store(out + underline * stride, value);
    if constexpr (Twin) store(out + underline * stride + twin, value);
  }
}

__attribute__((target("avx2"))) void paint_spilling_avx2(const CellLines& cell, std::uint8_t* out,
                                                         std::ptrdiff_t stride) {
  const int glyph_lines = std::min(cell.glyph_lines, cell.lines);
  if (glyph_lines == cell.lines) {
    const unsigned repeat = cell.ninth_repeats ? 1u : 0u;
    if (cell.twin != 0) {
      paint_glyph_lines_avx2<true>(*cell.colours, cell.glyph, cell.lines, repeat, cell.underline,
                                   out, stride, cell.twin);
    } else {
      paint_glyph_lines_avx2<false>(*cell.colours, cell.glyph, cell.lines, repeat, cell.underline,
                                    out, stride, 0);
    }
    return;
  }
  const __m256i background = load(cell.colours->background.data());
  const __m256i difference = load(cell.colours->difference.data());
  for (int line = 0; line < cell.lines; ++line, out += stride) {
    const __m256i mask = load(mask_of(line_dots(cell, line, glyph_lines)));
    const __m256i value = _mm256_xor_si256(background, _mm256_and_si256(difference, mask));
    store(out, value);
    if (cell.twin != 0) store(out + cell.twin, value);
  }
}

template <bool Twin, int Lines>
__attribute__((target("avx2"))) inline void paint_source_cells_avx2(const CellRowSource& row,
                                                                    int count, std::uint8_t* out,
                                                                    std::ptrdiff_t advance,
                                                                    std::ptrdiff_t stride) {
  const bool repeats = row.nine && row.line_graphics;
  const std::uint16_t* cells = row.cells;
  const std::uint8_t* font = row.font;
  const std::ptrdiff_t glyph_bytes = row.glyph_bytes;
  const CellColours* colours = row.colours;
  const std::int8_t* underlines = row.underline;
  const int lines = row.lines;
  const std::ptrdiff_t twin = row.twin;
  for (int c = 0; c + 1 < count; ++c, out += advance) {
    const std::uint16_t value = cells[c];
    const unsigned code = value & 0xFFu;
    const unsigned attribute = value >> 8;
    const unsigned repeat = repeats && code - 0xC0u < 0x20u ? 1u : 0u;
    paint_glyph_lines_avx2<Twin, Lines>(colours[attribute], font + code * glyph_bytes, lines,
                                        repeat, underlines[attribute], out, stride, twin);
  }
  if (count > 0) paint_cell_lines_portable(cell_lines_of(row, count - 1), out, stride, false);
}

template <bool Twin>
__attribute__((target("avx2"))) inline void paint_source_cells_of_height_avx2(
    const CellRowSource& row, int count, std::uint8_t* out, std::ptrdiff_t advance,
    std::ptrdiff_t stride) {
  switch (row.lines) {
    case 16:
      return paint_source_cells_avx2<Twin, 16>(row, count, out, advance, stride);
    case 14:
      return paint_source_cells_avx2<Twin, 14>(row, count, out, advance, stride);
    case 8:
      return paint_source_cells_avx2<Twin, 8>(row, count, out, advance, stride);
    default:
      return paint_source_cells_avx2<Twin, 0>(row, count, out, advance, stride);
  }
}

__attribute__((target("avx2"))) void paint_cell_lines_avx2(const CellLines& cell, std::uint8_t* out,
                                                           std::ptrdiff_t stride, bool spill) {
  if (!spill) {
    paint_cell_lines_portable(cell, out, stride, false);
    return;
  }
  paint_spilling_avx2(cell, out, stride);
}

// The row's cells in one call, so that the painter is inlined into the loop over them.
__attribute__((target("avx2"))) void paint_cell_row_avx2(const CellLines* cells, int count,
                                                         std::uint8_t* out, std::ptrdiff_t advance,
                                                         std::ptrdiff_t stride) {
  for (int c = 0; c < count; ++c, out += advance)
    paint_cell_lines_avx2(cells[c], out, stride, c + 1 < count);
}

__attribute__((target("avx2"))) void paint_source_row_avx2(const CellRowSource& row, int count,
                                                           std::uint8_t* out,
                                                           std::ptrdiff_t advance,
                                                           std::ptrdiff_t stride) {
  if (row.twin != 0) {
    paint_source_cells_of_height_avx2<true>(row, count, out, advance, stride);
  } else {
    paint_source_cells_of_height_avx2<false>(row, count, out, advance, stride);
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
  if (spill) {
    paint_spilling<PortableLine>(cell, out, stride);
    return;
  }
  // The last cell of a row: exactly its own bytes, as two 16-byte halves that overlap, the
  // second ending at the cell's last byte (each byte is worked out on its own, so the second
  // half is read from the colours and the mask at its own offset).
  const CellColours& colours = *cell.colours;
  const std::size_t tail = cell.nine ? 27 - 16 : 24 - 16;
  const Bytes16 back_low = load16(colours.background.data());
  const Bytes16 back_tail = load16(colours.background.data() + tail);
  const Bytes16 difference_low = load16(colours.difference.data());
  const Bytes16 difference_tail = load16(colours.difference.data() + tail);
  const int glyph_lines = std::min(cell.glyph_lines, cell.lines);
  for (int line = 0; line < cell.lines; ++line, out += stride) {
    const std::uint8_t* mask = mask_of(line_dots(cell, line, glyph_lines));
    const Bytes16 low = back_low ^ (difference_low & load16(mask));
    const Bytes16 high = back_tail ^ (difference_tail & load16(mask + tail));
    store16(out, low);
    store16(out + tail, high);
    if (cell.twin != 0) {
      store16(out + cell.twin, low);
      store16(out + cell.twin + tail, high);
    }
  }
}

void paint_cell_row_portable(const CellLines* cells, int count, std::uint8_t* out,
                             std::ptrdiff_t advance, std::ptrdiff_t stride) {
  for (int c = 0; c < count; ++c, out += advance)
    paint_cell_lines_portable(cells[c], out, stride, c + 1 < count);
}

CellLines cell_lines_of(const CellRowSource& row, int column) {
  const std::uint16_t value = row.cells[column];
  const unsigned code = value & 0xFFu;
  const unsigned attribute = value >> 8;
  CellLines cell;
  cell.glyph = row.font + code * row.glyph_bytes;
  cell.glyph_lines = static_cast<int>(row.glyph_bytes);
  cell.lines = row.lines;
  cell.nine = row.nine;
  cell.ninth_repeats = row.nine && row.line_graphics && code - 0xC0u < 0x20u;
  cell.underline = row.underline[attribute];
  cell.colours = &row.colours[attribute];
  cell.twin = row.twin;
  return cell;
}

void paint_source_row_portable(const CellRowSource& row, int count, std::uint8_t* out,
                               std::ptrdiff_t advance, std::ptrdiff_t stride) {
  if (row.twin != 0) {
    paint_source_cells_of_height<PortableLine, true>(row, count, out, advance, stride);
  } else {
    paint_source_cells_of_height<PortableLine, false>(row, count, out, advance, stride);
  }
}

CellPainterChoice cell_line_painter_for(simd::Path path) {
#ifdef PCSCREEN_SIMD_X86
  if (path >= simd::Path::avx2) {
    return {paint_cell_lines_avx2, paint_cell_row_avx2, paint_source_row_avx2, simd::Path::avx2};
  }
#else
  (void)path;
#endif
  return {paint_cell_lines_portable, paint_cell_row_portable, paint_source_row_portable,
          simd::Path::portable};
}

const CellPainterChoice& cell_line_painter() {
  static const CellPainterChoice choice = cell_line_painter_for(simd::path());
  return choice;
}

}  // namespace pcscreen::frontend
