// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/cursor_moves.hpp"

namespace pcscreen::frontend::terminal {
namespace {

// Decimal digits of a value that is not negative; 0 counts as one digit.
int digits(int value) {
  int count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

// ESC [ n final, with n left out when it is 1.
int csi_length(int count) {
  // Must match append_csi byte for byte, or the plans compare wrong lengths: a count of 1 takes 3
  // bytes, 12 takes 5.
  return count == 1 ? 3 : 3 + digits(count);
}

void append_csi(std::string& out, int count, char final) {
  out += "\x1b[";
  if (count != 1) out += std::to_string(count);
  out.push_back(final);
}

// The ways of one axis, in the order that breaks ties.
enum class Way {
  kNone,
  kRepeat,     // `count` copies of a one- or two-byte step: LF, RI, BS
  kRelative,   // CUF, CUB, CUD, CUU by `count`
  kAbsolute,   // CHA or VPA to `count` (one-based)
  kFromStart,  // CR, then CUF by `count` (none when 0)
};

// One way along one axis. `length` is the number of bytes append_step will write for it, and is
// what the choice rests on.
struct Step {
  Way way = Way::kNone;
  int count = 0;
  char final = 0;         // of the CSI
  const char* unit = "";  // of a repeat
  int length = 0;
};

// Strictly shorter, so on a tie the candidate offered first stays; the order of the calls is the
// order of preference.
void consider(Step& best, const Step& candidate) {
  if (candidate.length < best.length) best = candidate;
}

// Along a row from a known column; `from` < 0 for an unknown one.
Step horizontal(int from, int to) {
  if (from == to) return Step{Way::kNone, 0, 0, "", 0};
  // Works from an unknown column too, since CR needs no starting point.
  Step best{Way::kFromStart, to, 'C', "", 1 + (to == 0 ? 0 : csi_length(to))};
  if (from >= 0) {
    if (to > from) {
      // CR then CUF is not tried again when moving right: its count `to` is at least `to - from`,
      // and CR adds a byte.
      best = Step{Way::kRelative, to - from, 'C', "", csi_length(to - from)};
    } else {
      // From column 10 to 8, two BS take 2 bytes against 4 for CUB. From 10 to 5, five BS lose to
      // CUB at 4, and CHA, also 4, does not displace it.
      best = Step{Way::kRepeat, from - to, 0, "\b", from - to};
      consider(best, Step{Way::kRelative, from - to, 'D', "", csi_length(from - to)});
      consider(best, Step{Way::kFromStart, to, 'C', "", 1 + (to == 0 ? 0 : csi_length(to))});
    }
  }
  // Left out for column 0, which CR reaches in one byte.
  if (to != 0) consider(best, Step{Way::kAbsolute, to + 1, 'G', "", csi_length(to + 1)});
  return best;
}

// Needs a known row; plan() returns before calling this when the row is negative.
Step vertical(int from, int to) {
  if (from == to) return Step{Way::kNone, 0, 0, "", 0};
  Step best;
  if (to > from) {
    // LF must keep the column, since the horizontal step is worked out from the starting column.
    // Four rows down tie at 4 bytes with CUD, and LF stays.
    best = Step{Way::kRepeat, to - from, 0, "\n", to - from};
    consider(best, Step{Way::kRelative, to - from, 'B', "", csi_length(to - from)});
  } else {
    // RI takes two bytes a row, so it wins for one row, ties with CUU at two and loses at three.
    best = Step{Way::kRepeat, from - to, 0, "\x1bM", 2 * (from - to)};
    consider(best, Step{Way::kRelative, from - to, 'A', "", csi_length(from - to)});
  }
  consider(best, Step{Way::kAbsolute, to + 1, 'd', "", csi_length(to + 1)});
  return best;
}

void append_step(std::string& out, const Step& step) {
  switch (step.way) {
    case Way::kNone:
      break;
    case Way::kRepeat:
      for (int i = 0; i < step.count; ++i)
        out += step.unit;
      break;
    case Way::kRelative:
    case Way::kAbsolute:
      append_csi(out, step.count, step.final);
      break;
    case Way::kFromStart:
      out.push_back('\r');
      if (step.count > 0) append_csi(out, step.count, 'C');
      break;
  }
}

// The byte count of append_position, to be changed together with it. Row 4, column 9 is ESC
// [5;10H: 3 + 1 + 1 + 2 = 7.
int position_length(int row, int col) {
  if (row == 0 && col == 0) return 3;
  return 3 + digits(row + 1) + (col == 0 ? 0 : 1 + digits(col + 1));
}

void append_position(std::string& out, int row, int col) {
  if (row == 0 && col == 0) {
    out += "\x1b[H";
    return;
  }
  out += "\x1b[";
  out += std::to_string(row + 1);
  if (col != 0) {
    out.push_back(';');
    out += std::to_string(col + 1);
  }
  out.push_back('H');
}

// When `position` is true the move is a CUP and the two steps are ignored; `length` holds for
// either form.
struct Plan {
  bool position = true;
  Step down;
  Step across;
  int length = 0;
};

Plan plan(CursorPlace from, int row, int col) {
  Plan best{true, {}, {}, position_length(row, col)};
  if (from.row == row && from.col == col) return Plan{false, {}, {}, 0};
  // Relative steps need a known row. An unknown column alone is no obstacle, as horizontal() then
  // uses CR or CHA.
  if (from.row < 0) return best;
  const Step down = vertical(from.row, row);
  const Step across = horizontal(from.col, col);
  // CUP wins a tie. From row 5, column 10 to row 6, column 0, LF and CR take 2 bytes against 4 for
  // ESC [7H.
  if (down.length + across.length < best.length) {
    best = Plan{false, down, across, down.length + across.length};
  }
  return best;
}

}  // namespace

void append_cheapest_move(std::string& out, CursorPlace from, int row, int col) {
  const Plan chosen = plan(from, row, col);
  if (chosen.position) {
    append_position(out, row, col);
    return;
  }
  append_step(out, chosen.down);
  append_step(out, chosen.across);
}

// Uses the same plan as append_cheapest_move, so it equals the bytes that would be appended.
std::size_t cheapest_move_length(CursorPlace from, int row, int col) {
  return static_cast<std::size_t>(plan(from, row, col).length);
}

std::string cheapest_move(CursorPlace from, int row, int col) {
  std::string out;
  append_cheapest_move(out, from, row, col);
  return out;
}

}  // namespace pcscreen::frontend::terminal
