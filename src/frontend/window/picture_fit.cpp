// SPDX-License-Identifier: MIT
#include "frontend/window/picture_fit.hpp"

#include <algorithm>
#include <cstdint>

namespace pcscreen::frontend::window {

// Integer geometry for showing a picture in a window: the window's size and place, the picture's
// rectangle inside it, and the way back from a window point to a picture pixel. shown_shape is the
// common base, so window_size_for and fit_picture agree on the proportions.
Size shown_shape(Size picture, bool aspect) {
  if (!aspect) return picture;
  return Size{picture.width, picture.width * 3 / 4};
}

Size window_size_for(Size picture, int scale, bool aspect) {
  const Size shape = shown_shape(picture, aspect);
  const int factor = std::max(scale, 1);
  return Size{shape.width * factor, shape.height * factor};
}

Placement window_on_display(Size wanted, Placement usable, Placement at) {
  // Without a usable area there is nothing to clamp to, so the wish is kept as it is.
  if (usable.width <= 0 || usable.height <= 0)
    return Placement{at.x, at.y, wanted.width, wanted.height};
  const int width = std::clamp(wanted.width, 1, usable.width);
  const int height = std::clamp(wanted.height, 1, usable.height);
  // The width is already cut to the area, so the upper bound is never below the lower. A 1280-wide
  // window at 900 on a 1920-wide area from 0 moves to 640.
  const int x = std::clamp(at.x, usable.x, usable.x + usable.width - width);
  const int y = std::clamp(at.y, usable.y, usable.y + usable.height - height);
  return Placement{x, y, width, height};
}

Placement fit_picture(Size picture, bool aspect, Size area) {
  const Size shape = shown_shape(picture, aspect);
  if (shape.width <= 0 || shape.height <= 0 || area.width <= 0 || area.height <= 0) return {};
  // Zero when either side is too large, which leads to the shrinking below.
  const int factor = std::min(area.width / shape.width, area.height / shape.height);
  int width = shape.width * factor;
  int height = shape.height * factor;
  if (factor < 1) {
    // Shrunk: the side that fits worse decides.
    const auto wide = static_cast<std::int64_t>(area.width) * shape.height;
    // Cross products compare the two ratios without fractions, in 64 bits against overflow. A
    // 640x480 shape in 600x400 gives 288000 against 256000, so the height is 400 and the width
    // 256000 / 480 = 533.
    const auto tall = static_cast<std::int64_t>(area.height) * shape.width;
    if (wide <= tall) {
      width = area.width;
      height = static_cast<int>(wide / shape.width);
    } else {
      height = area.height;
      width = static_cast<int>(tall / shape.height);
    }
  }
  return Placement{(area.width - width) / 2, (area.height - height) / 2, width, height};
}

PicturePoint picture_point(const Placement& placement, Size picture, int window_x, int window_y) {
  if (placement.width <= 0 || placement.height <= 0) return {};
  const auto scaled = [](int offset, int extent, int pixels) {
    const std::int64_t at = static_cast<std::int64_t>(offset) * pixels / extent;
    // Points in the border around the picture land on its nearest edge pixel.
    return static_cast<int>(std::clamp<std::int64_t>(at, 0, pixels - 1));
  };
  return PicturePoint{scaled(window_x - placement.x, placement.width, picture.width),
                      scaled(window_y - placement.y, placement.height, picture.height)};
}

}  // namespace pcscreen::frontend::window
