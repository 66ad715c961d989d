// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "frontend/render/rgb_image.hpp"

// Readers of the pictures the encoder sends, back to pixels, as a terminal would draw them.
namespace pcscreen::frontend::terminal {

// A sixel image read back: its raster size, palette and dots, drawn over `onto` when given
// (the dots it leaves alone keep what was there), and the bands of six lines it drew in.
struct SixelDrawing {
  RgbImage image;
  std::set<int> bands;
};
std::optional<SixelDrawing> decode_sixel(const std::string& bytes, const RgbImage* onto = nullptr);

// The kitty graphics images in `bytes`, by id: each one's chunks joined (every chunk but the
// last with m=1, none past 4096 bytes of payload), base64 and zlib undone, as RGB. `keys` are
// the first chunk's keys of the last image read; `faults` says what a terminal would reject.
struct KittyPlacement {
  int row = 0;       // the cell row the cursor was on (from 0), by the last CUP before it
  int y_offset = 0;  // Y: pixels down inside that cell
  int z = 0;
};
struct KittyImages {
  std::map<unsigned, RgbImage> images;
  std::map<unsigned, KittyPlacement> placed;
  std::map<std::string, std::string> keys;
  std::set<unsigned> deleted;  // the ids of a=d,d=I commands
  std::string faults;
};
KittyImages decode_kitty(const std::string& bytes);

// Whether two pictures are the same size and differ by at most `tolerance` in any component.
bool close_to(const RgbImage& a, const RgbImage& b, int tolerance = 2);

}  // namespace pcscreen::frontend::terminal
