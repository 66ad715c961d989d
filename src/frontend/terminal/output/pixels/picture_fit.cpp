// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/pixels/picture_fit.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pcscreen::frontend::terminal {

// Works out how large a 4:3 picture can be on the terminal and resamples a picture to a given
// size. The cell size found here, from the first source with a positive width and height, is what
// fitted_picture_size needs, and its result is in the pixels scale_box takes. Unknown sizes pass
// along as zeros: no cell size gives an empty picture size, and scale_box answers that with an
// empty picture.
CellPixels cell_pixels_of(CellPixels reported_cell, int area_width, int area_height,
                          int window_width, int window_height, int cols, int rows) {
  if (reported_cell.known()) return reported_cell;
  if (cols <= 0 || rows <= 0) return {};
  // Integer division makes an area smaller than the cell count 0, which known() rejects, so the
  // window size is tried next.
  const CellPixels from_area{area_width / cols, area_height / rows};
  if (from_area.known()) return from_area;
  const CellPixels from_window{window_width / cols, window_height / rows};
  if (from_window.known()) return from_window;
  return {};
}

PictureSize fitted_picture_size(int cols, int rows, CellPixels cell) {
  if (!cell.known() || cols <= 0 || rows <= 0) return {};
  const long width = static_cast<long>(cols) * cell.width;
  const long height = static_cast<long>(rows) * cell.height;
  // 4:3 inside width x height, rounded down so that it never leaves the cells.
  if (width * 3 <= height * 4) return {static_cast<int>(width), static_cast<int>(width * 3 / 4)};
  // Here the room is wider than 4:3 and the height sets the limit: 800 x 480 gives 640 x 480.
  return {static_cast<int>(height * 4 / 3), static_cast<int>(height)};
}

namespace {

// The source span [first, last) of each of `to` new pixels over `from` old ones.
struct Span {
  int first;
  int last;
};

// Shrinking 5 to 2 gives [0, 2) and [2, 5), with no gap or overlap. Enlarging 2 to 4 gives [0, 1)
// twice and then [1, 2) twice.
std::vector<Span> spans(int from, int to) {
  std::vector<Span> out(static_cast<std::size_t>(to));
  for (int i = 0; i < to; ++i) {
    const int first = static_cast<int>(static_cast<long>(i) * from / to);
    const int last = static_cast<int>(static_cast<long>(i + 1) * from / to);
    // As first is below from, widening an empty span to one pixel cannot run past the end of the
    // source.
    out[static_cast<std::size_t>(i)] = {first, std::max(last, first + 1)};
  }
  return out;
}

}  // namespace

RgbImage scale_box(const RgbImage& picture, int width, int height) {
  if (width <= 0 || height <= 0 || picture.empty()) return {};
  if (width == picture.width() && height == picture.height()) return picture;
  const std::vector<Span> across = spans(picture.width(), width);
  const std::vector<Span> down = spans(picture.height(), height);
  // The loops below write all three bytes of each pixel, so the rows need no initial colour.
  RgbImage out = RgbImage::unpainted(width, height);
  for (int y = 0; y < height; ++y) {
    const Span rows = down[static_cast<std::size_t>(y)];
    std::uint8_t* line = out.row(y);
    for (int x = 0; x < width; ++x) {
      const Span cols = across[static_cast<std::size_t>(x)];
      unsigned sum[3] = {0, 0, 0};
      for (int sy = rows.first; sy < rows.last; ++sy) {
        const std::uint8_t* source = picture.row(sy);
        for (int sx = cols.first; sx < cols.last; ++sx) {
          for (int c = 0; c < 3; ++c)
            sum[c] += source[sx * 3 + c];
        }
      }
      // Each span holds at least one pixel, so count is never 0; adding half of it rounds the mean
      // to nearest.
      const auto count = static_cast<unsigned>((rows.last - rows.first) * (cols.last - cols.first));
      for (int c = 0; c < 3; ++c)
        line[x * 3 + c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return out;
}

}  // namespace pcscreen::frontend::terminal
