// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend::terminal {

// The picture as one kitty graphics image: 24-bit RGB (f=24), zlib-compressed (o=z), base64
// in chunks of 4096 (m=1 on all but the last), transmitted and shown at the cursor's cell
// (a=T) under image `id`, the cursor left where it is (C=1) and no reply asked for (q=2);
// `y_offset` pixels down inside that cell (Y) and at layer `z` where those are not 0.
std::string kitty_image(const RgbImage& picture, unsigned id, int y_offset = 0, int z = 0);

// Takes image `id` off the screen and frees its data (a=d, d=I).
std::string kitty_delete(unsigned id);

// The payload's base64 alphabet and padding (RFC 4648).
std::string base64(const std::string& bytes);

}  // namespace pcscreen::frontend::terminal
