// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "frontend/render/renderer.hpp"
#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend::web {

// The picture the page's canvas shows, four bytes a pixel (RGBA, as ImageData holds it), and
// the scan lines that changed since the page last drew it.
class PageFrame {
 public:
  // Copies the scan lines of `band` from `image` (resized to it when its size changed, which
  // marks every line).
  void copy(const RgbImage& image, LineBand band);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint8_t* pixels() const { return rgba_.data(); }
  // The lines changed since take_changes(), and clears them.
  LineBand take_changes();
  LineBand changes() const { return changed_; }
  // How many times a change was published.
  std::uint32_t serial() const { return serial_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> rgba_;
  LineBand changed_;
  std::uint32_t serial_ = 0;
};

// The union of two bands of scan lines.
LineBand unite(LineBand a, LineBand b);

}  // namespace pcscreen::frontend::web
