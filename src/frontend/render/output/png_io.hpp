// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <vector>

#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend {

// A PNG that could not be written or read; the message names the file and libpng's reason.
class PngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// 8-bit RGB PNG through libpng.
void write_png(const std::filesystem::path& path, const RgbImage& image);
std::vector<std::uint8_t> encode_png(const RgbImage& image);

// Any PNG libpng reads, converted to 8-bit RGB (alpha is composed onto black).
RgbImage read_png(const std::filesystem::path& path);
RgbImage decode_png(std::span<const std::uint8_t> bytes);

}  // namespace pcscreen::frontend
