#include "frontend/terminal/output/cursor_moves.hpp"

#include <initializer_list>

namespace pcscreen::frontend::terminal {
namespace {

std::string csi(int count, char final) {
  std::string out = "\x1b[";
  if (count != 1) out += std::to_string(count);
  out.push_back(final);
  return out;
}

std::string repeated(const char* step, int count) {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += step;
  return out;
}

const std::string& shortest(std::initializer_list<const std::string*> candidates) {
  const std::string* best = *candidates.begin();
  for (const std::string* candidate : candidates) {
    if (candidate->size() < best->size()) best = candidate;
  }
  return *best;
}

// From a known column on the same row.
std::string horizontal(int from, int to) {
  if (from == to) return {};
  const std::string absolute = to == 0 ? std::string("\r") : csi(to + 1, 'G');
  if (to > from) {
    const std::string forward = csi(to - from, 'C');
    return shortest({&forward, &absolute});
  }
  const std::string back = csi(from - to, 'D');
  const std::string backspaces = repeated("\b", from - to);
  const std::string from_start = to == 0 ? std::string("\r") : "\r" + csi(to, 'C');
  return shortest({&backspaces, &back, &from_start, &absolute});
}

// To a column from an unknown one on the same row.
std::string horizontal_unknown(int to) {
  const std::string absolute = csi(to + 1, 'G');
  const std::string from_start = to == 0 ? std::string("\r") : "\r" + csi(to, 'C');
  return shortest({&from_start, &absolute});
}

std::string vertical(int from, int to) {
  if (from == to) return {};
  const std::string absolute = csi(to + 1, 'd');
  if (to > from) {
    const std::string feeds = repeated("\n", to - from);
    const std::string down = csi(to - from, 'B');
    return shortest({&feeds, &down, &absolute});
  }
  const std::string reverse = repeated("\x1bM", from - to);
  const std::string up = csi(from - to, 'A');
  return shortest({&reverse, &up, &absolute});
}

std::string position(int row, int col) {
  if (row == 0 && col == 0) return "\x1b[H";
  std::string out = "\x1b[" + std::to_string(row + 1);
  if (col != 0) out += ";" + std::to_string(col + 1);
  out.push_back('H');
  return out;
}

}  // namespace

std::string cheapest_move(CursorPlace from, int row, int col) {
  if (from.row == row && from.col == col) return {};
  std::string best = position(row, col);
  if (from.row < 0) return best;
  const std::string down_or_up = vertical(from.row, row);
  const std::string across =
      down_or_up + (from.col < 0 ? horizontal_unknown(col) : horizontal(from.col, col));
  if (across.size() < best.size()) best = across;
  return best;
}

}  // namespace pcscreen::frontend::terminal
