// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend::terminal {

// The picture as one sixel image (DCS q ... ST), dot for dot, with a raster attribute of its
// size and a palette of its colours (up to 256; further colours take the nearest of those).
// With `bands` (one flag for each six lines), only the bands flagged are drawn: the others are
// a bare new-band mark, which leaves the terminal's dots there as they are, and the palette
// holds only the colours of the bands drawn.
std::string encode_sixel(const RgbImage& picture, const std::vector<bool>* bands = nullptr);

}  // namespace pcscreen::frontend::terminal
