// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "apps/edit/commands.hpp"
#include "apps/edit/ui/ui.hpp"

namespace pcscreen::apps::edit {

struct MenuItem {
  std::string label;  // the hot letter is marked with '&'
  std::string shortcut;
  Command command;
};

struct Menu {
  std::string title;  // with '&' before the letter that, with Alt, opens it
  std::vector<MenuItem> items;
};

// What the menus offer on this display.
struct MenuChoices {
  std::vector<int> rows;  // the text rows the adapter can show
  bool graphics = false;  // the 640 x 480 mode is there
  bool graphics_view = false;
  bool black_and_white = false;
};

// The menu bar of the editor: File, Edit, Search, View, Help.
std::vector<Menu> editor_menus(const MenuChoices& choices);

// The bar on the top row: each title, its column, and the letter that opens it.
class MenuBar {
 public:
  explicit MenuBar(std::vector<Menu> menus);
  const std::vector<Menu>& menus() const { return menus_; }
  void draw(Ui& ui) const;
  // The menu whose title is at a column of the top row, or whose letter this is.
  std::optional<std::size_t> menu_at(int column) const;
  std::optional<std::size_t> menu_for_letter(char letter) const;
  int column_of(std::size_t menu) const { return columns_[menu]; }

 private:
  std::vector<Menu> menus_;
  std::vector<int> columns_;
};

// Opens menu `first` as a drop-down popup and lets the user choose (arrows, Enter, the hot
// letters, Alt with a menu's letter, the mouse). Each menu's popup is closed before the next
// opens, so the screen under it comes back. Empty when the user leaves with Esc.
std::optional<Command> choose_from_menus(Ui& ui, const MenuBar& bar, std::size_t first);

// The letter marked with '&' in a label, in upper case (0 if none), and the label without it.
char hot_letter(const std::string& label);
std::string without_mark(const std::string& label);

}  // namespace pcscreen::apps::edit
