// SPDX-License-Identifier: MIT
#pragma once

namespace pcscreen::frontend::terminal {

// What the terminal told about itself in its replies to the queries of terminal_protocol.hpp.
struct TerminalFeatures {
  bool primary_attributes_answered = false;  // a DA1 reply was seen
  bool sixel = false;                        // ... and it lists 4
  bool kitty_keyboard = false;               // the kitty flags query was answered
  unsigned kitty_flags = 0;                  // ... with these flags in force
  bool kitty_graphics = false;               // the kitty graphics query was answered OK
  // A cell's size in pixels (CSI 16 t's reply), and the text area's (CSI 14 t's); 0 unknown.
  int cell_width = 0;
  int cell_height = 0;
  int area_width = 0;
  int area_height = 0;
  friend bool operator==(const TerminalFeatures&, const TerminalFeatures&) = default;
};

}  // namespace pcscreen::frontend::terminal
