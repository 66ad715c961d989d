// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/scroll_finder.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace pcscreen::frontend::terminal {
namespace {

// Cells saved must outweigh what the scroll itself sends: DECSTBM, SU or SD, the reset and
// the pen and cursor moves around them.
constexpr int kScrollCost = 20;
constexpr std::size_t kMostCandidates = 6;
// Rows are looked for this many lines above and below where they were.
constexpr int kFarthestShift = 12;

bool same_row(const TermCell* a, const TermCell* b, int cols) {
  return std::memcmp(a, b, static_cast<std::size_t>(cols) * sizeof(TermCell)) == 0;
}

// The cells in which two rows differ, counted up to kCountedCells: a row that differs in
// more counts as that many, which still tells a good scroll from none and stops the count
// early on rows that differ throughout.
constexpr int kCountedCells = 32;

int differences(const TermCell* a, const TermCell* b, int cols) {
  if (same_row(a, b, cols)) return 0;
  // Two 64-bit words a cell, compared without branches, sixteen cells at a time.
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  int count = 0;
  for (int block = 0; block < cols && count < kCountedCells; block += 16) {
    const int end = std::min(cols, block + 16);
    for (int c = block; c < end; ++c) {
      std::uint64_t words[4];
      std::memcpy(&words[0], x + c * 16, 16);
      std::memcpy(&words[2], y + c * 16, 16);
      count += ((words[0] ^ words[2]) | (words[1] ^ words[3])) != 0 ? 1 : 0;
    }
  }
  return std::min(count, kCountedCells);
}

// A few cells of a row folded into a word: rows with different signatures differ, so most
// rows need no full comparison.
std::uint64_t signature(const TermCell* row, int cols) {
  std::uint64_t sign = 0;
  for (int k = 0; k < 8; ++k) {
    const TermCell& cell = row[(k * cols + cols / 2) / 8];
    sign = sign * 0x100000001B3ull + (std::uint64_t{cell.ch} ^ (std::uint64_t{cell.fg} << 21) ^
                                      (std::uint64_t{cell.bg} << 42));
  }
  return sign;
}

// The cells of a want row that differ from a blank in the row's first background (counted up
// to kCountedCells), worked out once, when first asked for.
int blank_cost(const CellGrid& want, int row, std::vector<int>& cache) {
  int& cost = cache[static_cast<std::size_t>(row)];
  if (cost < 0) {
    const TermCell blank = blank_cell(want.row(row)[0].bg);
    cost = 0;
    for (int c = 0; c < want.cols; ++c)
      cost += want.row(row)[c] == blank ? 0 : 1;
    cost = std::min(cost, kCountedCells);
  }
  return cost;
}

struct Best {
  ScrollStep step;
  int saved = 0;
};

// For one shift: want row i takes have row i + shift. The run of rows where that saves most,
// less what redrawing the rows the scroll frees costs more than now. cost_in_place: the cells
// of each row the terminal shows wrong now; cost_blank: those it shows wrong once the row is
// blank in its first cell's background, as a scroll leaves it. A run that saves anything
// starts and ends in rows that changed (first..last), where alone a gain can be.
void try_shift(const CellGrid& have, const CellGrid& want, const std::vector<int>& cost_in_place,
               std::vector<int>& cost_blank, int first, int last, int shift, Best& best) {
  const int cols = want.cols;
  int run_start = -1;
  int run_saved = 0;
  int best_start = -1;
  int best_end = -1;
  int best_saved = 0;
  for (int i = std::max(first, -shift); i <= last && i + shift < have.rows; ++i) {
    const int moved = differences(want.row(i), have.row(i + shift), cols);
    const int gain = cost_in_place[static_cast<std::size_t>(i)] - moved;
    if (run_start < 0 || run_saved <= 0) {
      run_start = i;
      run_saved = 0;
    }
    run_saved += gain;
    if (run_saved > best_saved) {
      best_saved = run_saved;
      best_start = run_start;
      best_end = i;
    }
  }
  if (best_start < 0 || best_saved - kScrollCost <= best.saved) return;
  // want rows best_start..best_end come from have rows best_start+shift..best_end+shift.
  const int top = shift > 0 ? best_start : best_start + shift;
  const int bottom = shift > 0 ? best_end + shift : best_end;
  const int freed_first = shift > 0 ? best_end + 1 : top;
  int loss = 0;
  for (int r = freed_first; r < freed_first + std::abs(shift); ++r) {
    loss += blank_cost(want, r, cost_blank) - cost_in_place[static_cast<std::size_t>(r)];
  }
  const int saved = best_saved - kScrollCost - loss;
  if (saved > best.saved) best = Best{ScrollStep{top, bottom, shift}, saved};
}

}  // namespace

std::optional<ScrollStep> find_scroll(const CellGrid& have, const CellGrid& want,
                                      const std::vector<bool>* changed) {
  const int cols = want.cols;
  const int rows = want.rows;
  if (rows < 2 || have.rows != rows || have.cols != cols) return std::nullopt;
  std::vector<int> cost_in_place(static_cast<std::size_t>(rows));
  int dirty = 0;
  int first = rows;
  int last = -1;
  for (int r = 0; r < rows; ++r) {
    const bool known_equal = changed != nullptr && !(*changed)[static_cast<std::size_t>(r)];
    const int count = known_equal ? 0 : differences(want.row(r), have.row(r), cols);
    cost_in_place[static_cast<std::size_t>(r)] = count;
    dirty += count > 0 ? 1 : 0;
    if (count > 0) {
      first = std::min(first, r);
      last = r;
    }
  }
  if (dirty < 2) return std::nullopt;
  std::vector<int> cost_blank(static_cast<std::size_t>(rows), -1);

  // Shifts to try: those that take a changed row to a row the terminal already shows whole,
  // up to kFarthestShift lines away, the most common first; one line either way if none does
  // (a region whose sides differ from row to row).
  std::vector<std::pair<int, int>> votes;  // shift, rows that moved by it
  std::vector<std::uint64_t> have_signatures(static_cast<std::size_t>(rows));
  for (int r = std::max(0, first - kFarthestShift); r < std::min(rows, last + kFarthestShift + 1);
       ++r) {
    have_signatures[static_cast<std::size_t>(r)] = signature(have.row(r), cols);
  }
  for (int r = first; r <= last; ++r) {
    if (cost_in_place[static_cast<std::size_t>(r)] == 0) continue;
    const std::uint64_t wanted = signature(want.row(r), cols);
    for (int shift = -kFarthestShift; shift <= kFarthestShift; ++shift) {
      const int from = r + shift;
      if (shift == 0 || from < 0 || from >= rows ||
          have_signatures[static_cast<std::size_t>(from)] != wanted ||
          !same_row(want.row(r), have.row(from), cols)) {
        continue;
      }
      auto found = std::find_if(votes.begin(), votes.end(),
                                [shift](const auto& entry) { return entry.first == shift; });
      if (found == votes.end()) {
        votes.emplace_back(shift, 1);
      } else {
        ++found->second;
      }
    }
  }
  if (votes.empty()) votes = {{1, 0}, {-1, 0}};
  std::vector<std::pair<int, int>>& ranked = votes;
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  if (ranked.size() > kMostCandidates) ranked.resize(kMostCandidates);

  Best best;
  for (const auto& [shift, count] : ranked)
    try_shift(have, want, cost_in_place, cost_blank, first, last, shift, best);
  if (best.saved <= 0) return std::nullopt;
  return best.step;
}

}  // namespace pcscreen::frontend::terminal
