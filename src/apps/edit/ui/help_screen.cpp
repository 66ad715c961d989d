// SPDX-License-Identifier: MIT
#include "apps/edit/ui/help_screen.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "apps/edit/ui/dialogs.hpp"
#include "apps/edit/ui/popup.hpp"
#include "apps/edit/user_input.hpp"
#include "apps/edit/view/screen.hpp"

namespace pcscreen::apps::edit {
namespace {

// Shows the editor's key list in a centred popup, and a short description of the editor through
// message_box. The list is drawn as it stands, without wrapping, so its longest line sets the
// width of the window and the number of lines its height.
const std::vector<std::string> kKeys = {
    "F1        this help          F10, Alt+letter  the menus",
    "F2        save               Alt+X            exit",
    "F4        open a file        Ctrl+Break       exit",
    "F5        find               F3               find again",
    "F6        go to a line       Ins              insert / overwrite",
    "Arrows, Home, End, PgUp, PgDn     move",
    "Ctrl+Left, Ctrl+Right             by word",
    "Ctrl+Home, Ctrl+End               to the start, the end",
    "Shift with any of these           select",
    "Shift+Del cut    Alt+C copy    Shift+Ins paste",
    "Mouse: click to place the cursor, drag to select,",
    "       click a menu to open it, the wheel scrolls.",
    "",
    "Press any key to go back.",
};

}  // namespace

void help_screen(Ui& ui) {
  const ScreenFacts& facts = ui.screen.facts();
  std::size_t widest = 0;
  for (const std::string& line : kKeys)
    widest = std::max(widest, line.size());
  const int width = std::min(static_cast<int>(widest) + 6, facts.columns);
  // The 14 lines need 18 rows: two for the frame and a blank one above and below the text.
  const int height = std::min(static_cast<int>(kKeys.size()) + 4, facts.rows);
  const Rect box{(facts.columns - width) / 2, (facts.rows - height) / 2, width, height};
  Popup popup(ui.screen, ui.memory, box, ui.theme.dialog);
  if (!popup.shown()) return;
  ui.screen.begin_update();
  draw_frame(ui.screen, box, ui.theme.dialog, "Keys");
  // When the screen cuts the height, the text may use the lower blank row too, but stops before
  // the frame; later lines are left out.
  for (std::size_t i = 0; i < kKeys.size() && static_cast<int>(i) + 4 <= height; ++i) {
    ui.screen.write(box.col + 3, box.row + 2 + static_cast<int>(i), kKeys[i], ui.theme.dialog);
  }
  ui.screen.hide_cursor();
  ui.screen.end_update();
  // The input is thrown away, so the key that closes the help does nothing else in the editor.
  ui.input.next();
}

void about_box(Ui& ui) {
  // The empty strings come out as blank rows, and the call returns once the user has closed the
  // box.
  message_box(ui, "About",
              {"pcscreen edit", "", "A text editor on the pcscreen driver: every screen,",
               "window, key and colour goes through its one entry point.", "",
               "The file stays in your computer's memory, so its size has no limit."});
}

}  // namespace pcscreen::apps::edit
