#include "frontend/terminal/output/scroll_finder.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace pcscreen::frontend::terminal {
namespace {

// Cells saved must outweigh what the scroll itself sends: DECSTBM, SU or SD, the reset and
// the pen and cursor moves around them.
constexpr int kScrollCost = 20;
constexpr std::size_t kMostCandidates = 6;

bool same_row(const TermCell* a, const TermCell* b, int cols) {
  return std::equal(a, a + cols, b);
}

int differences(const TermCell* a, const TermCell* b, int cols) {
  int count = 0;
  for (int c = 0; c < cols; ++c)
    count += a[c] == b[c] ? 0 : 1;
  return count;
}

std::uint64_t row_hash(const TermCell* row, int cols) {
  std::uint64_t hash = 1469598103934665603ull;
  for (int c = 0; c < cols; ++c) {
    const std::uint64_t mixed = (std::uint64_t{row[c].ch} << 32) ^ (std::uint64_t{row[c].fg} << 7) ^
                                (std::uint64_t{row[c].bg} << 3) ^ row[c].attrs;
    hash = (hash ^ mixed) * 1099511628211ull;
  }
  return hash;
}

struct Best {
  ScrollStep step;
  int saved = 0;
};

// For one shift: want row i takes have row i + shift. The run of rows where that saves most.
// cost_in_place: the cells of each row the terminal shows wrong now; cost_blank: those it
// shows wrong once the row is blank in its first cell's background, as a scroll leaves it.
void try_shift(const CellGrid& have, const CellGrid& want, const std::vector<int>& cost_in_place,
               const std::vector<int>& cost_blank, int shift, Best& best) {
  const int cols = want.cols;
  int run_start = -1;
  int run_saved = 0;
  for (int i = std::max(0, -shift); i < want.rows && i + shift < have.rows; ++i) {
    const int moved = differences(want.row(i), have.row(i + shift), cols);
    const int gain = cost_in_place[static_cast<std::size_t>(i)] - moved;
    if (run_start < 0 || run_saved <= 0) {
      run_start = i;
      run_saved = 0;
    }
    run_saved += gain;
    if (run_saved - kScrollCost <= best.saved) continue;
    // want rows run_start..i come from have rows run_start+shift..i+shift; the rows the
    // scroll frees are blank after it.
    const int top = shift > 0 ? run_start : run_start + shift;
    const int bottom = shift > 0 ? i + shift : i;
    const int freed_first = shift > 0 ? i + 1 : top;
    int loss = 0;
    for (int r = freed_first; r < freed_first + std::abs(shift); ++r) {
      loss += cost_blank[static_cast<std::size_t>(r)] - cost_in_place[static_cast<std::size_t>(r)];
    }
    const int saved = run_saved - kScrollCost - loss;
    if (saved > best.saved) best = Best{ScrollStep{top, bottom, shift}, saved};
  }
}

}  // namespace

std::optional<ScrollStep> find_scroll(const CellGrid& have, const CellGrid& want,
                                      const std::vector<bool>* changed) {
  const int cols = want.cols;
  const int rows = want.rows;
  if (rows < 2 || have.rows != rows || have.cols != cols) return std::nullopt;
  std::vector<int> cost_in_place(static_cast<std::size_t>(rows));
  int dirty = 0;
  for (int r = 0; r < rows; ++r) {
    const bool known_equal = changed != nullptr && !(*changed)[static_cast<std::size_t>(r)];
    const int count = known_equal ? 0 : differences(want.row(r), have.row(r), cols);
    cost_in_place[static_cast<std::size_t>(r)] = count;
    dirty += count > 0 ? 1 : 0;
  }
  if (dirty < 2) return std::nullopt;
  std::vector<int> cost_blank(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    const TermCell blank = blank_cell(want.row(r)[0].bg);
    int count = 0;
    for (int c = 0; c < cols; ++c)
      count += want.row(r)[c] == blank ? 0 : 1;
    cost_blank[static_cast<std::size_t>(r)] = count;
  }

  // Shifts to try: one line either way, and every shift that takes a changed row to a row
  // the terminal already shows whole, the most common first.
  std::map<int, int> votes{{1, 1}, {-1, 1}};
  std::vector<std::uint64_t> have_hashes(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r)
    have_hashes[static_cast<std::size_t>(r)] = row_hash(have.row(r), cols);
  for (int r = 0; r < rows; ++r) {
    if (cost_in_place[static_cast<std::size_t>(r)] == 0) continue;
    const std::uint64_t hash = row_hash(want.row(r), cols);
    for (int from = 0; from < rows; ++from) {
      if (from != r && have_hashes[static_cast<std::size_t>(from)] == hash &&
          same_row(want.row(r), have.row(from), cols)) {
        votes[from - r] += 2;
      }
    }
  }
  std::vector<std::pair<int, int>> ranked(votes.begin(), votes.end());
  std::sort(ranked.begin(), ranked.end(),
            [](const auto& a, const auto& b) { return a.second > b.second; });
  if (ranked.size() > kMostCandidates) ranked.resize(kMostCandidates);

  Best best;
  for (const auto& [shift, count] : ranked)
    try_shift(have, want, cost_in_place, cost_blank, shift, best);
  if (best.saved <= 0) return std::nullopt;
  return best.step;
}

}  // namespace pcscreen::frontend::terminal
