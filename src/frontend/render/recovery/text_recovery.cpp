// SPDX-License-Identifier: MIT
#include "frontend/render/recovery/text_recovery.hpp"

#include <array>
#include <bit>

namespace pcscreen::frontend {
namespace {

constexpr int kTallerCells = 4;  // a cell may be up to this many lines taller than its glyph
constexpr std::uint8_t kInverted = 0x0F;

// The driver's grids first (25, 28 and 53 rows), then the BIOS's own, then the rest: where
// two grids read the same text the earlier one is kept.
std::vector<TextGrid> candidate_grids(const std::vector<int>& heights) {
  std::vector<TextGrid> grids = {{19, 16}, {17, 14}, {9, 8}, {16, 16}, {14, 14}, {8, 8}};
  for (const int glyph : heights) {
    for (int cell = glyph; cell <= glyph + kTallerCells; ++cell) {
      const TextGrid grid{cell, glyph};
      bool known = false;
      for (const TextGrid& g : grids)
        known = known || g == grid;
      if (!known) grids.push_back(grid);
    }
  }
  std::erase_if(grids, [&](const TextGrid& g) {
    bool have = false;
    for (const int h : heights)
      have = have || h == g.glyph_height;
    return !have;
  });
  return grids;
}

}  // namespace

RecoveredCell match_cell(const std::uint64_t* first, int stride, TextGrid grid,
                         const GlyphIndex& glyphs) {
  const int height = grid.cell_height;
  const auto line = [&](int y) { return first[static_cast<std::ptrdiff_t>(y) * stride]; };
  // The bottom right dot is background in every glyph cell but a full one.
  const auto a = static_cast<std::uint8_t>(line(height - 1) >> 56);
  std::uint8_t b = a;
  bool two = false;
  for (int y = 0; y < height; ++y) {
    const std::uint64_t dots = line(y);
    if (dots == repeat_dot(a)) continue;
    for (int dot = 0; dot < 8; ++dot) {
      const auto colour = static_cast<std::uint8_t>(dots >> (8 * dot));
      if (colour == a) continue;
      if (!two) {
        b = colour;
        two = true;
      } else if (colour != b) {
        return RecoveredCell{};
      }
    }
  }
  if (!two) return RecoveredCell{true, 0x20, a, a};

  std::array<std::uint8_t, 32> rows{};
  int b_dots = 0;
  for (int y = 0; y < height; ++y) {
    rows[static_cast<std::size_t>(y)] = dots_of(line(y), b);
    b_dots += std::popcount(rows[static_cast<std::size_t>(y)]);
  }
  // The glyph drawn by the dots of `mask` colour (all ones for b, none for a).
  const auto try_as = [&](std::uint8_t invert) -> std::optional<std::uint8_t> {
    std::array<std::uint8_t, 32> glyph{};
    for (int y = 0; y < height; ++y)
      glyph[static_cast<std::size_t>(y)] = rows[static_cast<std::size_t>(y)] ^ invert;
    const auto found = glyphs.find(
        std::span<const std::uint8_t>(glyph.data(), static_cast<std::size_t>(grid.glyph_height)));
    if (!found) return std::nullopt;
    bool blank_tail = true;
    bool repeated_tail = true;
    const std::uint8_t last = glyph[static_cast<std::size_t>(grid.glyph_height - 1)];
    for (int y = grid.glyph_height; y < height; ++y) {
      blank_tail = blank_tail && glyph[static_cast<std::size_t>(y)] == 0;
      repeated_tail = repeated_tail && glyph[static_cast<std::size_t>(y)] == last;
    }
    if (blank_tail) return found->code;
    if (repeated_tail && found->extending) return *found->extending;
    return std::nullopt;
  };
  const int a_dots = height * 8 - b_dots;
  const std::optional<std::uint8_t> as_b = try_as(0x00);
  const std::optional<std::uint8_t> as_a = try_as(0xFF);
  if (as_b && (!as_a || b_dots <= a_dots)) return RecoveredCell{true, *as_b, b, a};
  if (as_a) return RecoveredCell{true, *as_a, a, b};
  return RecoveredCell{};
}

TextRecovery::Tally TextRecovery::match_all(TextGrid grid, RecoveredScreen& out) const {
  out.grid = grid;
  out.cols = dots_.columns;
  out.rows = dots_.lines / grid.cell_height;
  out.cells.assign(static_cast<std::size_t>(out.cols) * static_cast<std::size_t>(out.rows), {});
  Tally tally;
  for (int row = 0; row < out.rows; ++row) {
    const std::uint64_t* top = dots_.line(row * grid.cell_height);
    for (int col = 0; col < out.cols; ++col) {
      const RecoveredCell cell = match_cell(top + col, dots_.columns, grid, glyphs_);
      out.cells[static_cast<std::size_t>(row * out.cols + col)] = cell;
      if (!cell.glyph) {
        ++tally.pictures;
      } else if (cell.fg != cell.bg) {
        ++tally.text;
      }
    }
  }
  return tally;
}

TextGrid TextRecovery::find_grid(RecoveredScreen& out) {
  ++searches_;
  // A grid is as good as the screen area its glyph cells cover less the area of its cells
  // that match nothing: under a wrong grid letters split and stop matching, though pieces of
  // line characters may still match a smaller font's.
  std::optional<TextGrid> best;
  Tally best_tally;
  long best_score = 0;
  for (const TextGrid grid : candidate_grids(glyphs_.heights())) {
    if (grid.cell_height > dots_.lines) continue;
    const Tally tally = match_all(grid, out);
    const long score = static_cast<long>(tally.text - tally.pictures) * grid.cell_height;
    if (!best || score > best_score) {
      best = grid;
      best_tally = tally;
      best_score = score;
    }
  }
  pictures_when_found_ = best_tally.pictures;
  return best.value_or(TextGrid{16, 16});
}

bool TextRecovery::recover(const PlanarFrame& frame, const std::vector<GlyphFont>& fonts,
                           RecoveredScreen& out) {
  const int columns_before = dots_.columns;
  const int lines_before = dots_.lines;
  if (!read_cell_dots(frame, dots_) || dots_.lines < 8) return false;
  bool search = !grid_ || dots_.columns != columns_before || dots_.lines != lines_before;
  if (fonts != fonts_) {
    fonts_ = fonts;
    glyphs_ = GlyphIndex(fonts_);
    search = true;
  }
  if (!search) {
    const Tally tally = match_all(*grid_, out);
    // The matches fell away: the screen may be drawn on another grid now.
    search = tally.pictures > 2 * pictures_when_found_ + 8;
  }
  if (search) {
    grid_ = find_grid(out);
    match_all(*grid_, out);
    cursor_col_.reset();
  }
  find_cursor(out);
  return true;
}

void TextRecovery::find_cursor(RecoveredScreen& out) {
  // The band inverts every plane of its cell, so the cell shows both its colours XORed with
  // 0Fh. Such a cell's inverted background is its neighbours', while its own is none of
  // theirs. A neighbour of the band sees the band's colours beside it the same way, but in
  // fewer of its neighbours, so the cell with the most such neighbours is taken; the driver
  // has one cursor, so only where that cell is the only one with that many.
  const auto bg_at = [&](int col, int row) -> int {
    if (col < 0 || row < 0 || col >= out.cols || row >= out.rows) return -1;
    const RecoveredCell& cell = out.at(col, row);
    return cell.glyph ? cell.bg : -1;
  };
  std::optional<int> found_col;
  int found_row = 0;
  int best = 0;
  int candidates = 0;
  for (int row = 0; row < out.rows; ++row) {
    for (int col = 0; col < out.cols; ++col) {
      const RecoveredCell& cell = out.at(col, row);
      if (!cell.glyph) continue;
      int inverse_beside = 0;
      bool same_beside = false;
      for (int dy = -1; dy <= 1 && !same_beside; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx == 0 && dy == 0) continue;
          const int bg = bg_at(col + dx, row + dy);
          inverse_beside += bg == (cell.bg ^ kInverted) ? 1 : 0;
          same_beside = same_beside || bg == cell.bg;
        }
      }
      if (same_beside || inverse_beside == 0 || inverse_beside < best) continue;
      candidates = inverse_beside == best ? candidates + 1 : 1;
      best = inverse_beside;
      found_col = col;
      found_row = row;
    }
  }
  if (candidates == 1) {
    RecoveredCell& cell = out.cells[static_cast<std::size_t>(found_row * out.cols + *found_col)];
    cell.fg ^= kInverted;
    cell.bg ^= kInverted;
    cursor_col_ = found_col;
    cursor_row_ = found_row;
    under_cursor_ = cell;
  } else if (cursor_col_ && !(cursor_row_ < out.rows && *cursor_col_ < out.cols &&
                              out.at(*cursor_col_, cursor_row_) == under_cursor_)) {
    // The band is off; the cursor stays while its cell shows what was under the band.
    cursor_col_.reset();
  }
  out.cursor_col = cursor_col_;
  out.cursor_row = cursor_row_;
}

}  // namespace pcscreen::frontend
