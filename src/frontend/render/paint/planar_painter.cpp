// SPDX-License-Identifier: MIT
#include "frontend/render/paint/planar_painter.hpp"

#include <algorithm>
#include <cstring>

namespace pcscreen::frontend {
namespace {

// A line with widened dots, or one the picture cuts off, pixel by pixel.
void decode_line_dot_by_dot(const PlanarFrame& frame, const PlanarColours& colours,
                            const std::uint32_t* words, int width, std::uint8_t* out) {
  int x = 0;
  for (int w = 0; w < frame.words_per_line; ++w) {
    const std::uint32_t packed = words[w];
    for (unsigned bit = 8; bit-- > 0;) {
      const std::uint32_t p = packed >> bit;
      // Shifting by `bit` leaves the pixel's four plane dots at bits 0, 8, 16 and 24; shifts of 7,
      // 14 and 21 bring the upper three down to bits 1, 2 and 3. With bits 0 and 16 set, the
      // number is 1 | 4 = 5.
      const unsigned number = (p & 1u) | ((p >> 7) & 2u) | ((p >> 14) & 4u) | ((p >> 21) & 8u);
      const Rgb colour = colours.rgb[number];
      for (int d = 0; d < frame.dot_width; ++d, ++x) {
        // A full line ends here with x equal to the width, so no border is due.
        if (x >= width) return;
        out[3 * x] = colour.r;
        out[3 * x + 1] = colour.g;
        out[3 * x + 2] = colour.b;
      }
    }
  }
  for (; x < width; ++x) {
    out[3 * x] = frame.border.r;
    out[3 * x + 1] = frame.border.g;
    out[3 * x + 2] = frame.border.b;
  }
}

}  // namespace

void paint_planar_lines(const PlanarFrame& frame, const PlanarColours& colours, int first, int end,
                        RgbImage& image) {
  if (image.empty()) return;
  const int display_height = std::min(frame.display_height, image.height());
  // The row decoder writes 24 bytes for each word and knows no picture width, so the words must
  // fill the row exactly: 80 words for 640 pixels.
  const bool whole_words = frame.dot_width == 1 && frame.words_per_line * 8 == image.width();
  const PlanarRowDecoder decode = planar_row_decoder().decode;
  for (int line = std::max(first, 0); line < std::min(end, frame.memory_lines()); ++line) {
    const int y = line * frame.lines_per_memory_line;
    if (y >= display_height) break;
    std::uint8_t* out = image.row(y);
    if (whole_words) {
      decode(frame.line_words(line), frame.words_per_line, colours, out);
    } else {
      decode_line_dot_by_dot(frame, colours, frame.line_words(line), image.width(), out);
    }
    // The copies stop at the display's end: with lines doubled and a display height of 399, the
    // line at y = 398 gets no copy, as y = 399 is border.
    for (int r = 1; r < frame.lines_per_memory_line && y + r < display_height; ++r)
      std::memcpy(image.row(y + r), out, image.row_bytes());
  }
}

void paint_planar_border(const PlanarFrame& frame, RgbImage& image) {
  if (image.empty()) return;
  // The clamp starts a negative display height at row 0 and leaves nothing to paint when the
  // display fills the picture.
  for (int y = std::clamp(frame.display_height, 0, image.height()); y < image.height(); ++y)
    image.fill_run(0, y, image.width(), frame.border);
}

RgbImage paint_planar(const PlanarFrame& frame) {
  RgbImage image = RgbImage::unpainted(frame.width, frame.height);
  paint_planar_lines(frame, PlanarColours(frame.colours), 0, frame.memory_lines(), image);
  paint_planar_border(frame, image);
  return image;
}

}  // namespace pcscreen::frontend
