// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "frontend/render/rgb_image.hpp"
#include "frontend/terminal/output/terminal_caps.hpp"

namespace pcscreen::frontend::terminal {

// A colour as the terminal is told it: 0xRRGGBB at 24 bits, a palette index otherwise.
// kDefaultColour is the terminal's own default (what an erase with SGR 0 leaves) and
// kAnyColour stands for "whatever the pen holds", for the foreground of a blank cell, which
// nothing shows.
using TermColour = std::uint32_t;
inline constexpr TermColour kDefaultColour = 0xFE000000u;
inline constexpr TermColour kAnyColour = 0xFD000000u;

// The RGB value a 256-colour palette entry is taken to have. Entries 0-15 hold the PC's own
// sixteen colours in ANSI order (PC brown as ANSI yellow), as a terminal set to the VGA scheme
// shows them; 16-231 are the 6x6x6 cube, 232-255 the grey ramp.
Rgb palette_rgb(int index);

// The nearest entry (squared RGB distance; the lower index on a tie) of the 16 standard
// colours and of the whole 256-colour palette.
int nearest_16(Rgb colour);
int nearest_256(Rgb colour);

// How a colour is told to a terminal of a depth.
TermColour term_colour(Rgb colour, ColourDepth depth);

// Appends the SGR parameters that select a colour as foreground or background: 3n/4n and
// 9n/10n for the sixteen, 38;5;n / 48;5;n above them, 38;2;r;g;b / 48;2;r;g;b at 24 bits,
// 39/49 for the default. With eight colours a bright foreground is 1;3n and every other
// foreground turns bold off with it (22;3n, 22;39), a bright background is 4n.
void append_colour_parameters(std::string& out, TermColour colour, bool background,
                              ColourDepth depth);

}  // namespace pcscreen::frontend::terminal
