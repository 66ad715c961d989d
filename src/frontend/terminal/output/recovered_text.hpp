// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "frontend/render/recovery/text_recovery.hpp"
#include "frontend/terminal/output/display_snapshot.hpp"
#include "frontend/terminal/output/graphics/block_symbols.hpp"

namespace pcscreen::pc {
class Machine;
}

namespace pcscreen::frontend::terminal {

// A graphics screen as terminal cells, one for each character cell of the grid its text is
// drawn on: the cells whose dots are a glyph as that character in their two colours, every
// other cell as the block symbol closest to its dots, and the driver's cursor band as the
// terminal's cursor. The same snapshot a text screen gives, so it goes to the terminal through
// the same cell diff.
class RecoveredText {
 public:
  RecoveredText(ColourDepth depth, BlockSymbols symbols) : depth_(depth), symbols_(symbols) {}

  // False (and `out` untouched) when the screen is not a planar graphics one text is read
  // from. Pass the same snapshot each time: its changed rows are those since the last read.
  bool read(const pc::Machine& machine, TextSnapshot& out);

  const RecoveredScreen& screen() const { return screen_; }
  const TextRecovery& recovery() const { return recovery_; }

 private:
  TermCell picture_cell(const std::array<Rgb, 16>& colours, int col, int row);

  ColourDepth depth_;
  BlockSymbols symbols_;
  TextRecovery recovery_;
  RecoveredScreen screen_;
  std::vector<std::uint32_t> words_;  // the frame's plane words, kept from frame to frame
  std::vector<Rgb> cell_dots_;
};

}  // namespace pcscreen::frontend::terminal
