// SPDX-License-Identifier: MIT
#include "screen/text_writer.hpp"

#include <algorithm>
#include <span>
#include <vector>

#include "screen/cell_image.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::screen {

namespace {

constexpr std::uint8_t kRetraceBit = 0x01;  // port 3DAh bit 0: horizontal retrace or blanking

// Waits for the start of a horizontal retrace: first out of the one in progress, if any, then
// into the next, so that the store lands while the card does not read its memory.
void wait_for_retrace_start(platform::DisplayPorts& ports) {
  for (std::uint32_t polls = 0; polls < kRetracePollLimit; ++polls) {
    if ((ports.colour_status() & kRetraceBit) == 0) break;
  }
  // Having left any retrace in progress, this catches the next one at its start; joining one
  // halfway could leave too little of it for the store.
  for (std::uint32_t polls = 0; polls < kRetracePollLimit; ++polls) {
    if ((ports.colour_status() & kRetraceBit) != 0) break;
  }
}

// `cells` holds two bytes for each cell, so its size must be even. Each pair goes out as one word,
// character and attribute together.
void store_with_retrace_wait(driver::DriverState& state, FarPtr destination,
                             std::span<const std::uint8_t> cells) {
  platform::Door& door = state.pc.door;
  // An interrupt between seeing the retrace and storing the cell could delay the store until the
  // card reads its memory again.
  door.disable_interrupts();
  for (std::size_t k = 0; k < cells.size(); k += 2) {
    wait_for_retrace_start(state.pc.ports);
    door.write16(destination.plus(static_cast<std::uint32_t>(k)), load_cell(&cells[k]));
  }
  door.enable_interrupts();
}

}  // namespace

void text_writer(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                 std::uint16_t width, std::uint16_t height) {
  // Read as signed, so sizes from 8000h up count as negative and draw nothing.
  const auto w = static_cast<std::int16_t>(width);
  const auto h = static_cast<std::int16_t>(height);
  if (w <= 0 || h <= 0) return;
  CellImage shadow = shadow_image(state);
  const FarPtr video = state.life.video_buffer;
  if (!shadow.exists() || video.is_null()) return;

  const std::uint32_t columns = state.info.columns();
  // An 80 x 25 screen gives 2000 cells; the cap matters when the reported size exceeds the window.
  const std::uint32_t video_cells = std::min(columns * state.info.rows(), kTextWindowCells);
  const std::uint64_t max_cols = state.display.max_cols;
  std::vector<std::uint8_t> fallback;

  for (std::int32_t y = 0; y < h; ++y) {
    const std::uint64_t r = std::uint64_t{row} + static_cast<std::uint64_t>(y);
    // The same cell has two indexes because the row lengths may differ: with `max_cols` 132 and 80
    // video columns, col 5 of row 2 is cell 269 in the image and 165 in video memory.
    const std::uint64_t source = r * max_cols + col;
    const std::uint64_t target = r * columns + col;
    // Passing this check also keeps `video_cells - target` below from going under zero.
    if (source >= shadow.cells() || target >= video_cells) break;  // later rows lie further on
    const auto count =
        std::min(shadow.inside(source, w), static_cast<std::uint32_t>(video_cells - target));

    const auto first = static_cast<std::uint32_t>(source);
    std::span<const std::uint8_t> cells = shadow.direct(first, count);
    // An empty span means the image offers no direct view of these cells, so they are copied into
    // `fallback`, whose storage is reused from row to row.
    if (cells.empty()) {
      fallback.resize(std::size_t{count} * 2);
      shadow.read_bytes(first, fallback);
      cells = fallback;
    }
    // `target` is below 4000h here, so the byte offset is at most 7FFEh.
    const FarPtr destination = video.plus(static_cast<std::uint32_t>(target) * 2u);
    if (state.life.snow_guard) {
      store_with_retrace_wait(state, destination, cells);
    } else {
      state.pc.door.write_bytes(destination, cells);
    }
  }
}

}  // namespace pcscreen::screen
