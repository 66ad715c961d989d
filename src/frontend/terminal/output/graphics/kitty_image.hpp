// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend::terminal {

// The kitty graphics protocol's commands for one picture, as 24-bit RGB compressed with zlib
// and sent in base64 chunks of at most 4096 bytes: transmitted and placed at the cursor as
// image `id` with placement 1, which replaces the picture and placement of that id the
// terminal has, in one step; the cursor does not move (C=1), so nothing scrolls, and the
// terminal sends no reply (q=2).
std::string encode_kitty_image(const RgbImage& picture, unsigned id);

// The id of the one image the kitty view keeps on the terminal.
inline constexpr unsigned kKittyImage = 1;

// The command that removes image `id` and its placements from the terminal.
std::string delete_kitty_image(unsigned id);

// The query a terminal that speaks the protocol answers (image 31, one pixel, a=q): sent
// before the primary device attributes request, so that DA1's reply, which every terminal
// sends, says the answer is not coming when it comes first.
inline constexpr std::string_view kKittyGraphicsQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";

// Standard base64 (RFC 4648) with padding.
std::string base64(std::string_view bytes);

}  // namespace pcscreen::frontend::terminal
