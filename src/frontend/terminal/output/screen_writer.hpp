// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "frontend/terminal/output/cursor_moves.hpp"
#include "frontend/terminal/output/display_snapshot.hpp"
#include "frontend/terminal/output/term_cell.hpp"

namespace pcscreen::frontend::terminal {

// The terminal as this side last left it (its cells, the SGR pen, the cursor and its modes),
// and the bytes that bring it to a new screen: the cursor moved the cheapest way, SGR only
// where the pen must change, runs of blanks erased (ECH, EL), runs of one character repeated
// (REP), rows that moved scrolled as a region.
class ScreenWriter {
 public:
  struct Options {
    ColourDepth depth = ColourDepth::k256;
    bool repeat = true;          // the terminal knows REP (CSI n b) for ASCII characters
    bool repeat_any = false;     // and for any other
    bool scroll_up_down = true;  // and SU and SD (CSI n S, CSI n T)
    int term_cols = 80;
  };

  explicit ScreenWriter(Options options) : options_(options) {}

  std::string& out() { return out_; }
  const CellGrid& shown() const { return shown_; }

  // Nothing about the terminal is known: its pen, cursor, cursor modes and cells.
  void forget();
  // Clears the terminal (ED 2) in the background colour `bg` (kDefaultColour for the
  // terminal's own) and takes its view of cols x rows cells to be blank in it.
  void clear(int cols, int rows, TermColour bg);

  // Brings one row of the view to `want` (shown().cols cells).
  void paint_row(int row, const TermCell* want);
  // Moves rows top..bottom of the terminal up (amount > 0) or down by |amount| lines, as a
  // scroll region; the rows that come free show `fill` blanks.
  void scroll(int top, int bottom, int amount, TermColour fill, int term_rows);
  // Shows, hides, places and shapes the cursor.
  void place_cursor(const CursorState& cursor);

 private:
  void select(const TermCell& cell);
  void move_to(int row, int col, const TermCell* want);
  void put(int row, int col, const TermCell& cell);
  void advance(int count);
  bool writes_without_sgr(const TermCell& cell) const;

  struct Pen {
    TermColour fg = kDefaultColour;
    TermColour bg = kDefaultColour;
    std::uint32_t attrs = 0;
    bool known = false;
  };

  Options options_;
  std::string out_;
  std::string scratch_;  // the SGR parameters being weighed
  std::string changes_;
  CellGrid shown_;
  Pen pen_;
  CursorPlace cursor_;
  // The last thing sent was a character in the terminal's last column: its wrap is pending.
  bool wrap_pending_ = false;
  // The cursor's modes: -1 not known, else shown (1) or hidden (0), and the DECSCUSR shape.
  int cursor_shown_ = -1;
  int cursor_style_ = -1;
};

}  // namespace pcscreen::frontend::terminal
