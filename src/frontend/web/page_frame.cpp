// SPDX-License-Identifier: MIT
#include "frontend/web/page_frame.hpp"

#include <algorithm>

namespace pcscreen::frontend::web {

// Turns RGB lines into opaque RGBA and gathers which lines changed: copy() widens the pending band
// through unite(), and take_changes() hands it over and empties it. The union is one band, gaps
// included: 2 lines from 3 and 1 from 10 give 8 from 3.
LineBand unite(LineBand a, LineBand b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int first = std::min(a.first, b.first);
  const int end = std::max(a.first + a.count, b.first + b.count);
  return LineBand{first, end - first};
}

void PageFrame::copy(const RgbImage& image, LineBand band) {
  if (image.width() != width_ || image.height() != height_) {
    width_ = image.width();
    height_ = image.height();
    // Alpha stays opaque: only the colour bytes are written from here on.
    rgba_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255);
    // The resized buffer has lost its old pixels, so the whole picture is copied whatever band was
    // asked for.
    band = LineBand{0, height_};
  }
  band.first = std::clamp(band.first, 0, height_);
  // Depends on the clamped first line: 10 lines from 20 in a 25-line picture become 5.
  band.count = std::clamp(band.count, 0, height_ - band.first);
  if (band.empty()) return;
  for (int y = band.first; y < band.first + band.count; ++y) {
    const std::uint8_t* in = image.row(y);
    std::uint8_t* out =
        rgba_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4;
    for (int x = 0; x < width_; ++x, in += 3, out += 4) {
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
  }
  changed_ = unite(changed_, band);
  // Taking the changes leaves the serial alone, and an empty band never reaches it.
  ++serial_;
}

LineBand PageFrame::take_changes() {
  const LineBand band = changed_;
  changed_ = LineBand{};
  return band;
}

}  // namespace pcscreen::frontend::web
