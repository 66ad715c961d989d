// SPDX-License-Identifier: MIT
#include "screen/cell_operations.hpp"

#include <algorithm>
#include <vector>

#include "display/attributes.hpp"
#include "screen/cell_image.hpp"
#include "screen/refresh.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::screen {

namespace {

// Edits runs and rectangles of cells in the shadow image, then passes the caller's area to
// refresh(); read_text() only reads and does not refresh. New attributes go through the active
// mapper before they are stored. Cells are addressed by linear index, so a run wider than the rest
// of its row carries on into the next one. Each run is clipped with inside(), which leaves no
// cells to touch when the image is missing.
std::uint8_t map_attribute(driver::DriverState& state, std::uint16_t attribute) {
  return display::active_mapper(state)(attribute);
}

// Image index of the cell `k` rows below (col, row).
std::uint64_t index_of(const driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                       std::int32_t k = 0) {
  // The sum is taken in 64 bits so that a large row cannot wrap back into the image. With 80
  // columns, col 5, row 2 and k 1 give 3 * 80 + 5 = 245.
  return (std::uint64_t{row} + static_cast<std::uint64_t>(k)) * state.display.max_cols + col;
}

// Moves the run of `width` cells at `from` to `to`, as if through a copy, so the run may
// overlap itself. Only cells whose source and destination both lie in the image move.
void move_run(CellImage& shadow, std::uint64_t from, std::uint64_t to, std::int32_t width) {
  // The shorter side decides: in an image of 2000 cells, moving 80 cells from 1960 to 1880 moves
  // only 40.
  const std::uint32_t n = std::min(shadow.inside(from, width), shadow.inside(to, width));
  if (n == 0) return;
  std::vector<std::uint16_t> cells(n);
  // The whole run is read before any of it is written, which is what lets source and destination
  // overlap.
  shadow.read(static_cast<std::uint32_t>(from), cells);
  shadow.write(static_cast<std::uint32_t>(to), cells);
}

void fill_run(CellImage& shadow, std::uint64_t at, std::int32_t width, std::uint16_t cell) {
  // A nonzero n means `at` is below the 32-bit cell count, so the cast below loses nothing.
  const std::uint32_t n = shadow.inside(at, width);
  if (n > 0) shadow.fill(static_cast<std::uint32_t>(at), n, cell);
}

// A zero or negative size makes the rectangle operations return with no cell changed and no
// refresh.
bool positive(std::int16_t width, std::int16_t height) {
  return width > 0 && height > 0;
}

}  // namespace

void write_text(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                std::int16_t count, FarPtr text, std::uint16_t attribute) {
  const std::uint8_t a = map_attribute(state, attribute);
  CellImage shadow = shadow_image(state);
  const std::uint64_t start = index_of(state, col, row);
  if (const std::uint32_t n = shadow.inside(start, count); n > 0) {
    std::vector<std::uint8_t> characters(n);
    // Reads only the clipped length: a count of 10 with 4 cells left in the image takes 4 bytes
    // from `text`.
    state.pc.door.read_bytes(text, characters);
    std::vector<std::uint16_t> cells(n);
    for (std::uint32_t k = 0; k < n; ++k)
      cells[k] = make_cell(characters[k], a);
    shadow.write(static_cast<std::uint32_t>(start), cells);
  }
  // Runs even when no cell was written, and gets the count as passed, not the clipped one.
  refresh(state, col, row, count, 1);
}

void read_text(driver::DriverState& state, std::uint16_t col, std::uint16_t row, std::int16_t count,
               FarPtr dest) {
  CellImage shadow = shadow_image(state);
  const std::uint64_t start = index_of(state, col, row);
  const std::uint32_t n = shadow.inside(start, count);
  if (n == 0 || dest.is_null()) return;
  std::vector<std::uint16_t> cells(n);
  shadow.read(static_cast<std::uint32_t>(start), cells);
  std::vector<std::uint8_t> characters(n);
  // The cast drops the attribute in the high byte, so 0741h gives 41h. No terminating NUL is
  // added.
  for (std::uint32_t k = 0; k < n; ++k)
    characters[k] = static_cast<std::uint8_t>(cells[k]);
  state.pc.door.write_bytes(dest, characters);
}

void fill_rect(driver::DriverState& state, std::uint16_t col, std::uint16_t row, std::int16_t width,
               std::int16_t height, std::uint16_t character, std::uint16_t attribute) {
  const std::uint16_t fill =
      make_cell(static_cast<std::uint8_t>(character), map_attribute(state, attribute));
  if (!positive(width, height)) return;
  CellImage shadow = shadow_image(state);
  for (std::int32_t k = 0; k < height; ++k) {
    const std::uint64_t at = index_of(state, col, row, k);
    if (at >= shadow.cells()) break;  // this row and every later one lie past the image
    fill_run(shadow, at, width, fill);
  }
  refresh(state, col, row, width, height);
}

void scroll_up(driver::DriverState& state, std::uint16_t col, std::uint16_t row, std::int16_t width,
               std::int16_t height, std::uint16_t character, std::uint16_t attribute) {
  const std::uint16_t fill =
      make_cell(static_cast<std::uint8_t>(character), map_attribute(state, attribute));
  if (!positive(width, height)) return;
  CellImage shadow = shadow_image(state);
  // Goes from the top down so that each row is copied before it is overwritten. With height 3, row
  // 1 moves to 0 and row 2 to 1, then row 2 is filled; with height 1 only the fill happens.
  for (std::int32_t k = 0; k + 1 < height; ++k) {
    const std::uint64_t from = index_of(state, col, row, k + 1);
    if (from >= shadow.cells()) break;  // nothing further down lies in the image
    move_run(shadow, from, index_of(state, col, row, k), width);
  }
  // Reached after an early break too; fill_run() clips whatever lies past the image.
  fill_run(shadow, index_of(state, col, row, height - 1), width, fill);
  refresh(state, col, row, width, height);
}

void scroll_down(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                 std::int16_t width, std::int16_t height, std::uint16_t character,
                 std::uint16_t attribute) {
  const std::uint16_t fill =
      make_cell(static_cast<std::uint8_t>(character), map_attribute(state, attribute));
  if (!positive(width, height)) return;
  CellImage shadow = shadow_image(state);
  // Goes from the bottom up, since the other order would copy the top row into every row below.
  // Rows past the image come first here, so the loop cannot stop at one; move_run() skips it and
  // higher rows still move.
  for (std::int32_t k = height - 1; k >= 1; --k) {
    move_run(shadow, index_of(state, col, row, k - 1), index_of(state, col, row, k), width);
  }
  // The top row has already been copied down, so it can be overwritten now.
  fill_run(shadow, index_of(state, col, row), width, fill);
  refresh(state, col, row, width, height);
}

void set_rect_attr(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                   std::int16_t width, std::int16_t height, std::uint16_t attribute) {
  const std::uint8_t a = map_attribute(state, attribute);
  if (!positive(width, height)) return;
  CellImage shadow = shadow_image(state);
  std::vector<std::uint16_t> cells;
  for (std::int32_t k = 0; k < height; ++k) {
    const std::uint64_t at = index_of(state, col, row, k);
    const std::uint32_t n = shadow.inside(at, width);
    if (n == 0) break;  // this row and every later one lie past the image
    // The last row may be cut short by the end of the image, and read() fills exactly as many
    // cells as the buffer holds.
    cells.resize(n);
    shadow.read(static_cast<std::uint32_t>(at), cells);
    // Keeps the character and replaces the attribute: 0741h with `a` 1Fh becomes 1F41h.
    for (std::uint16_t& cell : cells)
      cell = make_cell(static_cast<std::uint8_t>(cell), a);
    shadow.write(static_cast<std::uint32_t>(at), cells);
  }
  refresh(state, col, row, width, height);
}

}  // namespace pcscreen::screen
