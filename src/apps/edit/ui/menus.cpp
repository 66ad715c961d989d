// SPDX-License-Identifier: MIT
#include "apps/edit/ui/menus.hpp"

#include <algorithm>
#include <cctype>

#include "apps/edit/ui/popup.hpp"
#include "apps/edit/user_input.hpp"
#include "apps/edit/view/screen.hpp"
#include "input/key_codes.hpp"

namespace pcscreen::apps::edit {
namespace {

// Builds the editor's menus, draws their bar on the top row and runs the drop-down menus. Labels
// carry their hot letter as a '&', which is taken out for drawing and measuring and looked up when
// a key arrives. The bar works out its title columns once, and drawing, mouse hits and the place
// of each drop-down all rest on them. Choosing only returns a Command; carrying it out is left to
// the caller.
constexpr int kTitleGap = 2;  // blanks between two titles on the bar

Command rows_command(int rows) {
  switch (rows) {
    case 28:
      return Command::kRows28;
    case 43:
      return Command::kRows43;
    case 50:
      return Command::kRows50;
    default:
      return Command::kRows25;
  }
}

// Writes a label with its hot letter in another attribute, starting at a column.
void write_marked(Ui& ui, int col, int row, const std::string& label, std::uint16_t attribute,
                  std::uint16_t hot_attribute) {
  // The '&' stands just before its letter, so its index in the label is the letter's index in the
  // plain text: in "Save &as..." both are 5. A '&' at the very end is removed but marks nothing.
  const std::string plain = without_mark(label);
  ui.screen.write(col, row, plain, attribute);
  const std::size_t mark = label.find('&');
  if (mark != std::string::npos && mark + 1 < label.size()) {
    ui.screen.write(col + static_cast<int>(mark), row, std::string(1, label[mark + 1]),
                    hot_attribute);
  }
}

Rect menu_rect(const Ui& ui, const MenuBar& bar, std::size_t index) {
  const Menu& menu = bar.menus()[index];
  std::size_t widest = 0;
  for (const MenuItem& item : menu.items) {
    // The 3 is the least gap between label and shortcut. In the File menu "Save as..." is widest
    // with 10 + 0 + 3 = 13, so the box is 17 columns wide.
    widest = std::max(widest, without_mark(item.label).size() + item.shortcut.size() + 3);
  }
  const int width = static_cast<int>(widest) + 4;
  // The box starts one column left of its title and moves left if it would pass the screen's right
  // edge. std::clamp needs the upper bound to be at least 0, so a menu must not be wider than the
  // screen.
  const int col = std::clamp(bar.column_of(index) - 1, 0, ui.screen.facts().columns - width);
  return {col, 1, width, static_cast<int>(menu.items.size()) + 2};
}

void draw_items(Ui& ui, const Menu& menu, const Rect& rect, std::size_t chosen) {
  ui.screen.begin_update();
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const MenuItem& item = menu.items[i];
    const bool on = i == chosen;
    const std::uint16_t attribute = on ? ui.theme.menu_chosen : ui.theme.menu;
    const int row = rect.row + 1 + static_cast<int>(i);
    const int inner = rect.width - 2;
    // Clears the row first, so that the bar of the chosen item spans the whole inside of the box
    // and leaves no trace when it moves on.
    ui.screen.fill(rect.col + 1, row, inner, 1, ' ', attribute);
    write_marked(ui, rect.col + 2, row, item.label, attribute,
                 on ? ui.theme.menu_chosen : ui.theme.menu_hotkey);
    ui.screen.write(rect.col + 1 + inner - 1 - static_cast<int>(item.shortcut.size()), row,
                    item.shortcut, attribute);
  }
  ui.screen.hide_cursor();
  ui.screen.end_update();
}

}  // namespace

char hot_letter(const std::string& label) {
  const std::size_t mark = label.find('&');
  if (mark == std::string::npos || mark + 1 >= label.size()) return 0;
  // std::toupper is defined only for values of an unsigned char (and EOF), so a char that may be
  // negative is cast first.
  return static_cast<char>(std::toupper(static_cast<unsigned char>(label[mark + 1])));
}

std::string without_mark(const std::string& label) {
  std::string plain = label;
  const std::size_t mark = plain.find('&');
  if (mark != std::string::npos) plain.erase(mark, 1);
  return plain;
}

std::vector<Menu> editor_menus(const MenuChoices& choices) {
  // Hot letters must differ within a menu, because choose_from_menus takes the first item that
  // matches. That is why Shell is marked at its h: Save already has the S.
  Menu file{"&File",
            {{"&Open...", "F4", Command::kOpen},
             {"&Save", "F2", Command::kSave},
             {"Save &as...", "", Command::kSaveAs},
             {"S&hell", "", Command::kShell},
             {"E&xit", "Alt+X", Command::kExit}}};
  Menu edit{"&Edit",
            {{"Cu&t", "Shift+Del", Command::kCut},
             {"&Copy", "Alt+C", Command::kCopy},
             {"&Paste", "Shift+Ins", Command::kPaste},
             {"Select &all", "", Command::kSelectAll}}};
  Menu search{"&Search",
              {{"&Find...", "F5", Command::kFind},
               {"Find &again", "F3", Command::kFindAgain},
               {"&Go to line...", "F6", Command::kGoToLine}}};
  Menu view{"&View", {}};
  for (const int rows : choices.rows) {
    // 25 and 28 share their first digit: 28 takes its second.
    const std::string digits = std::to_string(rows);
    const std::size_t key = rows == 28 ? 1 : 0;
    std::string label = digits.substr(0, key);
    // Puts the mark before the digit at key: 28 becomes "2&8 rows" and 25 becomes "&25 rows".
    label.append("&").append(digits, key).append(" rows");
    view.items.push_back({label, "", rows_command(rows)});
  }
  if (choices.graphics) {
    // The label names the view the command would switch to, so it changes with the current one
    // while the command stays the same.
    view.items.push_back({choices.graphics_view ? "&Text view" : "&Graphics view 640x480", "",
                          Command::kGraphicsView});
  }
  view.items.push_back(
      {choices.black_and_white ? "&Colours" : "&Black and white", "", Command::kBlackAndWhite});
  view.items.push_back({"&Palette...", "", Command::kPalette});
  if (choices.graphics) view.items.push_back({"P&icture", "", Command::kPicture});
  Menu help{"&Help", {{"&Keys", "F1", Command::kHelp}, {"&About", "", Command::kAbout}}};
  return {file, edit, search, view, help};
}

MenuBar::MenuBar(std::vector<Menu> menus) : menus_(std::move(menus)) {
  // With the editor's own titles the columns are 1, 7, 13, 21 and 27: each title's length without
  // its mark, plus the gap. The loop reads menus_, as the parameter has been moved from.
  int col = 1;
  for (const Menu& menu : menus_) {
    columns_.push_back(col);
    col += static_cast<int>(without_mark(menu.title).size()) + kTitleGap;
  }
}

void MenuBar::draw(Ui& ui) const {
  ui.screen.begin_update();
  ui.screen.fill(0, 0, ui.screen.facts().columns, 1, ' ', ui.theme.bar);
  for (std::size_t i = 0; i < menus_.size(); ++i) {
    write_marked(ui, columns_[i], 0, menus_[i].title, ui.theme.bar, ui.theme.bar_hotkey);
  }
  ui.screen.end_update();
}

std::optional<std::size_t> MenuBar::menu_at(int column) const {
  for (std::size_t i = 0; i < menus_.size(); ++i) {
    const int width = static_cast<int>(without_mark(menus_[i].title).size());
    // A title also answers to the blank on either side: File takes columns 0 to 5 and Edit 6 to
    // 11. This fits kTitleGap of 2; with a smaller gap the ranges would overlap.
    if (column >= columns_[i] - 1 && column < columns_[i] + width + 1) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> MenuBar::menu_for_letter(char letter) const {
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (std::size_t i = 0; i < menus_.size(); ++i) {
    if (hot_letter(menus_[i].title) == upper) return i;
  }
  return std::nullopt;
}

std::optional<Command> choose_from_menus(Ui& ui, const MenuBar& bar, std::size_t first) {
  std::size_t current = first;
  const std::size_t count = bar.menus().size();
  // One turn for each menu opened. The inner block ends before current changes, so the old popup
  // is gone when the next one is made.
  for (;;) {
    const Menu& menu = bar.menus()[current];
    const Rect rect = menu_rect(ui, bar, current);
    std::size_t chosen = 0;
    std::optional<std::size_t> next;
    {
      Popup popup(ui.screen, ui.memory, rect, ui.theme.menu);
      if (!popup.shown()) return std::nullopt;
      ui.screen.begin_update();
      draw_frame(ui.screen, rect, ui.theme.menu, "");
      write_marked(ui, bar.column_of(current), 0, menu.title, ui.theme.menu_chosen,
                   ui.theme.menu_chosen);
      ui.screen.end_update();
      while (!next) {
        draw_items(ui, menu, rect, chosen);
        const UserInput in = ui.input.next();
        const std::uint16_t key = in.key;
        if (key == input::KEY_ESCAPE || key == input::KEY_F10 || key == kBreakKey) {
          // Paints over the highlighted title. The bar is on row 0 and the popup starts on row 1,
          // so this works while the popup is still open.
          bar.draw(ui);
          return std::nullopt;
        }
        if (key == input::KEY_ENTER) {
          bar.draw(ui);
          return menu.items[chosen].command;
        }
        // The size is added before 1 is taken off because the index is unsigned: from item 0 of 5,
        // (0 + 5 - 1) % 5 gives 4.
        if (key == input::KEY_UP) chosen = (chosen + menu.items.size() - 1) % menu.items.size();
        if (key == input::KEY_DOWN) chosen = (chosen + 1) % menu.items.size();
        if (key == input::KEY_HOME) chosen = 0;
        if (key == input::KEY_END) chosen = menu.items.size() - 1;
        if (key == input::KEY_LEFT) next = (current + count - 1) % count;
        if (key == input::KEY_RIGHT) next = (current + 1) % count;
        if (key >= input::KEY_ALT_A && key <= input::KEY_ALT_A + 25) {
          // A letter that opens no menu leaves next empty, and the current menu stays open.
          next = bar.menu_for_letter(static_cast<char>('A' + (key - input::KEY_ALT_A)));
        }
        // The limit keeps codes outside the range of an unsigned char away from std::isalnum,
        // which is not defined for them.
        if (key < 0x100 && std::isalnum(key) != 0) {
          const char letter = static_cast<char>(std::toupper(key));
          for (const MenuItem& item : menu.items) {
            if (hot_letter(item.label) == letter) {
              bar.draw(ui);
              return item.command;
            }
          }
        }
        if (in.click) {
          const int col = in.click->column;
          const int row = in.click->row;
          if (row == 0) {
            next = bar.menu_at(col);
            // A click on the open menu's own title closes it, as does one on an empty part of the
            // bar.
            if (!next || *next == current) {
              bar.draw(ui);
              return std::nullopt;
            }
          } else if (rect.contains(col, row) && row > rect.row &&
                     row < rect.row + rect.height - 1) {
            bar.draw(ui);
            // Row 1 is the frame, so a click on row 3 of the screen picks item 1. A click on the
            // top or bottom frame line fits no branch and the menu stays open.
            return menu.items[static_cast<std::size_t>(row - rect.row - 1)].command;
          } else if (!rect.contains(col, row)) {
            bar.draw(ui);
            return std::nullopt;
          }
        }
      }
      bar.draw(ui);
    }
    current = *next;
  }
}

}  // namespace pcscreen::apps::edit
