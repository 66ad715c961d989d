// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace pcscreen::frontend {

// One pixel as a monitor shows it, 8 bits per channel.
struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// Leaves the bytes of a growing vector as they come, so that a picture about to be painted
// whole is not cleared first.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = UninitialisedAllocator<U>;
  };
  UninitialisedAllocator() = default;
  template <typename U>
  UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(static_cast<Args&&>(args)...);
  }
};

using RgbBytes = std::vector<std::uint8_t, UninitialisedAllocator<std::uint8_t>>;

// A picture of the screen: width x height pixels, row by row, three bytes per pixel (the
// layout libpng writes as PNG_COLOR_TYPE_RGB).
class RgbImage {
 public:
  RgbImage() = default;
  RgbImage(int width, int height, Rgb fill = {});
  // A picture whose pixels are left unset, for a painter that sets every one of them.
  static RgbImage unpainted(int width, int height);
  // A picture moved from is left empty (0 x 0, no bytes), so that a size read from it never
  // describes bytes it no longer has.
  RgbImage(const RgbImage&) = default;
  RgbImage& operator=(const RgbImage&) = default;
  RgbImage(RgbImage&& other) noexcept
      : width_(std::exchange(other.width_, 0)),
        height_(std::exchange(other.height_, 0)),
        bytes_(std::move(other.bytes_)) {
    other.bytes_.clear();
  }
  RgbImage& operator=(RgbImage&& other) noexcept {
    if (this != &other) {
      width_ = std::exchange(other.width_, 0);
      height_ = std::exchange(other.height_, 0);
      bytes_ = std::move(other.bytes_);
      other.bytes_.clear();
    }
    return *this;
  }

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  Rgb at(int x, int y) const;
  void set(int x, int y, Rgb colour);
  void fill_rect(int x, int y, int width, int height, Rgb colour);
  // Pixels [x, x + count) of row y in one colour; the caller keeps them inside the row.
  void fill_run(int x, int y, int count, Rgb colour);

  // The bytes of one row, 3 x width of them.
  const std::uint8_t* row(int y) const { return &bytes_[index(0, y)]; }
  std::uint8_t* row(int y) { return &bytes_[index(0, y)]; }
  const RgbBytes& bytes() const { return bytes_; }
  std::size_t row_bytes() const { return static_cast<std::size_t>(width_) * 3; }

  friend bool operator==(const RgbImage&, const RgbImage&) = default;

 private:
  std::size_t index(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)) *
           3;
  }

  int width_ = 0;
  int height_ = 0;
  RgbBytes bytes_;
};

// Every pixel becomes a factor x factor block (factor 1 returns a copy).
RgbImage scale_integer(const RgbImage& image, int factor);

// Resize by nearest neighbour to exactly width x height.
RgbImage resize_nearest(const RgbImage& image, int width, int height);

// The picture as a 4:3 monitor shows it: the width is kept and the height becomes 3/4 of the
// width, so 640x200, 640x350 and 720x400 scans all come out in the proportions of the tube.
RgbImage stretch_to_four_by_three(const RgbImage& image);

}  // namespace pcscreen::frontend
