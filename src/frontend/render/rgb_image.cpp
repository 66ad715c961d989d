#include "frontend/render/rgb_image.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace pcscreen::frontend {

RgbImage::RgbImage(int width, int height, Rgb fill) : width_(width), height_(height) {
  if (width < 0 || height < 0) throw std::invalid_argument("image size must not be negative");
  bytes_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (std::size_t i = 0; i < bytes_.size(); i += 3) {
    bytes_[i] = fill.r;
    bytes_[i + 1] = fill.g;
    bytes_[i + 2] = fill.b;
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

void RgbImage::fill_rect(int x, int y, int width, int height, Rgb colour) {
  const int x_end = std::min(width_, x + width);
  const int y_end = std::min(height_, y + height);
  for (int yy = std::max(0, y); yy < y_end; ++yy) {
    for (int xx = std::max(0, x); xx < x_end; ++xx)
      set(xx, yy, colour);
  }
}

RgbImage scale_integer(const RgbImage& image, int factor) {
  if (factor < 1) throw std::invalid_argument("scale factor must be at least 1");
  return resize_nearest(image, image.width() * factor, image.height() * factor);
}

RgbImage resize_nearest(const RgbImage& image, int width, int height) {
  RgbImage out(width, height);
  if (image.empty()) return out;
  for (int y = 0; y < height; ++y) {
    const int source_y = static_cast<int>(static_cast<long long>(y) * image.height() / height);
    const std::uint8_t* source = image.row(source_y);
    std::uint8_t* target = out.row(y);
    for (int x = 0; x < width; ++x) {
      const int source_x = static_cast<int>(static_cast<long long>(x) * image.width() / width);
      std::memcpy(target + 3 * x, source + 3 * source_x, 3);
    }
  }
  return out;
}

RgbImage stretch_to_four_by_three(const RgbImage& image) {
  return resize_nearest(image, image.width(), image.width() * 3 / 4);
}

}  // namespace pcscreen::frontend
