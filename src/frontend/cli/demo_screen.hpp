// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "host/client.hpp"

namespace pcscreen::frontend {

// What the demo application knows about the screen it draws on, from ScreenInfo.
struct DemoDisplay {
  int columns = 80;
  int rows = 25;
  std::uint16_t type = 0;    // display type code
  std::uint16_t limits = 0;  // AttributeLimits
};

// The dialog's rectangle, with its shadow, in cells.
struct DialogBox {
  int col = 0;
  int row = 0;
  int width = 0;  // the frame
  int height = 0;
  int saved_width() const { return width + 2; }    // the shadow falls two columns right
  int saved_height() const { return height + 1; }  // and one row down
};

// The application screen of the demo: a menu bar, a framed work area with text in several
// logical attributes, and a status line. The text cursor is put where the user would type.
void draw_application(host::Client& client, const DemoDisplay& display);

// Where the dialog goes on this display.
DialogBox dialog_box(const DemoDisplay& display);

// The "save changes?" dialog, drawn over whatever is on the screen (the caller saves the region
// first).
void draw_dialog(host::Client& client, const DemoDisplay& display, const DialogBox& box);

// A short name of the display type for people ("VGA colour", "MDA", ...).
std::string display_type_name(std::uint16_t type);

}  // namespace pcscreen::frontend
