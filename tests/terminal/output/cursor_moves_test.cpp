// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/cursor_moves.hpp"

#include <gtest/gtest.h>

#include "display_check.hpp"

namespace pcscreen::frontend::terminal {
namespace {

struct MoveCase {
  CursorPlace from;
  int row;
  int col;
  const char* expected;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << "from " << c.from.col << "," << c.from.row << " to " << c.col << "," << c.row;
}

class CheapestMove : public testing::TestWithParam<MoveCase> {};

TEST_P(CheapestMove, CountsTheBytesOfEveryWay) {
  const MoveCase& c = GetParam();
  EXPECT_EQ(escaped(cheapest_move(c.from, c.row, c.col)), escaped(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheapestMove,
    testing::Values(
        // Nowhere known: CUP, with its defaults left out.
        MoveCase{{-1, -1}, 0, 0, "\x1b[H"}, MoveCase{{-1, -1}, 4, 9, "\x1b[5;10H"},
        MoveCase{{-1, -1}, 4, 0, "\x1b[5H"},
        // Already there.
        MoveCase{{3, 5}, 3, 5, ""},
        // One step: CUF, BS, CR, LF, RI.
        MoveCase{{3, 5}, 3, 6, "\x1b[C"}, MoveCase{{3, 5}, 3, 4, "\b"},
        MoveCase{{3, 5}, 3, 0, "\r"}, MoveCase{{3, 5}, 4, 5, "\n"}, MoveCase{{3, 5}, 4, 0, "\n\r"},
        MoveCase{{3, 5}, 2, 5, "\x1bM"},
        // Longer: CUF against CHA (a tie keeps CUF), CHA against CUB and CR+CUF.
        MoveCase{{3, 5}, 3, 30, "\x1b[25C"}, MoveCase{{3, 70}, 3, 2, "\x1b[3G"},
        MoveCase{{3, 12}, 3, 9, "\b\b\b"}, MoveCase{{3, 40}, 3, 35, "\x1b[5D"},
        // Down many rows: not twenty line feeds; CUD ties with CUP, which wins ties.
        MoveCase{{0, 0}, 20, 0, "\x1b[21H"}, MoveCase{{0, 0}, 2, 0, "\n\n"},
        MoveCase{{0, 40}, 20, 40, "\x1b[20B"}, MoveCase{{10, 7}, 2, 7, "\x1b[8A"},
        // Diagonals: a vertical step and a horizontal one, or CUP where that is shorter.
        MoveCase{{3, 5}, 4, 6, "\n\x1b[C"}, MoveCase{{3, 70}, 20, 3, "\x1b[21;4H"},
        // The column unknown after the last column was written: CR or CHA, never relative.
        MoveCase{{3, -1}, 3, 0, "\r"}, MoveCase{{3, -1}, 4, 7, "\n\x1b[8G"},
        MoveCase{{3, -1}, 3, 1, "\r\x1b[C"}));

}  // namespace
}  // namespace pcscreen::frontend::terminal
