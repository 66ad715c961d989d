// SPDX-License-Identifier: MIT
#include "windows/window_operations.hpp"

#include <algorithm>

#include "display/attributes.hpp"
#include "graphics/graphics_mode.hpp"
#include "graphics/pixel_operations.hpp"
#include "screen/cell_image.hpp"
#include "screen/presentation.hpp"
#include "screen/refresh.hpp"
#include "state/driver_state.hpp"
#include "windows/host_handles.hpp"
#include "windows/window_cells.hpp"
#include "windows/window_chain.hpp"
#include "windows/window_pixels.hpp"
#include "windows/window_record.hpp"

namespace pcscreen::windows {

namespace {

using Layout = WindowRecordLayout;
constexpr std::uint16_t kRecordOverhead = Layout::kHeaderBytes + Layout::kTrailerBytes;

bool positive(std::uint16_t word) {
  return static_cast<std::int16_t>(word) > 0;
}

// Chunks for the window's pixels: how many text rows fit one block of the host's chunk_bytes,
// and how many blocks cover the height. A block that holds no whole row leaves both 0.
void plan_chunks(driver::DriverState& state, WindowPlan& plan) {
  const std::uint16_t bytes_per_row =
      graphics::pixel_bytes(state, plan.width, 1, chain_planes(state));
  plan.state = WS_PIXELS_SAVED;
  const std::uint16_t chunk_bytes = HostHandles(state).chunk_bytes();
  plan.rows_per_chunk =
      bytes_per_row == 0 ? 0 : static_cast<std::uint16_t>(chunk_bytes / bytes_per_row);
  plan.chunk_count =
      plan.rows_per_chunk == 0
          ? 0
          : static_cast<std::uint16_t>((std::uint32_t{plan.height} + plan.rows_per_chunk - 1) /
                                       plan.rows_per_chunk);
  plan.table_bytes = static_cast<std::uint16_t>(2u * plan.chunk_count);
}

// Handles for every chunk, top first. When the host refuses one, those already had go back,
// last first, the refused entry keeps FFFFh, and the window's pixels count as lost.
std::uint16_t take_chunk_handles(driver::DriverState& state, WindowRecord& record,
                                 std::uint16_t save_bytes, std::uint16_t chunk_count) {
  platform::Door& door = state.pc.door;
  HostHandles handles(state);
  for (std::uint16_t i = 0; i < chunk_count; ++i) {
    const std::uint16_t handle = handles.alloc();
    door.write16(record.handle_entry(save_bytes, i), handle);
    if (handle == HostHandles::kNone) {
      for (std::uint16_t j = i; j-- > 0;)
        handles.free(door.read16(record.handle_entry(save_bytes, j)));
      return WS_PIXELS_LOST;
    }
  }
  return WS_PIXELS_SAVED;
}

// The record's fields from the plan, and its initial cells.
void fill_record(driver::DriverState& state, WindowRecord& record, std::uint16_t attribute,
                 std::uint8_t planes_below) {
  const WindowPlan& plan = state.windows.plan;
  const bool has_cells = positive(plan.width) && positive(plan.height);
  // A window without cells has a save area of no bytes, whatever an earlier measure planned.
  const std::uint16_t save_bytes = has_cells ? plan.save_bytes : 0;
  const auto planes = static_cast<std::uint8_t>(plan.planes & 0xFF);
  const std::uint16_t foreground = (attribute >> 8) & 0x0F;
  const std::uint16_t background = (attribute >> 12) & 0x0F;

  record.set_byte(Layout::kFirstSwap, 1);
  record.set_byte(Layout::kFgNotAboveBg, foreground <= background ? 1 : 0);
  record.set_word(Layout::kCol, plan.col);
  record.set_word(Layout::kRow, plan.row);
  record.set_word(Layout::kWidth, plan.width);
  record.set_word(Layout::kHeight, plan.height);
  record.set_word(Layout::kSaveBytes, save_bytes);
  record.set_byte(Layout::kPlanes, planes);
  record.set_byte(Layout::kPlanesBelow, planes_below);

  const std::uint16_t initial =
      planes != 0 ? 0x0000 : screen::make_cell(0x20, display::active_mapper(state)(attribute));
  const std::uint32_t cells =
      has_cells ? std::min<std::uint32_t>(std::uint32_t{plan.width} * plan.height, save_bytes / 2u)
                : 0;
  fill_save_area(state, record, cells, initial);

  std::uint16_t window_state = plan.state;
  if (window_state == WS_PIXELS_SAVED && planes_below == 0) {
    // The graphics windows below have closed since the measure: nothing is under this one to
    // keep.
    window_state = WS_CELLS_ONLY;
  } else if (window_state == WS_PIXELS_SAVED) {
    record.set_word(Layout::kRowsPerChunk, plan.rows_per_chunk);
    record.set_word(Layout::kChunkCount, plan.chunk_count);
    window_state = plan.chunk_count == 0
                       ? std::uint16_t{WS_PIXELS_LOST}
                       : take_chunk_handles(state, record, save_bytes, plan.chunk_count);
  }
  record.set_word(Layout::kState, window_state);
}

}  // namespace

std::uint16_t measure_window(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                             std::uint16_t width, std::uint16_t height, std::uint16_t planes) {
  WindowPlan& plan = state.windows.plan;
  plan.col = col;
  plan.row = row;
  plan.width = width;
  plan.height = height;
  plan.planes = planes;
  plan.state = WS_CELLS_ONLY;
  if (!positive(width) || !positive(height)) return kRecordOverhead;
  plan.save_bytes = static_cast<std::uint16_t>(std::uint32_t{width} * height * 2u);
  plan.table_bytes = 0;
  if (!state.current_window.is_null() && screen::graphics_active(state)) plan_chunks(state, plan);
  // A record the size word cannot describe would be reported smaller than the open fills it:
  // such a window keeps no cells and no pixels, and its record is the overhead alone.
  const std::uint32_t size =
      std::uint32_t{width} * height * 2u + std::uint32_t{plan.table_bytes} + kRecordOverhead;
  if (size > 0xFFFF) {
    plan.save_bytes = 0;
    plan.table_bytes = 0;
    plan.chunk_count = 0;
    plan.rows_per_chunk = 0;
    plan.state = WS_CELLS_ONLY;
  }
  return static_cast<std::uint16_t>(plan.save_bytes + plan.table_bytes + kRecordOverhead);
}

void open_window(driver::DriverState& state, FarPtr at, std::uint16_t attribute) {
  WindowRecord record(state.pc.door, at);
  const auto planes_below =
      static_cast<std::uint8_t>(state.current_window.is_null() ? 0 : chain_planes(state));
  if ((state.windows.plan.planes & 0xFF) != 0 && graphics::enter_graphics_if_possible(state) == 1) {
    record.set_prev(state.current_window);
    state.current_window = at;
    ++state.windows.chain_length;
  }
  fill_record(state, record, attribute, planes_below);
}

void swap_window(driver::DriverState& state, FarPtr at) {
  const WindowRecord record(state.pc.door, at);
  const bool graphics_window = record.byte(Layout::kPlanes) != 0;
  const bool first_swap = record.byte(Layout::kFirstSwap) != 0;
  if (graphics_window && first_swap) screen::flush(state);
  // Pixels move only while there is a graphics screen to take them from.
  const bool pixels = screen::graphics_active(state);
  switch (record.word(Layout::kState)) {
    case WS_PIXELS_SAVED:
      if (pixels) swap_window_pixels(state, record, first_swap);
      break;
    case WS_PIXELS_LOST:
      state.windows.image_lost = 1;
      break;
    default:
      break;
  }
  const std::uint16_t col = record.word(Layout::kCol);
  const std::uint16_t row = record.word(Layout::kRow);
  const std::uint16_t width = record.word(Layout::kWidth);
  const std::uint16_t height = record.word(Layout::kHeight);
  if (graphics_window && first_swap && pixels)
    graphics::fill_pixels(state, col, row, width, height, 1);
  swap_window_cells(state, record);
  screen::refresh(state, col, row, static_cast<std::int16_t>(width),
                  static_cast<std::int16_t>(height));
  WindowRecord(state.pc.door, at).set_byte(Layout::kFirstSwap, 0);
}

void close_window(driver::DriverState& state, FarPtr at) {
  const WindowRecord record(state.pc.door, at);
  if (record.word(Layout::kState) == WS_PIXELS_SAVED) {
    HostHandles handles(state);
    const std::uint16_t save_bytes = record.word(Layout::kSaveBytes);
    const std::uint16_t chunk_count = record.word(Layout::kChunkCount);
    for (std::uint16_t i = 0; i < chunk_count; ++i)
      handles.free(state.pc.door.read16(record.handle_entry(save_bytes, i)));
  }
  if (record.byte(Layout::kPlanes) != 0 && unlink_window(state, at) &&
      state.current_window.is_null()) {
    graphics::leave_graphics_if_possible(state);
  }
}

void draw_image(driver::DriverState& state, std::uint16_t col_offset, std::uint16_t row_offset,
                std::uint16_t stride, std::uint16_t row_limit, FarPtr pixels) {
  if (state.current_window.is_null() || !screen::graphics_active(state)) return;
  const WindowRecord window(state.pc.door, state.current_window);
  const std::uint16_t col = window.word(Layout::kCol);
  const std::uint16_t row = window.word(Layout::kRow);
  const auto width = static_cast<std::int16_t>(window.word(Layout::kWidth));
  const auto height = static_cast<std::int16_t>(window.word(Layout::kHeight));
  // Rows of the interior from row_offset down; none when row_offset is at or below its end.
  const std::int32_t rows_left = std::int32_t{height} - 2 - row_offset;
  const std::int32_t rows = std::min<std::int32_t>(std::max(rows_left, 0), row_limit);
  const std::int32_t interior_width = std::int32_t{width} - 2;
  if (rows > 0 && interior_width > 0) {
    graphics::draw_pixels(state, static_cast<std::uint16_t>(col + 1 + col_offset),
                          static_cast<std::uint16_t>(row + 1 + row_offset), stride,
                          static_cast<std::uint16_t>(interior_width),
                          static_cast<std::uint16_t>(rows), window.byte(Layout::kPlanes),
                          pixels.plus(col_offset));
  }
  state.windows.image_lost = 0;
}

}  // namespace pcscreen::windows
