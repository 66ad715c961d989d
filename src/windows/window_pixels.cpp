// SPDX-License-Identifier: MIT
#include "windows/window_pixels.hpp"

#include <algorithm>

#include "graphics/pixel_operations.hpp"
#include "state/driver_state.hpp"
#include "windows/host_handles.hpp"

namespace pcscreen::windows {

namespace {

using Layout = WindowRecordLayout;

// The rectangle of one chunk: `rows` text rows from text row `line`.
struct ChunkRect {
  std::uint16_t col, line, width, rows, planes;
};

// A fresh block holding the pixels now under the chunk, or FFFFh when none can be had. A
// handle whose block cannot be mapped holds no pixels and goes straight back to the host.
std::uint16_t keep_screen_pixels(driver::DriverState& state, HostHandles& handles,
                                 const ChunkRect& r) {
  const std::uint16_t handle = handles.alloc();
  if (handle == HostHandles::kNone) return handle;
  const FarPtr block = handles.lock(handle);
  if (block.is_null()) {
    handles.free(handle);
    return HostHandles::kNone;
  }
  graphics::capture_pixels(state, r.col, r.line, r.width, r.rows, r.planes, block);
  handles.unlock(block, true);
  return handle;
}

// Draws the chunk's old block back; false when it holds no pixels to draw.
bool draw_back(driver::DriverState& state, HostHandles& handles, std::uint16_t handle,
               const ChunkRect& r) {
  const FarPtr block = handles.lock(handle);
  if (block.is_null()) return false;
  graphics::draw_pixels(state, r.col, r.line, r.width, r.width, r.rows, r.planes, block);
  handles.unlock(block, false);
  return true;
}

}  // namespace

void swap_window_pixels(driver::DriverState& state, const WindowRecord& record, bool first_swap) {
  platform::Door& door = state.pc.door;
  HostHandles handles(state);
  const auto height = static_cast<std::int16_t>(record.word(Layout::kHeight));
  const std::uint16_t rows_per_chunk = record.word(Layout::kRowsPerChunk);
  const std::uint16_t chunk_count = record.word(Layout::kChunkCount);
  const std::uint16_t save_bytes = record.word(Layout::kSaveBytes);
  ChunkRect r{record.word(Layout::kCol), record.word(Layout::kRow), record.word(Layout::kWidth), 0,
              record.byte(Layout::kPlanesBelow)};

  std::int32_t left = height;
  for (std::uint16_t i = 0; left > 0 && rows_per_chunk != 0 && i < chunk_count; ++i) {
    r.rows = static_cast<std::uint16_t>(std::min<std::int32_t>(rows_per_chunk, left));
    const FarPtr entry = record.handle_entry(save_bytes, i);
    const std::uint16_t old_handle = door.read16(entry);
    if (first_swap) {
      if (old_handle == HostHandles::kNone) {
        // Nothing to capture into; the hide that would draw it raises image_lost.
      } else if (const FarPtr probe = handles.lock(old_handle); probe.is_null()) {
        handles.free(old_handle);
        door.write16(entry, HostHandles::kNone);
      } else {
        graphics::capture_pixels(state, r.col, r.line, r.width, r.rows, r.planes, probe);
        handles.unlock(probe, true);
      }
    } else {
      const std::uint16_t new_handle = keep_screen_pixels(state, handles, r);
      if (old_handle == HostHandles::kNone || !draw_back(state, handles, old_handle, r)) {
        state.windows.image_lost = 1;
      }
      handles.free(old_handle);
      door.write16(entry, new_handle);
    }
    r.line = static_cast<std::uint16_t>(r.line + r.rows);
    left -= r.rows;
  }
}

}  // namespace pcscreen::windows
