// SPDX-License-Identifier: MIT
#include "frontend/cli/screenshot.hpp"

#include "frontend/render/output/png_io.hpp"
#include "frontend/render/output/text_dump.hpp"

namespace pcscreen::frontend {

// Sizes a rendered screen for viewing and writes it as text or as a PNG. The whole-number
// enlargement comes first and the 4:3 stretch works on its result.
RgbImage sized_for_people(const RgbImage& image, int scale, bool aspect) {
  RgbImage sized = scale_integer(image, scale);
  if (aspect) sized = stretch_to_four_by_three(sized);
  return sized;
}

bool print_screen_text(const ScreenPicture& picture, TextOutput output,
                       const CliEnvironment& environment, std::ostream& out) {
  // Nothing has been written to `out` when this returns false, so the caller can still report the
  // lack of text.
  if (!picture.text) return false;
  // kAuto gives colours only when standard output is a terminal, whichever stream `out` is; kAnsi
  // gives them regardless.
  const bool ansi = output == TextOutput::kAnsi ||
                    (output == TextOutput::kAuto && environment.stdout_is_terminal);
  if (ansi) {
    out << ansi_text(*picture.text, colour_depth_from(environment.no_color, environment.colorterm));
  } else {
    out << plain_text(*picture.text);
  }
  return true;
}

void deliver_picture(const ScreenPicture& picture, const PictureRequest& request,
                     const CliEnvironment& environment, const char* command, std::ostream& out,
                     std::ostream& err) {
  // A screen without text is only reported, and a PNG that was asked for is still written.
  if (!print_screen_text(picture, request.output, environment, out)) {
    err << command << ": the screen shows graphics, so there is no text to print\n";
  }
  if (request.png) {
    const RgbImage image = sized_for_people(picture.image, request.scale, request.aspect);
    write_png(*request.png, image);
    err << command << ": wrote " << request.png->string() << " (" << image.width() << "x"
        << image.height() << ")\n";
  }
}

}  // namespace pcscreen::frontend
