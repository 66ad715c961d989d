// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/graphics/picture_fit.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace pcscreen::frontend::terminal {
namespace {

// How much of each source dot each new pixel along one axis covers: for pixel i, the first
// dot and the weights (in 1/256ths of a dot, summing to 256 * size / parts) of the dots from it.
struct AxisWeights {
  std::vector<int> first;
  std::vector<std::vector<std::uint32_t>> weights;
};

AxisWeights axis_weights(int size, int parts) {
  AxisWeights axis;
  axis.first.resize(static_cast<std::size_t>(parts));
  axis.weights.resize(static_cast<std::size_t>(parts));
  for (int i = 0; i < parts; ++i) {
    // The pixel covers [i * size / parts, (i + 1) * size / parts) in dots, in fixed point.
    const std::int64_t begin = std::int64_t{i} * size * 256 / parts;
    const std::int64_t end = std::int64_t{i + 1} * size * 256 / parts;
    const int first = static_cast<int>(begin / 256);
    axis.first[static_cast<std::size_t>(i)] = first;
    for (int dot = first; dot < size && std::int64_t{dot} * 256 < end; ++dot) {
      const std::int64_t from = std::max<std::int64_t>(begin, std::int64_t{dot} * 256);
      const std::int64_t to = std::min<std::int64_t>(end, std::int64_t{dot + 1} * 256);
      axis.weights[static_cast<std::size_t>(i)].push_back(static_cast<std::uint32_t>(to - from));
    }
  }
  return axis;
}

}  // namespace

PictureFit fit_picture(int cols, int rows, int cell_width, int cell_height) {
  PictureFit fit;
  if (cols <= 0 || rows <= 0 || cell_width <= 0 || cell_height <= 0) return fit;
  const int room_width = cols * cell_width;
  const int room_height = rows * cell_height;
  // The widest 4:3 picture that is no taller than the room.
  fit.width = std::min(room_width, room_height * 4 / 3);
  fit.height = fit.width * 3 / 4;
  fit.cols = (fit.width + cell_width - 1) / cell_width;
  fit.rows = (fit.height + cell_height - 1) / cell_height;
  return fit;
}

RgbImage scale_picture(const RgbImage& picture, int width, int height) {
  if (width <= 0 || height <= 0 || picture.empty()) return RgbImage();
  if (width == picture.width() && height == picture.height()) return picture;
  const AxisWeights across = axis_weights(picture.width(), width);
  const AxisWeights down = axis_weights(picture.height(), height);
  RgbImage out(width, height);
  std::vector<std::uint64_t> line(static_cast<std::size_t>(picture.width()) * 3);
  for (int y = 0; y < height; ++y) {
    // The source lines under this row, weighed, summed dot by dot.
    std::fill(line.begin(), line.end(), 0);
    std::uint64_t line_weight = 0;
    const auto& ys = down.weights[static_cast<std::size_t>(y)];
    for (std::size_t j = 0; j < ys.size(); ++j) {
      const std::uint8_t* src =
          picture.row(down.first[static_cast<std::size_t>(y)] + static_cast<int>(j));
      for (std::size_t k = 0; k < line.size(); ++k)
        line[k] += std::uint64_t{src[k]} * ys[j];
      line_weight += ys[j];
    }
    for (int x = 0; x < width; ++x) {
      const auto& xs = across.weights[static_cast<std::size_t>(x)];
      const int first = across.first[static_cast<std::size_t>(x)];
      std::uint64_t sum[3] = {0, 0, 0};
      std::uint64_t weight = 0;
      for (std::size_t i = 0; i < xs.size(); ++i) {
        const std::size_t at = (static_cast<std::size_t>(first) + i) * 3;
        sum[0] += line[at] * xs[i];
        sum[1] += line[at + 1] * xs[i];
        sum[2] += line[at + 2] * xs[i];
        weight += xs[i];
      }
      const std::uint64_t total = std::max<std::uint64_t>(weight * line_weight, 1);
      out.set(x, y,
              Rgb{static_cast<std::uint8_t>((sum[0] + total / 2) / total),
                  static_cast<std::uint8_t>((sum[1] + total / 2) / total),
                  static_cast<std::uint8_t>((sum[2] + total / 2) / total)});
    }
  }
  return out;
}

}  // namespace pcscreen::frontend::terminal
