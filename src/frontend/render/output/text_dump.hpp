// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "frontend/render/rgb_image.hpp"
#include "frontend/render/text_screen.hpp"

namespace pcscreen::frontend {

// How much colour a terminal gets.
enum class ColourDepth { kNone, kSixteen, kTrueColour };

// The colour depth the environment asks for: none when NO_COLOR is set to anything but the
// empty string, 24-bit when COLORTERM is "truecolor" or "24bit", otherwise the 16 standard
// colours. Pass the values of the two variables (null when unset).
ColourDepth colour_depth_from(const char* no_color, const char* colorterm);

// The screen as UTF-8 text, one line per row, each line ending in '\n'; trailing blanks of a
// line are dropped, so the text reads and compares well.
std::string plain_text(const TextScreen& screen);

// The screen as text with ANSI SGR escapes for the colours, underline and blink. Every row is
// printed full width (blank cells carry background colour) and ends by resetting the
// attributes. With ColourDepth::kNone this is plain_text.
std::string ansi_text(const TextScreen& screen, ColourDepth depth);

// The index (0-7 normal, 8-15 bright, in ANSI order: black, red, green, yellow, blue, magenta,
// cyan, white) of the standard terminal colour nearest to a colour.
int nearest_ansi_colour(Rgb colour);

}  // namespace pcscreen::frontend
