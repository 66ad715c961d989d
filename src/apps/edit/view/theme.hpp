// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pcscreen/drawing.hpp"

namespace pcscreen::apps::edit {

// The editor's colours as the driver's attribute words (background in bits 12-15, foreground
// in bits 8-11). The driver maps them onto the display; on displays that show only three
// levels of each (monochrome, black and white) the editor asks for those levels directly.
struct Theme {
  std::uint16_t text;
  std::uint16_t selection;
  std::uint16_t bar;         // menu bar and status line
  std::uint16_t bar_hotkey;  // the letter that opens a menu
  std::uint16_t menu;
  std::uint16_t menu_hotkey;
  std::uint16_t menu_chosen;  // the item under the highlight
  std::uint16_t dialog;
  std::uint16_t field;        // a text field in a dialog
  std::uint16_t error;        // a message box that reports a failure
  std::uint16_t status_note;  // a message in the status line

  // The theme for the limits the display reports in ScreenInfo.
  static Theme for_limits(std::uint16_t limits) {
    const unsigned background_levels = (limits >> 12) & 0x0F;
    if (background_levels >= 7) {
      return {0x1700, 0x3000, 0x7000, 0x7400, 0x7000, 0x7400,
              0x2F00, 0x7000, 0x1F00, 0x4F00, 0x3E00};
    }
    // Levels 0 (black), 1 (normal) and 2 (bright): the set that shows on every display, with a
    // blinking inverse background for errors.
    const SafeAttributes safe = safe_attributes(limits);
    return {safe.normal,         safe.inverse, safe.inverse, safe.inverse_bright, safe.inverse,
            safe.inverse_bright, safe.bright,  safe.inverse, safe.bright,         0x2000,
            safe.inverse_bright};
  }
};

}  // namespace pcscreen::apps::edit
