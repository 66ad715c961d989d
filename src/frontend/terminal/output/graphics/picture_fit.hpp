// SPDX-License-Identifier: MIT
#pragma once

#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend::terminal {

// Where a picture goes on a terminal that draws pixels: the largest size of the monitor's
// shape (4:3) inside the cells the terminal has, at its top left cell.
struct PictureFit {
  int width = 0;  // in pixels
  int height = 0;
  int cols = 0;  // the cells it covers, whole or in part
  int rows = 0;
  friend bool operator==(const PictureFit&, const PictureFit&) = default;
};

// The fit for a terminal of cols x rows cells of cell_width x cell_height pixels.
PictureFit fit_picture(int cols, int rows, int cell_width, int cell_height);

// The picture scaled to width x height by area averaging: each new pixel is the mean of the
// source dots under it, each dot weighed by how much of it the pixel covers (in 1/256ths of a
// dot along each axis). A picture shown at its own size comes back unchanged.
RgbImage scale_picture(const RgbImage& picture, int width, int height);

}  // namespace pcscreen::frontend::terminal
