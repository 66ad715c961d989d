// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "frontend/terminal/output/terminal_caps.hpp"
#include "pc/core/machine.hpp"
#include "vterm_judge.hpp"

namespace pcscreen::frontend::terminal {

// Terminal bytes with ESC as \e and other control characters as ^X, for messages.
std::string escaped(std::string_view bytes);

// Where the terminal judge's screen differs from the emulated text display, cell by cell
// (characters; colours at the depth; underline and blink, which a blank does not show) and in
// the cursor (shown or hidden, place, block or underline): a description of the first few
// differences, empty when there are none. The terminal shows the screen from its top left;
// where it shows only view_cols x view_rows of it from the cell (view_col, view_row), only
// those are compared, and the cursor is to be hidden outside them.
std::string text_differences(pc::Machine& machine, const VtermJudge& judge, ColourDepth depth,
                             int view_cols = -1, int view_rows = -1, int view_col = 0,
                             int view_row = 0);

}  // namespace pcscreen::frontend::terminal
