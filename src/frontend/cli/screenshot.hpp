// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>

#include "frontend/cli/cli_environment.hpp"
#include "frontend/cli/demo_request.hpp"
#include "frontend/render/renderer.hpp"
#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend {

// The picture enlarged for people: by the whole factor, then optionally stretched to 4:3.
RgbImage sized_for_people(const RgbImage& image, int scale, bool aspect);

// Prints the screen's text as asked (plain, ANSI, or chosen by the terminal and environment).
// Returns false when the screen holds no text (a graphics mode).
bool print_screen_text(const ScreenPicture& picture, TextOutput output,
                       const CliEnvironment& environment, std::ostream& out);

// Prints the text and writes the PNG of a picture as the request asks; `command` starts the
// messages on `err`. Throws PngError when the file cannot be written.
void deliver_picture(const ScreenPicture& picture, const PictureRequest& request,
                     const CliEnvironment& environment, const char* command, std::ostream& out,
                     std::ostream& err);

}  // namespace pcscreen::frontend
