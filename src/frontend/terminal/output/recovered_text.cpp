// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/recovered_text.hpp"

#include <algorithm>

#include "frontend/render/cp437.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/frames/frame_reader.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen::frontend::terminal {

// Turns a planar graphics frame into a text snapshot. read() fetches the frame, has recovery_ fill
// screen_ with the characters it finds, and builds each row of terminal cells, calling
// picture_cell() where a cell has no glyph. picture_cell() takes its dots from recovery_ and its
// cell height from screen_, so it relies on the recover() call made before it. Each new row is
// compared with the snapshot's own, and only a row that differs is copied and marked.
TermCell RecoveredText::picture_cell(const std::array<Rgb, 16>& colours, int col, int row) {
  const int height = screen_.grid.cell_height;
  cell_dots_.resize(static_cast<std::size_t>(8 * height));
  const CellDots& dots = recovery_.dots();
  for (int y = 0; y < height; ++y) {
    // Each dot has a byte of the word, the leftmost the lowest, with its colour index in the low
    // four bits: x = 2 reads bits 16 to 19.
    const std::uint64_t line = dots.line(row * height + y)[col];
    for (int x = 0; x < 8; ++x)
      cell_dots_[static_cast<std::size_t>(y * 8 + x)] = colours[(line >> (8 * x)) & 0x0F];
  }
  const BlockCell block = choose_block(cell_dots_.data(), 8, height, symbols_);
  if (block.symbol == U' ') return blank_cell(term_colour(block.bg, depth_));
  return make_cell(block.symbol, term_colour(block.fg, depth_), term_colour(block.bg, depth_),
                   false, false);
}

bool RecoveredText::read(const pc::Machine& machine, TextSnapshot& out) {
  const DisplayHardware hardware = display_hardware_of(machine);
  std::optional<PlanarFrame> frame = read_planar_frame(hardware, std::move(words_));
  if (!frame) return false;
  const bool recovered = recovery_.recover(*frame, glyph_fonts_of(hardware), screen_);
  // The word buffer is taken back before the failure return, so a frame without text still hands
  // it on to the next read.
  words_ = std::move(frame->words);
  if (!recovered) return false;

  std::array<TermColour, 16> colour{};
  for (std::size_t i = 0; i < colour.size(); ++i)
    colour[i] = term_colour(frame->colours[i], depth_);
  const bool resized = out.grid.cols != screen_.cols || out.grid.rows != screen_.rows;
  if (resized) out.grid = CellGrid(screen_.cols, screen_.rows, kUnknownCell);
  out.all_changed = resized;
  out.changed_rows.assign(static_cast<std::size_t>(screen_.rows), false);
  std::vector<TermCell> row_cells(static_cast<std::size_t>(screen_.cols));
  for (int row = 0; row < screen_.rows; ++row) {
    for (int col = 0; col < screen_.cols; ++col) {
      const RecoveredCell& cell = screen_.at(col, row);
      row_cells[static_cast<std::size_t>(col)] =
          cell.glyph ? make_cell(cp437_to_unicode(cell.code), colour[cell.fg], colour[cell.bg],
                                 false, false)
                     : picture_cell(frame->colours, col, row);
    }
    TermCell* shown = out.grid.row(row);
    if (!std::equal(row_cells.begin(), row_cells.end(), shown)) {
      std::copy(row_cells.begin(), row_cells.end(), shown);
      out.changed_rows[static_cast<std::size_t>(row)] = true;
    }
  }
  // Reset on each successful read, so a cursor from an earlier one does not linger when recovery
  // finds none.
  out.cursor = CursorState{};
  if (screen_.cursor_col) {
    out.cursor = CursorState{true, screen_.cursor_row, *screen_.cursor_col, CursorShape::kBlock};
  }
  return true;
}

}  // namespace pcscreen::frontend::terminal
