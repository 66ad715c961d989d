// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "apps/edit/ui/ui.hpp"

namespace pcscreen::apps::edit {

// The editor's logo, drawn by program: a disc of rings in the fifteen colours, cut by the
// black bands of a horizon, on colour 0. As the driver's pixel buffer for FN_DRAW_IMAGE: for
// each pixel line, four plane rows of `width_bytes` bytes (8 pixels a byte, bit 7 leftmost).
std::vector<std::uint8_t> logo_pixels(int width_bytes, int lines);
// The colour of one pixel of the logo, 0 to 15.
int logo_colour(int x, int y, int width, int height);

// Shows the logo in a picture window (a window with four pixel planes, which takes the screen
// into the graphics mode while it is open) with a note in a text window over its lower part;
// that window saves the pixels under it. One key takes the note and the picture away together.
void show_picture(Ui& ui);

}  // namespace pcscreen::apps::edit
