// SPDX-License-Identifier: MIT
#include "apps/edit/ui/palette_dialog.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "apps/edit/ui/popup.hpp"
#include "apps/edit/user_input.hpp"
#include "apps/edit/view/screen.hpp"
#include "input/key_codes.hpp"
#include "pcscreen/records.hpp"

namespace pcscreen::apps::edit {
namespace {

// Lets the user change the 16 colours and the border while looking at the result. Each change goes
// to the screen at once, so Enter only has to leave, while Esc writes back the colours read at the
// start. The loop redraws all visible rows, reads one input, and then either moves the choice or
// changes one component of the chosen colour.
constexpr int kColours = 17;  // 0 to 15 and the border
constexpr int kLevels = 64;   // a DAC component is 6 bits, in bits 10-15 of the word
constexpr int kShift = 10;
constexpr char kBlock = '\xDB';

int level(std::uint16_t component) {
  return component >> kShift;
}
std::uint16_t component_of(int level) {
  // The low ten bits become 0: level 63 gives FC00h.
  return static_cast<std::uint16_t>(level << kShift);
}

std::uint16_t& component(ColourTriple& rgb, int which) {
  // Returns a reference, so that the dialog can change the chosen part in place.
  return which == 0 ? rgb.red : which == 1 ? rgb.green : rgb.blue;
}

std::string row_text(int index, const ColourTriple& rgb) {
  // The cursor and the swatch in palette_dialog depend on these columns: the digits of R, G and B
  // start at 12, 18 and 24, and four blanks follow the name.
  char text[40];
  std::snprintf(text, sizeof text, "%-6s    R %2d  G %2d  B %2d",
                index == 16 ? "border" : std::to_string(index).c_str(), level(rgb.red),
                level(rgb.green), level(rgb.blue));
  return text;
}

}  // namespace

void palette_dialog(Ui& ui) {
  Screen& screen = ui.screen;
  std::array<ColourTriple, kColours> found{};
  for (int i = 0; i < kColours; ++i)
    found[static_cast<std::size_t>(i)] = screen.get_color(i);
  std::array<ColourTriple, kColours> colours = found;

  const ScreenFacts& facts = screen.facts();
  const int height = std::min(kColours + 4, facts.rows);
  const Rect box{(facts.columns - 40) / 2, (facts.rows - height) / 2, 40, height};
  const int shown = height - 4;  // colour rows that fit
  Popup popup(screen, ui.memory, box, ui.theme.dialog);
  if (!popup.shown()) return;
  draw_frame(screen, box, ui.theme.dialog, "Palette");
  screen.write(box.col + 2, box.row + height - 2, "\x18\x19 colour \x1B\x1A part +- Enter Esc",
               ui.theme.dialog);

  int chosen = 0;
  int part = 0;
  for (;;) {
    // Scrolls only when not all rows fit: with 10 shown and colour 12 chosen, the list starts at 3
    // and the choice is on the last row.
    const int first = std::clamp(chosen - shown + 1, 0, std::max(0, kColours - shown));
    screen.begin_update();
    for (int r = 0; r < shown; ++r) {
      const int index = first + r;
      const int row = box.row + 1 + r;
      const auto& rgb = colours[static_cast<std::size_t>(index)];
      const std::uint16_t attribute = index == chosen ? ui.theme.menu_chosen : ui.theme.dialog;
      screen.write(box.col + 2, row, std::string(" ").append(row_text(index, rgb)).append(" "),
                   attribute);
      // The swatch: blocks in the colour itself (the border has no attribute of its own).
      const std::uint16_t swatch =
          index < 16 ? static_cast<std::uint16_t>(index << 8 | (index == 0 ? 0x7000 : 0)) : 0x0700;
      screen.write(box.col + 9, row, std::string(3, index < 16 ? kBlock : ' '), swatch);
      if (index == chosen) {
        // The row's text starts at box.col + 3, so the digits of the three parts are at 15, 21 and
        // 27.
        screen.set_cursor(box.col + 15 + part * 6, row);
      }
    }
    screen.end_update();

    const UserInput in = ui.input.next();
    ColourTriple& rgb = colours[static_cast<std::size_t>(chosen)];
    int change = 0;
    switch (in.key) {
      case input::KEY_ENTER:
        return;
      case input::KEY_ESCAPE:
      case kBreakKey:
        for (int i = 0; i < kColours; ++i) {
          screen.set_color(i, found[static_cast<std::size_t>(i)]);
        }
        return;
      case input::KEY_UP:
        chosen = (chosen + kColours - 1) % kColours;
        break;
      case input::KEY_DOWN:
        chosen = (chosen + 1) % kColours;
        break;
      case input::KEY_LEFT:
        // Adding 2 is one step back modulo 3, without going below 0: from red (0) to blue (2).
        part = (part + 2) % 3;
        break;
      case input::KEY_RIGHT:
        part = (part + 1) % 3;
        break;
      case '+':
        change = 1;
        break;
      case '-':
        change = -1;
        break;
      case input::KEY_PAGE_UP:
        change = 8;
        break;
      case input::KEY_PAGE_DOWN:
        change = -8;
        break;
      default:
        break;
    }
    if (change != 0) {
      std::uint16_t& value = component(rgb, part);
      // Stops at the ends instead of wrapping: level 60 with Page Up gives 63, not 68. The keys
      // that set change leave chosen alone, so rgb is still the colour set below.
      value = component_of(std::clamp(level(value) + change, 0, kLevels - 1));
      screen.set_color(chosen, rgb);
    }
  }
}

}  // namespace pcscreen::apps::edit
