// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend::terminal {

// The picture as one sixel image (DCS q ... ST), dot for dot, with a raster attribute of its
// size and a palette of its colours (up to 256; further colours take the nearest of those).
std::string encode_sixel(const RgbImage& picture);

}  // namespace pcscreen::frontend::terminal
