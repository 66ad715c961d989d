// SPDX-License-Identifier: MIT
#include "frontend/terminal/input/terminal_mouse.hpp"

#include <algorithm>
#include <array>

namespace pcscreen::frontend::terminal {

namespace {

// Decodes the button value of a mouse report and emits only what differs from the remembered
// pointer cell and held buttons. Both report forms follow one path: the move first, so that a
// button or wheel event follows the pointer to its cell, then wheel and extra buttons, then
// motion, then the button itself. The two forms share the remembered state.
constexpr int kButtonBits = 0x03;
constexpr int kMotion = 0x20;
constexpr int kWheel = 0x40;
constexpr int kExtraButtons = 0x80;
constexpr int kNoButton = 3;
constexpr int kLegacyOffset = 32;

constexpr std::array<pc::MouseButton, 3> kButtons{pc::MouseButton::kLeft, pc::MouseButton::kMiddle,
                                                  pc::MouseButton::kRight};

}  // namespace

void MouseReports::move(int column, int row, std::vector<live::InputEvent>& out) {
  const Cell cell{std::max(column - 1, 0), std::max(row - 1, 0)};
  // at_ starts empty, so the first report gives a move even at cell 0,0.
  if (at_ == cell) return;
  at_ = cell;
  out.emplace_back(live::MouseMove{cell.col, cell.row, live::MouseUnit::kCell});
}

void MouseReports::change(pc::MouseButton button, bool down, std::vector<live::InputEvent>& out) {
  const auto bit = static_cast<unsigned>(button);
  // Each button needs a bit of its own in held_.
  if (((held_ & bit) != 0) == down) return;
  held_ = down ? (held_ | bit) : (held_ & ~bit);
  out.emplace_back(live::MouseButtonChange{button, down});
}

bool MouseReports::wheel_or_extra(int button, std::vector<live::InputEvent>& out) {
  if ((button & kExtraButtons) != 0) return true;  // buttons 8-11: the PC's mouse has none
  if ((button & kWheel) == 0) return false;
  // 64 up, 65 down; 66 and 67 (sideways) have no PC meaning.
  switch (button & kButtonBits) {
    case 0:
      out.emplace_back(live::Wheel{-1});
      break;
    case 1:
      out.emplace_back(live::Wheel{1});
      break;
    default:
      break;
  }
  return true;
}

void MouseReports::sgr(int button, int column, int row, bool release,
                       std::vector<live::InputEvent>& out) {
  move(column, row, out);
  // Tested before the button bits, since wheel value 64 has 0 there and would read as the left
  // button.
  if (wheel_or_extra(button, out)) return;
  if ((button & kMotion) != 0) return;
  const int index = button & kButtonBits;
  if (index == kNoButton) return;
  change(kButtons[static_cast<std::size_t>(index)], !release, out);
}

void MouseReports::legacy(int button, int column, int row, std::vector<live::InputEvent>& out) {
  button -= kLegacyOffset;
  // Leaves before move, so a value below 32 changes no state.
  if (button < 0) return;
  move(column, row, out);
  if (wheel_or_extra(button, out)) return;
  if ((button & kMotion) != 0) return;
  const int index = button & kButtonBits;
  if (index == kNoButton) {
    // The release names no button, so all are tried; change ignores those not held.
    for (const pc::MouseButton b : kButtons)
      change(b, false, out);
    return;
  }
  change(kButtons[static_cast<std::size_t>(index)], true, out);
}

}  // namespace pcscreen::frontend::terminal
