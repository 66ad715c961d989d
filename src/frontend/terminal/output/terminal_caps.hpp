// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string_view>

#include "frontend/terminal/output/graphics/block_symbols.hpp"

namespace pcscreen::frontend::terminal {

// How many colours the terminal shows: its sixteen standard ones, the xterm 256-colour
// palette, or any 24-bit colour.
// k8 is a terminal whose description has eight colours: the bright foregrounds go as bold
// with the colour's dark form, the bright backgrounds as their dark form.
enum class ColourDepth { k8, k16, k256, kTrueColour };

// How a graphics screen goes to the terminal: its text recovered as characters (pictures as
// block symbols), the whole picture as block symbols, as a sixel image, as a kitty graphics
// image; `auto` takes kitty, then sixel, where the terminal speaks them, and text otherwise.
enum class GraphicsView { kAuto, kText, kBlocks, kSixel, kKitty };

// What the terminal can do, and its size in cells.
struct TerminalCaps {
  ColourDepth colours = ColourDepth::k256;
  bool sixel = false;  // the terminal draws sixel images (its DA1 reply lists 4)
  int cols = 80;
  int rows = 25;
  // Frames go inside synchronized output (private mode 2026), so the terminal never shows
  // one half drawn. Set it false for a terminal that answers DECRQM that it lacks the mode:
  // the 16 bytes a frame would buy it nothing.
  bool synchronized_output = true;
  // REP (CSI n b) repeats any character, box and block characters too, as xterm, VTE, kitty
  // and libvterm do. Without it only ASCII characters are repeated: tmux repeats nothing else.
  bool repeat_any_character = false;
  GraphicsView graphics = GraphicsView::kAuto;
  // The symbols picture cells are drawn with, in the blocks view and among recovered text.
  // Sextants are finer but need a font that has them (Unicode 13's legacy computing block).
  BlockSymbols block_symbols = BlockSymbols::kQuadrants;
  bool kitty_graphics = false;  // the terminal answered the kitty graphics query
  // The size of a cell in pixels, as the terminal reported it; 0 when it did not.
  int cell_width = 0;
  int cell_height = 0;
};

// The symbol set of a name the command line takes: halves, quadrants or sextants.
std::optional<BlockSymbols> block_symbols_named(std::string_view name);

// The view of a name the command line takes: text, blocks, sixel, kitty or auto.
std::optional<GraphicsView> graphics_view_named(std::string_view name);

// The view `caps.graphics` comes to on this terminal: `auto` as above; a view asked for by
// name is that view.
GraphicsView graphics_view_of(const TerminalCaps& caps);

// The colour depth that TERM and COLORTERM (null when unset) describe, with the `colors` of
// TERM's terminal description (nothing when none was found): 24-bit when COLORTERM says
// "truecolor" or "24bit"; the 16 standard colours on the Linux console and terminals of its
// kind (TERM linux, vt*, ansi, cons25, or no TERM at all), which show sixteen whatever their
// descriptions say; otherwise as the description counts them (eight, sixteen, 256, or 2^24);
// without a description, the 256-colour palette.
ColourDepth colour_depth_from_environment(const char* term, const char* colorterm,
                                          std::optional<int> described_colours);
// The same with TERM's description looked up (terminfo_colours_of).
ColourDepth colour_depth_from_environment(const char* term, const char* colorterm);

// Whether REP repeats any character on the terminal that TERM and TMUX (null when unset)
// describe: not inside tmux (TMUX set, or TERM tmux* or screen*), nor on terminals of the
// console kind, which lack REP; yes otherwise.
bool repeat_any_character_from_environment(const char* term, const char* tmux);

}  // namespace pcscreen::frontend::terminal
