// SPDX-License-Identifier: MIT
// Every row of every menu, chosen three ways a user would: with the keyboard from Alt and the
// menu's letter, from F10 and the arrows, and with two clicks of the mouse. Each way must do
// the same (Exit too, which ends the run). The screens each row leads to are in the goldens.
#include <gtest/gtest.h>

#include <string>

#include "edit_fixture.hpp"

namespace pcscreen::apps::edit {
namespace {

using testing::EditRun;
using testing::run_editor;
using testing::same_screen;
using testing::TempFolder;
using testing::write_bytes;

struct MenuCase {
  const char* name;
  char letter;    // Alt+letter opens it
  int rights;     // Right presses from F10, which opens the first menu
  int title_col;  // where its title is on the menu bar
  int rows;       // its rows on a VGA
};

const MenuCase kMenus[] = {
    {"File", 'F', 0, 1, 5},  {"Edit", 'E', 1, 7, 4},  {"Search", 'S', 2, 13, 3},
    {"View", 'V', 3, 21, 8}, {"Help", 'H', 4, 27, 2},
};

std::string repeat(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i)
    out += line;
  return out;
}

TEST(MenuRows, EveryRowDoesTheSameByKeyByF10AndByMouse) {
  TempFolder folder;
  const std::string file = folder.file("menu.txt");
  write_bytes(file, "first line\nsecond line\nthird\n");
  // A selection first, so that Cut, Copy and Paste each leave their own screen.
  const std::string before = "key Down\nkey Shift+End\n";
  for (const MenuCase& menu : kMenus) {
    for (int row = 0; row < menu.rows; ++row) {
      SCOPED_TRACE(std::string(menu.name) + " row " + std::to_string(row));
      const std::string by_letter =
          before + "key Alt+" + menu.letter + "\n" + repeat("key Down\n", row) + "key Enter\n";
      const std::string by_f10 = before + "key F10\n" + repeat("key Right\n", menu.rights) +
                                 repeat("key Down\n", row) + "key Enter\n";
      const std::string by_mouse = before + "move " + std::to_string(menu.title_col + 1) +
                                   " 0\ndown left\nup left\n" + "move " +
                                   std::to_string(menu.title_col + 2) + " " +
                                   std::to_string(row + 2) + "\ndown left\nup left\n";
      const EditRun letter = run_editor(file, by_letter);
      const EditRun f10 = run_editor(file, by_f10);
      const EditRun mouse = run_editor(file, by_mouse);
      EXPECT_TRUE(same_screen(letter.picture(), f10.picture()));
      // The mouse's own pointer stays on the screen: the characters are compared.
      EXPECT_EQ(letter.text(), mouse.text());
    }
  }
}

}  // namespace
}  // namespace pcscreen::apps::edit
