// SPDX-License-Identifier: MIT
#include "frontend/render/rgb_image.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace pcscreen::frontend {

RgbImage RgbImage::unpainted(int width, int height) {
  if (width < 0 || height < 0) throw std::invalid_argument("image size must not be negative");
  RgbImage image;
  image.width_ = width;
  image.height_ = height;
  // Widening both factors before the multiplication keeps the byte count of a large picture from
  // overflowing int. The allocator leaves the new bytes unset, so a caller must write each one
  // before reading it.
  image.bytes_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  return image;
}

RgbImage::RgbImage(int width, int height, Rgb fill) : RgbImage(unpainted(width, height)) {
  // A picture with no width or no height has no bytes, so row(0) would index an empty vector.
  if (empty()) return;
  fill_run(0, 0, width, fill);
  for (int y = 1; y < height; ++y)
    std::memcpy(row(y), row(0), row_bytes());
}

void RgbImage::fill_run(int x, int y, int count, Rgb colour) {
  std::uint8_t* at = &bytes_[index(x, y)];
  for (int i = 0; i < count; ++i, at += 3) {
    at[0] = colour.r;
    at[1] = colour.g;
    at[2] = colour.b;
  }
}

Rgb RgbImage::at(int x, int y) const {
  const std::size_t i = index(x, y);
  return {bytes_[i], bytes_[i + 1], bytes_[i + 2]};
}

void RgbImage::set(int x, int y, Rgb colour) {
  const std::size_t i = index(x, y);
  bytes_[i] = colour.r;
  bytes_[i + 1] = colour.g;
  bytes_[i + 2] = colour.b;
}

// Clips the rectangle to the picture, since fill_run checks nothing. With x = -2 and width = 5,
// pixels 0 to 2 are painted; a rectangle wholly outside, or of no size, paints nothing.
void RgbImage::fill_rect(int x, int y, int width, int height, Rgb colour) {
  const int x_end = std::min(width_, x + width);
  const int y_end = std::min(height_, y + height);
  const int x_start = std::max(0, x);
  if (x_start >= x_end) return;
  for (int yy = std::max(0, y); yy < y_end; ++yy)
    fill_run(x_start, yy, x_end - x_start, colour);
}

RgbImage scale_integer(const RgbImage& image, int factor) {
  if (factor < 1) throw std::invalid_argument("scale factor must be at least 1");
  return resize_nearest(image, image.width() * factor, image.height() * factor);
}

RgbImage resize_nearest(const RgbImage& image, int width, int height) {
  // An empty source has nothing to sample, so the result is black at the size asked for; a
  // negative size throws in the constructor.
  if (image.empty() || width <= 0 || height <= 0) return RgbImage(width, height);
  RgbImage out = RgbImage::unpainted(width, height);
  int previous_source_y = -1;
  for (int y = 0; y < height; ++y) {
    // Rounds down, so the result stays below the source height. From 200 to 480 lines, rows 0 to 2
    // take source row 0 and row 3 takes 600 / 480 = 1. The product is formed in long long so that
    // it cannot overflow int.
    const int source_y = static_cast<int>(static_cast<long long>(y) * image.height() / height);
    std::uint8_t* target = out.row(y);
    if (source_y == previous_source_y) {
      // A repeated source row comes out the same as the row above.
      std::memcpy(target, out.row(y - 1), out.row_bytes());
      continue;
    }
    previous_source_y = source_y;
    const std::uint8_t* source = image.row(source_y);
    for (int x = 0; x < width; ++x) {
      const int source_x = static_cast<int>(static_cast<long long>(x) * image.width() / width);
      std::memcpy(target + 3 * x, source + 3 * source_x, 3);
    }
  }
  return out;
}

RgbImage stretch_to_four_by_three(const RgbImage& image) {
  // Integer division rounds down: 720 wide gives 540 lines.
  return resize_nearest(image, image.width(), image.width() * 3 / 4);
}

}  // namespace pcscreen::frontend
