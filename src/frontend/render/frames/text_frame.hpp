// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend {

// How an attribute byte becomes colours on the monitor.
enum class AttributeStyle {
  // Colour: low nibble the foreground, high nibble the background (bit 7 blink or bright
  // background), each through the adapter's sixteen text colours.
  kColour,
  // Monochrome, as the MDA decodes it: 00h/08h/80h/88h show nothing, x0h with bits 4-6 set
  // (70h, F0h...) reverse video, low bits 001 underline, bit 3 intensity.
  kMonochrome,
};

// The hardware text cursor: the scan lines it covers in the cell it sits on.
struct TextCursor {
  bool visible = false;
  int column = 0;
  int row = 0;
  int first_line = 0;  // scan lines within the cell, inclusive
  int last_line = 0;
  // On the 6845 of the MDA and CGA a first line below the last wraps round through the bottom
  // of the cell; the EGA and VGA show no cursor then.
  bool wraps = false;
};

// Everything a monitor needs to show one text screen, read from the adapter's registers and
// memory. The renderer and the text dump work from this alone.
struct TextFrame {
  int columns = 80;
  int rows = 25;
  int cell_width = 8;    // 8 or 9 dots
  int cell_height = 16;  // scan lines per character row
  int dot_width = 1;     // pixels per dot: 2 in the 40-column modes, where the dot clock halves
  int line_repeat = 1;   // pixels per scan line: 2 when the VGA scans each line twice
  int width = 640;       // the visible raster in pixels; what the cells leave free is border
  int height = 400;
  int display_height = 400;  // the scan lines that carry character rows, from the top

  std::span<const std::uint8_t> font;  // 256 glyphs, glyph_height bytes each, bit 7 leftmost
  int glyph_height = 16;
  // With 9-dot cells, the line characters C0h-DFh repeat their eighth column in the ninth.
  bool line_graphics = true;

  AttributeStyle style = AttributeStyle::kColour;
  bool blink_enabled = true;      // attribute bit 7 blinks; otherwise bright background
  std::array<Rgb, 16> colours{};  // colour style: the sixteen attribute colours
  Rgb mono_normal{};              // monochrome style: normal and intense foreground
  Rgb mono_intense{};
  int underline_line = 13;  // monochrome style: the scan line of the underline
  Rgb border{};             // outside the character cells

  // The cells from the display start address, character in the low byte, attribute in the
  // high byte, row by row.
  std::vector<std::uint16_t> cells;
  TextCursor cursor;
};

}  // namespace pcscreen::frontend
