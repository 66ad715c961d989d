// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

namespace pcscreen::frontend::terminal {

// Where the terminal's cursor is, in cells from the top left; -1 where it is not known (a
// column is unknown after a character went into the last column, where terminals differ on
// the pending wrap).
struct CursorPlace {
  int row = -1;
  int col = -1;
  friend bool operator==(const CursorPlace&, const CursorPlace&) = default;
};

// The shortest sequence that takes the cursor from one place to another: CUP, or a vertical
// step (LF, CUD, CUU, RI, VPA) with a horizontal one (CR, CUF, CUB, BS, CHA). Empty when the
// cursor is already there; on a tie the earlier of those kinds. Writing the characters in
// between can be cheaper still; the caller weighs that, knowing the cells.
std::string cheapest_move(CursorPlace from, int row, int col);
void append_cheapest_move(std::string& out, CursorPlace from, int row, int col);
std::size_t cheapest_move_length(CursorPlace from, int row, int col);

}  // namespace pcscreen::frontend::terminal
