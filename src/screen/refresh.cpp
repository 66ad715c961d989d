// SPDX-License-Identifier: MIT
#include "screen/refresh.hpp"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "input/mouse_hooks.hpp"
#include "screen/cell_image.hpp"
#include "screen/image_compare.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::screen {

namespace {

// A direct view's bytes, or null where the door refused one.
std::uint8_t* data_of(std::span<std::uint8_t> view) {
  return view.empty() ? nullptr : view.data();
}

// Both images over one range of cell indexes: direct views where the door grants them, copies
// read through the door otherwise. A run copied into the mirror view also reaches the mirror
// itself when the view is a copy.
class ImageRange {
 public:
  ImageRange(CellImage& shadow, CellImage& mirror, std::uint32_t first, std::uint32_t count)
      : ImageRange(shadow, mirror, first, count, data_of(shadow.direct(first, count)),
                   data_of(mirror.direct(first, count))) {}
  // With the direct views the door has already given for this range (null where it refused).
  ImageRange(CellImage& shadow, CellImage& mirror, std::uint32_t first, std::uint32_t count,
             const std::uint8_t* shadow_view, std::uint8_t* mirror_view)
      : mirror_(mirror),
        search_(image_search()),
        first_(first),
        shadow_(shadow_view, shadow_view == nullptr ? 0 : std::size_t{count} * 2),
        mirror_view_(mirror_view, mirror_view == nullptr ? 0 : std::size_t{count} * 2) {
    if (shadow_.empty()) {
      shadow_copy_.resize(std::size_t{count} * 2);
      shadow.read_bytes(first, shadow_copy_);
      shadow_ = shadow_copy_;
    }
    if (mirror_view_.empty()) {
      mirror_copy_.resize(std::size_t{count} * 2);
      mirror.read_bytes(first, mirror_copy_);
      mirror_view_ = mirror_copy_;
    }
  }

  // Cells [index, index + count) of both images hold the same values.
  bool same(std::uint32_t index, std::uint32_t count) const {
    const std::size_t bytes = std::size_t{count} * 2;
    return search_.first(shadow_at(index), mirror_at(index), bytes) == bytes;
  }
  // The offset of the first differing byte of the range, or its size when there is none.
  std::size_t first_difference() const {
    return search_.first(shadow_.data(), mirror_view_.data(), shadow_.size());
  }
  // The cells holding the first differing byte (found before, at `first`) and the last one.
  std::pair<std::uint32_t, std::uint32_t> differing_cells(std::size_t first) const {
    const std::size_t last = search_.last(shadow_.data(), mirror_view_.data(), shadow_.size());
    return {first_ + static_cast<std::uint32_t>(first / 2),
            first_ + static_cast<std::uint32_t>(last / 2)};
  }
  // The number of leading cells from `index` on, at most `limit`, that differ.
  std::uint32_t differing(std::uint32_t index, std::uint32_t limit) const {
    return static_cast<std::uint32_t>(
        search_.differing_cells(shadow_at(index), mirror_at(index), limit));
  }
  // The number of leading cells from `index` on, at most `limit`, that match: the first
  // differing byte found with the wide compare.
  std::uint32_t matching(std::uint32_t index, std::uint32_t limit) const {
    const std::size_t bytes = std::size_t{limit} * 2;
    return static_cast<std::uint32_t>(search_.first(shadow_at(index), mirror_at(index), bytes) / 2);
  }
  void copy_to_mirror(std::uint32_t index, std::uint32_t count) {
    std::memcpy(mirror_at(index), shadow_at(index), std::size_t{count} * 2);
    if (!mirror_copy_.empty()) {
      mirror_.write_bytes(index, std::span<const std::uint8_t>(mirror_at(index), count * 2u));
    }
  }

 private:
  const std::uint8_t* shadow_at(std::uint32_t index) const {
    return shadow_.data() + std::size_t{index - first_} * 2;
  }
  std::uint8_t* mirror_at(std::uint32_t index) const {
    return mirror_view_.data() + std::size_t{index - first_} * 2;
  }

  CellImage& mirror_;
  const ImageSearch& search_;  // the run's searches, taken once for the whole refresh
  std::uint32_t first_;
  std::span<const std::uint8_t> shadow_;
  std::span<std::uint8_t> mirror_view_;
  std::vector<std::uint8_t> shadow_copy_;
  std::vector<std::uint8_t> mirror_copy_;
};

// The pending rectangle as cell runs: `height` runs of `width` cells, row r starting at image
// index (top + r) x max_cols + left. Width and height are the unsigned word differences of the
// rectangle's sides; only the writer tests them as signed.
struct RowRuns {
  std::uint16_t left = 0, top = 0;
  std::int32_t width = 0, height = 0;
  std::uint64_t max_cols = 0;

  std::uint64_t start(std::int32_t r) const {
    return (std::uint64_t{top} + static_cast<std::uint64_t>(r)) * max_cols + left;
  }
  // The image indexes from the first row's start to the last row's end, clipped to the image.
  std::uint32_t span_end(std::uint32_t cells) const {
    const std::uint64_t end = start(height - 1) + static_cast<std::uint64_t>(width);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(end, cells));
  }
};

void call_writer(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                 std::uint16_t width, std::uint16_t height) {
  ScreenState& screen = state.screen;
  if (screen.record_writer_calls) screen.writer_calls.push_back({col, row, width, height});
  screen.presentation.writer(state, col, row, width, height);
}

// Copies every cell of the rectangle into the mirror, bottom row first, then draws it whole.
[[gnu::noinline]] void copy_whole(driver::DriverState& state, CellImage& shadow, CellImage& mirror,
                                  const RowRuns& runs) {
  const std::uint64_t first = runs.start(0);
  if (runs.width > 0 && runs.height > 0 && first < shadow.cells()) {
    const auto from = static_cast<std::uint32_t>(first);
    ImageRange images(shadow, mirror, from, runs.span_end(shadow.cells()) - from);
    for (std::int32_t r = runs.height - 1; r >= 0; --r) {
      const std::uint64_t i = runs.start(r);
      const std::uint32_t n = shadow.inside(i, runs.width);
      if (n > 0) images.copy_to_mirror(static_cast<std::uint32_t>(i), n);
    }
  }
  call_writer(state, runs.left, runs.top, static_cast<std::uint16_t>(runs.width),
              static_cast<std::uint16_t>(runs.height));
}

// Row by row, each run of cells that differ from the mirror goes to the writer as one call
// and is then copied into the mirror; runs of equal cells cost nothing on the display. One
// search from each end of the range finds the first and last differing cells; only the rows
// between them are looked at.
void write_changed_runs(driver::DriverState& state, ImageRange& images, CellImage& shadow,
                        const RowRuns& runs, std::uint32_t first_changed,
                        std::uint32_t last_changed) {
  const std::uint32_t top = runs.top;
  // A row holds at most 65535 cells, so a 32-bit division (far quicker than a 64-bit one).
  const auto max_cols = static_cast<std::uint32_t>(runs.max_cols);
  const auto row_of = [&](std::uint32_t cell) {
    return static_cast<std::int32_t>(cell / max_cols) - static_cast<std::int32_t>(top);
  };
  const std::int32_t first_row = std::max(row_of(first_changed), 0);
  const std::int32_t last_row = std::min(row_of(last_changed), runs.height - 1);
  for (std::int32_t r = first_row; r <= last_row; ++r) {
    const std::uint64_t start = runs.start(r);
    const std::uint32_t n = shadow.inside(start, runs.width);
    if (n == 0) break;  // this row and every later one lie past the end of the image
    // Every cell before the first changed one and after the last is known to be equal: the
    // row is looked at only between them.
    const std::uint64_t end = std::min<std::uint64_t>(start + n, std::uint64_t{last_changed} + 1);
    auto i = static_cast<std::uint32_t>(std::max<std::uint64_t>(start, first_changed));
    if (i >= end) continue;
    const auto row = static_cast<std::uint16_t>(runs.top + r);
    auto remaining = static_cast<std::uint32_t>(end - i);
    while (remaining > 0) {
      const std::uint32_t same = images.matching(i, remaining);
      remaining -= same;
      i += same;
      if (remaining == 0) break;
      const std::uint32_t changed = images.differing(i, remaining);
      const auto col = static_cast<std::uint16_t>(runs.left + (i - start));
      call_writer(state, col, row, static_cast<std::uint16_t>(changed), 1);
      images.copy_to_mirror(i, changed);
      remaining -= changed;
      i += changed;
    }
  }
}

RowRuns pending_runs(const driver::DriverState& state) {
  const DirtyRect& pending = state.screen.pending;
  RowRuns runs;
  runs.left = pending.left;
  runs.top = pending.top;
  runs.width = static_cast<std::uint16_t>(pending.right - pending.left);
  runs.height = static_cast<std::uint16_t>(pending.bottom - pending.top);
  runs.max_cols = state.display.max_cols;
  return runs;
}

// The refresh once the images are known to differ (at byte `first` of the span when the door
// gave both direct views, else still to be searched in the copies). Apart from the unchanged
// screen, and taking only values that travel in registers, so that the common case keeps its
// few instructions and stores nothing for the calls it does not make.
[[gnu::noinline]] void write_differences(driver::DriverState& state, std::uint32_t from,
                                         std::uint32_t count, const std::uint8_t* shadow_view,
                                         std::uint8_t* mirror_view, std::size_t first) {
  CellImage shadow = shadow_image(state);
  CellImage mirror = mirror_image(state);
  ImageRange images(shadow, mirror, from, count, shadow_view, mirror_view);
  if (shadow_view == nullptr || mirror_view == nullptr) {
    first = images.first_difference();
    if (first == std::size_t{count} * 2) return;
  }
  const auto [first_changed, last_changed] = images.differing_cells(first);
  write_changed_runs(state, images, shadow, pending_runs(state), first_changed, last_changed);
}

// The refreshes that draw without comparing: everything pending is written, without a mirror
// to compare with (an invalidation stays in force until a full copy has filled a mirror), or
// copied whole into the mirror and written.
[[gnu::noinline]] void draw_without_comparing(driver::DriverState& state) {
  CellImage shadow = shadow_image(state);
  CellImage mirror = mirror_image(state);
  const RowRuns runs = pending_runs(state);
  if (!state.life.differential || !mirror.exists()) {
    call_writer(state, runs.left, runs.top, static_cast<std::uint16_t>(runs.width),
                static_cast<std::uint16_t>(runs.height));
    return;
  }
  copy_whole(state, shadow, mirror, runs);
  state.screen.force_full = false;
}

// Everything the refresh may have to do, by the kind of refresh. The differential refresh
// compares the two images over the pending rectangle's span: one comparison answers the
// common case, where nothing changed, and only a difference leads on to the runs.
void draw_pending(driver::DriverState& state) {
  const ScreenState& screen = state.screen;
  if (!state.life.differential || state.life.mirror.is_null() || screen.force_full ||
      !state.current_window.is_null()) [[unlikely]] {
    draw_without_comparing(state);
    return;
  }
  const RowRuns runs = pending_runs(state);
  if (runs.width <= 0 || runs.height <= 0) return;
  CellImage shadow = shadow_image(state);
  CellImage mirror = mirror_image(state);
  const std::uint64_t first = runs.start(0);
  if (first >= shadow.cells()) return;
  const auto from = static_cast<std::uint32_t>(first);
  const std::uint32_t count = runs.span_end(shadow.cells()) - from;
  const std::span<std::uint8_t> shadow_view = shadow.direct(from, count);
  const std::span<std::uint8_t> mirror_view = mirror.direct(from, count);
  std::size_t first_changed = 0;
  if (!shadow_view.empty() && !mirror_view.empty()) {
    const std::size_t bytes = std::size_t{count} * 2;
    first_changed = image_search().first(shadow_view.data(), mirror_view.data(), bytes);
    if (first_changed == bytes) return;
  }
  write_differences(state, from, count, data_of(shadow_view), data_of(mirror_view), first_changed);
}

void widen_pending(DirtyRect& pending, std::uint16_t col, std::uint16_t row, std::int16_t width,
                   std::int16_t height) {
  const auto right = static_cast<std::uint16_t>(col + width);
  const auto bottom = static_cast<std::uint16_t>(row + height);
  if (pending.rect_empty) {
    pending = {col, row, right, bottom, false};
    return;
  }
  pending.left = std::min(pending.left, col);
  pending.top = std::min(pending.top, row);
  pending.right = std::max(pending.right, right);
  pending.bottom = std::max(pending.bottom, bottom);
}

}  // namespace

void refresh(driver::DriverState& state, std::uint16_t col, std::uint16_t row, std::int16_t width,
             std::int16_t height) {
  ScreenState& screen = state.screen;
  DirtyRect& pending = screen.pending;
  if (width > 0 && height > 0) widen_pending(pending, col, row, width, height);
  if (screen.update_depth != 0 || pending.rect_empty) return;
  // Without a shadow image there is nothing to draw from; the rectangle waits for the images.
  if (state.life.shadow.is_null() || image_cells(state) == 0 ||
      screen.presentation.writer == nullptr) {
    return;
  }
  input::mouse_hide(state);
  draw_pending(state);
  input::mouse_show(state);
  pending.rect_empty = true;
}

void flush(driver::DriverState& state) {
  ScreenState& screen = state.screen;
  screen.update_depth = 0;
  if (!screen.pending.rect_empty) refresh(state, screen.pending.left, screen.pending.top, 0, 0);
}

void begin_update(driver::DriverState& state) {
  ++state.screen.update_depth;
}

void end_update(driver::DriverState& state) {
  ScreenState& screen = state.screen;
  if (screen.update_depth == 0) return;
  if (screen.update_depth == 1) {
    flush(state);
    return;
  }
  --screen.update_depth;
}

void invalidate(driver::DriverState& state) {
  ScreenState& screen = state.screen;
  screen.pending = {0, 0, state.info.columns(), state.info.rows(), false};
  screen.force_full = true;
  screen.update_depth = 0;
  CellImage mirror = mirror_image(state);
  if (mirror.exists()) mirror.fill(0, mirror.cells(), 0x0000);
}

}  // namespace pcscreen::screen
