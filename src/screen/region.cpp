// SPDX-License-Identifier: MIT
#include "screen/region.hpp"

#include <algorithm>
#include <span>
#include <vector>

#include "screen/cell_image.hpp"
#include "screen/refresh.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::screen {

namespace {

// The cell index of column `col` in the rectangle's row `k`, counted along image rows of
// `max_cols` cells: with 80 columns, col 5, row 2 and k 1 it is 3 * 80 + 5 = 245. The sum is made
// in 64 bits so that a large row from the host cannot wrap round to an index inside the image.
std::uint64_t index_of(const driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                       std::int32_t k) {
  return (std::uint64_t{row} + static_cast<std::uint64_t>(k)) * state.display.max_cols + col;
}

// Two bytes a cell plus the four header bytes must fit one word: 32765 cells take 65534 bytes and
// fit, 32766 would take 65536 and do not. Widening before the doubling keeps a huge count from
// wrapping to a small size.
bool fits_one_block(std::uint32_t cells) {
  return std::uint64_t{cells} * 2 + RegionBlockLayout::kCells <= RegionBlockLayout::kLargestBlock;
}

// Rows lie packed at the block's own width, not the screen's: row 2 of an 80-cell block starts at
// 4 + 160 * 2 = 324. Callers check `fits_one_block` first, which keeps the product small.
FarPtr block_row(FarPtr block, std::int32_t k, std::int32_t width) {
  return block.plus(RegionBlockLayout::kCells + static_cast<std::uint32_t>(k * width) * 2u);
}

// Offset word first, then segment, the order in which x86 code loads a far pointer.
void write_far_ptr(platform::Door& door, FarPtr at, FarPtr value) {
  door.write16(at, value.offset);
  door.write16(at.plus(2), value.segment);
}

}  // namespace

std::uint32_t region_cells(std::int16_t width, std::int16_t height) {
  if (width <= 0 || height <= 0) return 0;
  return static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height);
}

void save_region(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                 std::int16_t width, std::int16_t height, FarPtr block_out) {
  if (block_out.is_null()) return;
  platform::Door& door = state.pc.door;
  const std::uint32_t cells = region_cells(width, height);
  FarPtr block{};
  if (fits_one_block(cells) && !state.life.services.is_null()) {
    // The narrowing loses nothing after `fits_one_block`. An empty rectangle still takes a block
    // of 4 bytes, the header alone.
    block = state.host().alloc(static_cast<std::uint16_t>(cells * 2 + RegionBlockLayout::kCells));
  }
  if (!block.is_null()) {
    door.write16(block.plus(RegionBlockLayout::kWidth), static_cast<std::uint16_t>(width));
    door.write16(block.plus(RegionBlockLayout::kHeight), static_cast<std::uint16_t>(height));
    CellImage shadow = shadow_image(state);
    // The header keeps the sizes as given, but a negative width must not reach the vector's size,
    // where it would turn into an enormous count.
    const std::int32_t w = cells == 0 ? 0 : width;
    const std::int32_t h = cells == 0 ? 0 : height;
    std::vector<std::uint16_t> line(static_cast<std::size_t>(w));
    std::vector<std::uint8_t> bytes(line.size() * 2);
    for (std::int32_t k = 0; k < h; ++k) {
      // `line` is reused, so without this a row partly outside the image would save cells left
      // from the row before.
      std::fill(line.begin(), line.end(), 0);
      const std::uint64_t at = index_of(state, col, row, k);
      if (const std::uint32_t n = shadow.inside(at, w); n > 0) {
        shadow.read(static_cast<std::uint32_t>(at), std::span(line).first(n));
      }
      for (std::size_t c = 0; c < line.size(); ++c)
        store_cell(&bytes[c * 2], line[c]);
      door.write_bytes(block_row(block, k, w), bytes);
    }
  }
  // Reached on failure too, so the host finds a null pointer there and not an old value.
  write_far_ptr(door, block_out, block);
}

void restore_region(driver::DriverState& state, FarPtr block, std::uint16_t col,
                    std::uint16_t row) {
  if (block.is_null()) return;
  platform::Door& door = state.pc.door;
  const auto width = static_cast<std::int16_t>(door.read16(block.plus(RegionBlockLayout::kWidth)));
  const auto height =
      static_cast<std::int16_t>(door.read16(block.plus(RegionBlockLayout::kHeight)));
  // A header describing more cells than any block can hold was not written by save_region;
  // nothing past the header is read then.
  if (const std::uint32_t cells = region_cells(width, height); cells > 0 && fits_one_block(cells)) {
    CellImage shadow = shadow_image(state);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * 2);
    std::vector<std::uint16_t> line(static_cast<std::size_t>(width));
    for (std::int32_t k = 0; k < height; ++k) {
      const std::uint64_t at = index_of(state, col, row, k);
      const std::uint32_t n = shadow.inside(at, width);
      // The block's row offset comes from `k`, so skipping a row does not shift the ones after it.
      if (n == 0) continue;
      door.read_bytes(block_row(block, k, width), std::span(bytes).first(std::size_t{n} * 2));
      for (std::uint32_t c = 0; c < n; ++c)
        line[c] = load_cell(&bytes[c * 2]);
      shadow.write(static_cast<std::uint32_t>(at), std::span(line).first(n));
    }
  }
  // The shadow cells must be in place before this call, since it draws from them.
  refresh(state, col, row, width, height);
  // The block goes back even when its header was rejected, so the host must not use the pointer
  // again.
  if (!state.life.services.is_null()) state.host().free(block);
}

}  // namespace pcscreen::screen
