// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/text_screen.hpp"

namespace pcscreen::frontend {

// The text the screen shows, for a text dump: in a text mode its cells; in the 16-colour
// graphics mode the text read back from the dots, cell for cell on the grid the text is drawn
// on, each in its two colours. A cell whose dots are no glyph (a picture, lines, the mouse
// pointer) is a space in the colour of its top left dot. Empty where nothing can be read: a
// graphics mode other than 640 x 480 in 16 colours, no display at all, or a graphics screen
// on which not one character matches (a blank screen, or text off any cell grid).
std::optional<TextScreen> screen_text(const DisplayHardware& hardware);

// The same for a graphics screen only: empty while the display shows text.
std::optional<TextScreen> recovered_screen_text(const DisplayHardware& hardware);

}  // namespace pcscreen::frontend
