// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <vector>

#include "live/input_event.hpp"

namespace pcscreen::frontend::terminal {

// Turns the terminal's mouse reports into mouse events: a move to the cell under the pointer
// (0-based terminal cells) whenever it changes, a button change only when the button's state
// changes, and wheel steps. It remembers the buttons held, so a repeated or stray report
// presses or releases nothing twice.
class MouseReports {
 public:
  // An SGR (1006) report: CSI < button ; column ; row M for a press or motion, m for a
  // release; column and row count from 1.
  void sgr(int button, int column, int row, bool release, std::vector<live::InputEvent>& out);
  // The older forms (X10 bytes after CSI M, or urxvt's decimal CSI button ; column ; row M):
  // the button value with 32 added, a release naming no button; column and row from 1.
  void legacy(int button, int column, int row, std::vector<live::InputEvent>& out);

 private:
  struct Cell {
    int col = 0;
    int row = 0;
    friend bool operator==(Cell, Cell) = default;
  };
  void move(int column, int row, std::vector<live::InputEvent>& out);
  void change(pc::MouseButton button, bool down, std::vector<live::InputEvent>& out);
  // Wheel and extra buttons; true when the report was one of them.
  bool wheel_or_extra(int button, std::vector<live::InputEvent>& out);

  std::optional<Cell> at_;
  unsigned held_ = 0;  // an or of pc::MouseButton
};

}  // namespace pcscreen::frontend::terminal
