// SPDX-License-Identifier: MIT
#pragma once

#include "frontend/render/frames/planar_frame.hpp"
#include "frontend/render/paint/planar_decode.hpp"
#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend {

// Paints memory lines [first, end) of a planar frame into a picture of the frame's size: each
// line decoded once, a plane byte at a time, into its first scan line, which the lines that
// repeat it copy; every pixel of those scan lines is set.
void paint_planar_lines(const PlanarFrame& frame, const PlanarColours& colours, int first, int end,
                        RgbImage& image);
// Paints the border below the display area.
void paint_planar_border(const PlanarFrame& frame, RgbImage& image);

// The whole picture of a frame.
RgbImage paint_planar(const PlanarFrame& frame);

}  // namespace pcscreen::frontend
