// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend {

// Everything a monitor needs to show one screen of a 16-colour planar graphics mode, read from
// the adapter's registers and planes. The planar painter works from this alone.
struct PlanarFrame {
  int width = 640;  // the raster in pixels
  int height = 480;
  int display_height = 480;  // scan lines from the top that show memory; below them, border
  int words_per_line = 80;   // plane words (8 pixels each) of one memory line
  int dot_width = 1;         // pixels per dot: 2 where the dot clock halves
  int lines_per_memory_line = 1;
  std::array<Rgb, 16> colours{};
  Rgb border{};
  // The plane words each memory line shows, words_per_line of them per line from the top,
  // read from the CRTC's start address and row offset (wrapping at 64 Ki).
  std::vector<std::uint32_t> words;

  int memory_lines() const {
    return lines_per_memory_line <= 0
               ? 0
               : (display_height + lines_per_memory_line - 1) / lines_per_memory_line;
  }
  const std::uint32_t* line_words(int memory_line) const {
    return words.data() +
           static_cast<std::size_t>(memory_line) * static_cast<std::size_t>(words_per_line);
  }
};

}  // namespace pcscreen::frontend
