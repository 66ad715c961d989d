#include "screen/refresh.hpp"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "driver/driver_state.hpp"
#include "input/mouse_hooks.hpp"
#include "screen/cell_image.hpp"

namespace pcscreen::screen {

namespace {

// Both images over one range of cell indexes: direct views where the door grants them, copies
// read through the door otherwise. A run copied into the mirror view also reaches the mirror
// itself when the view is a copy.
class ImageRange {
 public:
  ImageRange(CellImage& shadow, CellImage& mirror, std::uint32_t first, std::uint32_t count)
      : mirror_(mirror),
        first_(first),
        shadow_(shadow.direct(first, count)),
        mirror_view_(mirror.direct(first, count)) {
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
    return std::memcmp(shadow_at(index), mirror_at(index), std::size_t{count} * 2) == 0;
  }
  // The number of leading cells from `index` on, at most `limit`, that differ (or match).
  std::uint32_t differing(std::uint32_t index, std::uint32_t limit) const {
    std::uint32_t n = 0;
    while (n < limit && !cell_same(index + n))
      ++n;
    return n;
  }
  std::uint32_t matching(std::uint32_t index, std::uint32_t limit) const {
    std::uint32_t n = 0;
    while (n < limit && cell_same(index + n))
      ++n;
    return n;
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
  bool cell_same(std::uint32_t index) const {
    const std::uint8_t* s = shadow_at(index);
    const std::uint8_t* m = mirror_at(index);
    return s[0] == m[0] && s[1] == m[1];
  }

  CellImage& mirror_;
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
void copy_whole(driver::DriverState& state, CellImage& shadow, CellImage& mirror,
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
// and is then copied into the mirror; runs of equal cells cost nothing on the display.
void write_changed_runs(driver::DriverState& state, CellImage& shadow, CellImage& mirror,
                        const RowRuns& runs) {
  const std::uint64_t first = runs.start(0);
  if (first >= shadow.cells()) return;
  const auto from = static_cast<std::uint32_t>(first);
  ImageRange images(shadow, mirror, from, runs.span_end(shadow.cells()) - from);
  for (std::int32_t r = 0; r < runs.height; ++r) {
    const std::uint64_t start = runs.start(r);
    const std::uint32_t n = shadow.inside(start, runs.width);
    if (n == 0) break;  // this row and every later one lie past the end of the image
    auto i = static_cast<std::uint32_t>(start);
    if (images.same(i, n)) continue;
    const auto row = static_cast<std::uint16_t>(runs.top + r);
    std::uint32_t remaining = n;
    while (remaining > 0) {
      const std::uint32_t changed = images.differing(i, remaining);
      if (changed > 0) {
        const auto col = static_cast<std::uint16_t>(runs.left + (n - remaining));
        call_writer(state, col, row, static_cast<std::uint16_t>(changed), 1);
        images.copy_to_mirror(i, changed);
        remaining -= changed;
        i += changed;
      }
      if (remaining > 0) {
        const std::uint32_t same = images.matching(i, remaining);
        remaining -= same;
        i += same;
      }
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

// The common case of a refresh: the differential one, with every cell from the pending
// rectangle's first row start to its last row end equal in both images, so that nothing is
// to be written. Answered at the speed of one comparison of the two direct views.
bool nothing_changed(driver::DriverState& state) {
  const driver::LifecycleState& life = state.life;
  const ScreenState& screen = state.screen;
  if (!life.differential || life.mirror.is_null() || screen.force_full ||
      !state.current_window.is_null()) {
    return false;
  }
  const RowRuns runs = pending_runs(state);
  if (runs.width <= 0 || runs.height <= 0) return true;
  const std::uint32_t cells = image_cells(state);
  const std::uint64_t first = runs.start(0);
  if (first >= cells) return true;
  const std::size_t bytes = static_cast<std::size_t>(runs.span_end(cells) - first) * 2;
  const auto offset = static_cast<std::uint32_t>(first) * 2u;
  platform::Door& door = state.pc.door;
  const std::span<std::uint8_t> shadow = door.ram_span(life.shadow.plus(offset), bytes);
  const std::span<std::uint8_t> mirror = door.ram_span(life.mirror.plus(offset), bytes);
  return !shadow.empty() && !mirror.empty() &&
         std::memcmp(shadow.data(), mirror.data(), bytes) == 0;
}

// Everything else the refresh may have to do, by the kind of refresh.
[[gnu::noinline]] void draw_pending(driver::DriverState& state) {
  ScreenState& screen = state.screen;
  CellImage shadow = shadow_image(state);
  CellImage mirror = mirror_image(state);
  const RowRuns runs = pending_runs(state);
  if (!state.life.differential || !mirror.exists()) {
    // No mirror to compare with: everything pending is written. An invalidation stays in force
    // until a full copy has filled a mirror.
    call_writer(state, runs.left, runs.top, static_cast<std::uint16_t>(runs.width),
                static_cast<std::uint16_t>(runs.height));
  } else if (screen.force_full || !state.current_window.is_null()) {
    copy_whole(state, shadow, mirror, runs);
    screen.force_full = false;
  } else if (runs.width > 0 && runs.height > 0) {
    write_changed_runs(state, shadow, mirror, runs);
  }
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
  if (!nothing_changed(state)) draw_pending(state);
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
