// SPDX-License-Identifier: MIT
// The browser build's PNG writer (stored deflate blocks, no libpng), built here on its own:
// its files read back with libpng, which checks every chunk's CRC and the zlib stream's
// Adler-32 as any PNG reader would, and its header laid out byte for byte.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/render/output/png_io.hpp"

namespace pcscreen::frontend {
namespace {

struct Size {
  int width;
  int height;
};

void PrintTo(const Size& s, std::ostream* os) {
  *os << s.width << "x" << s.height;
}

RgbImage pattern(Size size) {
  RgbImage image(size.width, size.height);
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x)
      image.set(x, y,
                Rgb{static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(y * 13),
                    static_cast<std::uint8_t>(x ^ y)});
  }
  return image;
}

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
         std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

class StoredPng : public testing::TestWithParam<Size> {};

TEST_P(StoredPng, LibpngReadsBackEveryDot) {
  const RgbImage image = pattern(GetParam());
  const std::vector<std::uint8_t> bytes = encode_png(image);
  png_image read{};
  read.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_memory(&read, bytes.data(), bytes.size()), 0) << read.message;
  read.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> dots(PNG_IMAGE_SIZE(read));
  ASSERT_NE(png_image_finish_read(&read, nullptr, dots.data(), 0, nullptr), 0) << read.message;
  ASSERT_EQ(static_cast<int>(read.width), image.width());
  ASSERT_EQ(static_cast<int>(read.height), image.height());
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * read.width + x) * 3;
      const Rgb want = image.at(x, y);
      ASSERT_EQ(dots[at], want.r) << x << "," << y;
      ASSERT_EQ(dots[at + 1], want.g) << x << "," << y;
      ASSERT_EQ(dots[at + 2], want.b) << x << "," << y;
    }
  }
}

// Every chunk by offset: its length, its type, and the CRC of type and data.
TEST_P(StoredPng, ChunksAreLaidOutByteForByte) {
  const Size size = GetParam();
  const std::vector<std::uint8_t> bytes = encode_png(pattern(size));
  const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GE(bytes.size(), 8u + 25u + 12u + 12u);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8), signature);
  // IHDR: 13 bytes, width and height big-endian, 8-bit RGB, deflate, no filter, no interlace.
  EXPECT_EQ(be32(bytes, 8), 13u);
  EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
  EXPECT_EQ(be32(bytes, 16), static_cast<std::uint32_t>(size.width));
  EXPECT_EQ(be32(bytes, 20), static_cast<std::uint32_t>(size.height));
  EXPECT_EQ(bytes[24], 8);
  EXPECT_EQ(bytes[25], 2);
  EXPECT_EQ(bytes[26], 0);
  EXPECT_EQ(bytes[27], 0);
  EXPECT_EQ(bytes[28], 0);
  std::size_t at = 8;
  std::vector<std::string> types;
  while (at + 12 <= bytes.size()) {
    const std::uint32_t length = be32(bytes, at);
    ASSERT_LE(at + 12 + length, bytes.size());
    types.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const auto crc = static_cast<std::uint32_t>(crc32(0L, bytes.data() + at + 4, length + 4));
    EXPECT_EQ(be32(bytes, at + 8 + length), crc) << types.back() << " at " << at;
    at += 12 + length;
  }
  EXPECT_EQ(at, bytes.size());
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

// One dot; a few rows; and more than one stored block's 65535 bytes of rows.
INSTANTIATE_TEST_SUITE_P(Sizes, StoredPng,
                         testing::Values(Size{1, 1}, Size{3, 2}, Size{200, 120}, Size{640, 480}));

TEST(StoredPng, AnEmptyPictureIsRefused) {
  EXPECT_THROW(encode_png(RgbImage()), PngError);
}

}  // namespace
}  // namespace pcscreen::frontend
