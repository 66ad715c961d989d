// SPDX-License-Identifier: MIT
#include "frontend/render/output/png_io.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace pcscreen::frontend {
namespace {

// Every pixel a different colour, so a swapped channel, row or column fails the round trip.
RgbImage gradient(int width, int height) {
  RgbImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The casts wrap at 256. Up to 37 columns and 24 rows the red and green values stay unique
      // (36 * 7 = 252, 23 * 11 = 253), so a larger image would start to repeat them.
      image.set(x, y,
                {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11),
                 static_cast<std::uint8_t>((x + y) * 3)});
    }
  }
  return image;
}

class PngFile : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id together keep tests that run at the same time out of each other's
    // files.
    directory_ = std::filesystem::temp_directory_path() /
                 (std::string("pcscreen_png_") + info->name() + "_" + std::to_string(getpid()));
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::filesystem::path directory_;
};

TEST(PngMemory, DecodesToTheImageItEncoded) {
  // Unequal, odd sides: swapped dimensions or padding added to the 111-byte rows would not survive
  // the round trip.
  const RgbImage image = gradient(37, 23);
  const std::vector<std::uint8_t> bytes = encode_png(image);
  // The signature is eight bytes long; the check also guards the indexing below.
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes[1], 'P');
  EXPECT_EQ(bytes[2], 'N');
  EXPECT_EQ(bytes[3], 'G');
  EXPECT_EQ(decode_png(bytes), image);
}

TEST(PngMemory, RejectsBytesThatAreNoPng) {
  // Longer than a PNG signature, so the content is what gets refused and not merely the length.
  const std::vector<std::uint8_t> junk(64, 0x41);
  EXPECT_THROW(decode_png(junk), PngError);
}

TEST_F(PngFile, ReadsBackTheFileItWrote) {
  const RgbImage image = gradient(16, 9);
  const auto path = directory_ / "picture.png";
  write_png(path, image);
  EXPECT_EQ(read_png(path), image);
}

TEST_F(PngFile, AMissingFileIsAnErrorNamingIt) {
  const auto path = directory_ / "absent.png";
  // Caught by hand instead of with EXPECT_THROW because the message itself is checked for the file
  // name.
  try {
    read_png(path);
    FAIL() << "reading a missing file succeeded";
  } catch (const PngError& error) {
    EXPECT_NE(std::string(error.what()).find("absent.png"), std::string::npos) << error.what();
  }
}

TEST_F(PngFile, AnUnwritablePathIsAnError) {
  // The parent directories do not exist, so the write fails whatever rights the user running the
  // test has.
  EXPECT_THROW(write_png(directory_ / "no" / "such" / "dir.png", gradient(2, 2)), PngError);
}

}  // namespace
}  // namespace pcscreen::frontend
