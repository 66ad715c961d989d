// SPDX-License-Identifier: MIT
#pragma once

#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend::terminal {

// The size in pixels of one terminal cell; 0 x 0 while the terminal has not told it.
struct CellPixels {
  int width = 0;
  int height = 0;
  bool known() const { return width > 0 && height > 0; }
  friend bool operator==(const CellPixels&, const CellPixels&) = default;
};

// The cell size, from the best of what the terminal told: its cell size (XTWINOPS 16t), its
// text area (14t) or the pixel fields of its window size (TIOCGWINSZ), each divided by the
// cells; 0 x 0 where a source says nothing.
CellPixels cell_pixels_of(CellPixels reported_cell, int area_width, int area_height,
                          int window_width, int window_height, int cols, int rows);

// The size a picture is shown at in a terminal of cols x rows cells of `cell` pixels: the
// largest 4:3 rectangle, the shape of the monitor, inside the cells. Placed at the terminal's
// top left cell. Empty when the cell size is unknown.
struct PictureSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};
PictureSize fitted_picture_size(int cols, int rows, CellPixels cell);

// The picture scaled to width x height with a box filter: each new pixel is the rounded mean
// of the source pixels [x * sw / w, (x + 1) * sw / w) across and likewise down, at least one
// of them. Shrinking thus averages the area a pixel covers; enlarging repeats the nearest
// source pixel, so a 16-colour screen keeps its 16 colours.
RgbImage scale_box(const RgbImage& picture, int width, int height);

}  // namespace pcscreen::frontend::terminal
