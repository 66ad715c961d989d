// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "frontend/render/rgb_image.hpp"
#include "simd/simd_path.hpp"

namespace pcscreen::frontend {

// One attribute's colours over the nine dots of a cell line: 27 RGB bytes, then zeros.
struct alignas(32) CellColours {
  std::array<std::uint8_t, 32> background{};
  std::array<std::uint8_t, 32> difference{};  // foreground ^ background

  CellColours() = default;
  CellColours(Rgb foreground, Rgb background);
};

// The lines of one text cell, eight or nine dots wide, one dot a pixel.
struct CellLines {
  const std::uint8_t* glyph = nullptr;  // the glyph's rows in the font
  int glyph_lines = 0;                  // how many of them the font holds (rows below are blank)
  int lines = 0;                        // how many lines to paint
  bool nine = false;                    // nine dots wide
  bool ninth_repeats = false;           // the ninth dot repeats the eighth (line characters)
  int underline = -1;                   // the line painted all foreground, or -1
  const CellColours* colours = nullptr;
  // When not zero, each line is stored again this many bytes further on: the second scan line
  // of a double-scanned mode, painted from the same registers instead of copied.
  std::ptrdiff_t twin = 0;
};

// Paints a cell's lines at `out`, `stride` bytes apart: 24 or 27 bytes a line. With `spill`
// set a painter may also write up to 32 bytes a line, bytes that a cell to the right paints
// over afterwards.
using CellLinePainter = void (*)(const CellLines& cell, std::uint8_t* out, std::ptrdiff_t stride,
                                 bool spill);

// Plain C++, for every machine.
void paint_cell_lines_portable(const CellLines& cell, std::uint8_t* out, std::ptrdiff_t stride,
                               bool spill);

// Paints `count` cells side by side, the first at `out` and each next one `advance` bytes on
// (24 or 27): each as a CellLinePainter with spilling, but the last exactly.
using CellRowPainter = void (*)(const CellLines* cells, int count, std::uint8_t* out,
                                std::ptrdiff_t advance, std::ptrdiff_t stride);

void paint_cell_row_portable(const CellLines* cells, int count, std::uint8_t* out,
                             std::ptrdiff_t advance, std::ptrdiff_t stride);

// A character row as the text frame holds it, for a row painter that looks each cell's glyph
// and colours up itself as it paints: nothing is prepared for the cells first. Every glyph
// holds all the lines painted.
struct CellRowSource {
  const std::uint16_t* cells = nullptr;  // character low byte, attribute high byte
  const std::uint8_t* font = nullptr;    // glyph_bytes bytes a glyph
  std::ptrdiff_t glyph_bytes = 0;
  const CellColours* colours = nullptr;    // by attribute, all 256
  const std::int8_t* underline = nullptr;  // by attribute: the line painted all foreground, or -1
  int lines = 0;                           // how many lines to paint, at most glyph_bytes
  bool nine = false;                       // nine dots wide
  bool line_graphics = false;  // with nine dots, C0h-DFh repeat their eighth dot in the ninth
  std::ptrdiff_t twin = 0;     // as in CellLines
};

// The same cell as CellLines describes it.
CellLines cell_lines_of(const CellRowSource& row, int column);

// Paints `count` cells of `row` side by side as a CellRowPainter does.
using CellSourceRowPainter = void (*)(const CellRowSource& row, int count, std::uint8_t* out,
                                      std::ptrdiff_t advance, std::ptrdiff_t stride);

void paint_source_row_portable(const CellRowSource& row, int count, std::uint8_t* out,
                               std::ptrdiff_t advance, std::ptrdiff_t stride);

// A painter, the row painters over it and the path they take.
struct CellPainterChoice {
  CellLinePainter paint;
  CellRowPainter paint_row;
  CellSourceRowPainter paint_source_row;
  simd::Path path;
};

// The fastest painter within `path`: one 32-byte store a line from AVX2 up.
CellPainterChoice cell_line_painter_for(simd::Path path);
// The painter of the path this run takes.
const CellPainterChoice& cell_line_painter();

}  // namespace pcscreen::frontend
