// SPDX-License-Identifier: MIT
#include "windows/window_cells.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/driver_data.hpp"
#include "screen/cell_image.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::windows {

namespace {

using Layout = WindowRecordLayout;
// A cell is two bytes, so this is the most cells one piece may hold when it passes through the row
// swap buffer.
constexpr std::uint32_t kBufferCells = platform::DriverDataLayout::kRowSwapBufferSize / 2;

// One block copy between two places of emulated memory, directly where both are plain RAM.
void copy_block(platform::Door& door, FarPtr from, FarPtr to, std::uint32_t bytes) {
  const std::span<std::uint8_t> source = door.ram_span(from, bytes);
  const std::span<std::uint8_t> dest = door.ram_span(to, bytes);
  if (!source.empty() && !dest.empty()) {
    std::memmove(dest.data(), source.data(), bytes);
    return;
  }
  // Taken when either side is not plain RAM. `bytes` must not exceed this array, or first(bytes)
  // would run past it; the swap keeps to that with pieces of at most kBufferCells cells.
  std::array<std::uint8_t, platform::DriverDataLayout::kRowSwapBufferSize> staging{};
  const std::span<std::uint8_t> piece = std::span(staging).first(bytes);
  door.read_bytes(from, piece);
  door.write_bytes(to, piece);
}

}  // namespace

void swap_window_cells(driver::DriverState& state, const WindowRecord& record) {
  platform::Door& door = state.pc.door;
  const auto width = static_cast<std::int16_t>(record.word(Layout::kWidth));
  const auto height = static_cast<std::int16_t>(record.word(Layout::kHeight));
  if (width <= 0 || height <= 0) return;
  const std::uint16_t col = record.word(Layout::kCol);
  const std::uint16_t row = record.word(Layout::kRow);
  const std::uint32_t save_cells = record.word(Layout::kSaveBytes) / 2u;
  screen::CellImage shadow = screen::shadow_image(state);
  const FarPtr buffer = state.data.row_swap_buffer();

  for (std::int32_t r = 0; r < height; ++r) {
    // Worked in 64 bits, since a large row times max_cols can pass 32 bits. With 80 columns, row 2
    // and col 10, r = 1 gives (2 + 1) * 80 + 10 = 250.
    const std::uint64_t at =
        (std::uint64_t{row} + static_cast<std::uint64_t>(r)) * state.display.max_cols + col;
    const std::uint32_t first_saved =
        static_cast<std::uint32_t>(r) * static_cast<std::uint32_t>(width);
    // Neither index shrinks as r grows, so once one is past its end no later row has cells to
    // exchange.
    if (at >= shadow.cells() || first_saved >= save_cells) break;
    // With width 10 and save_bytes 50 there are 25 saved cells: rows 0 and 1 exchange up to 10
    // each, row 2 up to 5, and row 3 ends the loop.
    const std::uint32_t n = std::min(shadow.inside(at, width), save_cells - first_saved);
    for (std::uint32_t done = 0; done < n; done += kBufferCells) {
      const std::uint32_t bytes = std::min(kBufferCells, n - done) * 2u;
      const FarPtr screen_cells = shadow.at(static_cast<std::uint32_t>(at) + done);
      const FarPtr saved_cells = record.save_cell(first_saved + done);
      // The screen cells must reach the buffer before the second copy overwrites them.
      copy_block(door, screen_cells, buffer, bytes);
      copy_block(door, saved_cells, screen_cells, bytes);
      copy_block(door, buffer, saved_cells, bytes);
    }
  }
}

// `count` is not checked here against the save area; fill_record caps it at save_bytes / 2.
void fill_save_area(driver::DriverState& state, const WindowRecord& record, std::uint32_t count,
                    std::uint16_t cell) {
  platform::Door& door = state.pc.door;
  const std::span<std::uint8_t> direct = door.ram_span(record.save_cell(0), std::size_t{count} * 2);
  for (std::uint32_t k = 0; k < count; ++k) {
    if (!direct.empty()) {
      screen::store_cell(&direct[std::size_t{k} * 2], cell);
    } else {
      door.write16(record.save_cell(k), cell);
    }
  }
}

}  // namespace pcscreen::windows
