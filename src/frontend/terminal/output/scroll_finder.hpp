// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include "frontend/terminal/output/term_cell.hpp"

namespace pcscreen::frontend::terminal {

// Rows top..bottom (inclusive) of the screen to move up (amount > 0) or down by |amount|.
struct ScrollStep {
  int top = 0;
  int bottom = 0;
  int amount = 0;
  friend bool operator==(const ScrollStep&, const ScrollStep&) = default;
};

// The scroll of a region that saves the most cells from being rewritten, when it saves more
// than the scroll costs. Rows need not match whole: a region narrower than the screen, with a
// frame at its sides, scrolls too, and the cells the scroll gets wrong are rewritten after it.
// Both grids are of one size. Where `changed` is given, rows it does not mark are known to be
// equal in both.
std::optional<ScrollStep> find_scroll(const CellGrid& have, const CellGrid& want,
                                      const std::vector<bool>* changed = nullptr);

}  // namespace pcscreen::frontend::terminal
