// SPDX-License-Identifier: MIT
#include "frontend/window/picture_fit.hpp"

#include <gtest/gtest.h>

namespace pcscreen::frontend::window {
namespace {

struct FitCase {
  Size picture;
  bool aspect;
  Size area;
  Placement expected;
};

class PictureFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(PictureFit, TheLargestWholeMultipleCentred) {
  const FitCase c = GetParam();
  EXPECT_EQ(fit_picture(c.picture, c.aspect, c.area), c.expected);
}

// With the aspect flag set, the height becomes three quarters of the width before the multiple is
// chosen: 720x400 counts as 720x540, fits 1920x1080 twice as 1440x1080, and the 480 columns left
// over split into 240 on each side.
INSTANTIATE_TEST_SUITE_P(Cases, PictureFit,
                         ::testing::Values(
                             // A window of the picture's own size, and of twice it.
                             FitCase{{720, 400}, false, {720, 400}, {0, 0, 720, 400}},
                             FitCase{{720, 400}, false, {1440, 800}, {0, 0, 1440, 800}},
                             // 4:3: 720 wide gives 540 high.
                             FitCase{{720, 400}, true, {720, 540}, {0, 0, 720, 540}},
                             FitCase{{640, 350}, true, {1280, 960}, {0, 0, 1280, 960}},
                             // Full screen on 1920x1080: twice fits, three times does not; centred.
                             FitCase{{720, 400}, false, {1920, 1080}, {240, 140, 1440, 800}},
                             FitCase{{640, 480}, false, {1920, 1080}, {320, 60, 1280, 960}},
                             FitCase{{720, 400}, true, {1920, 1080}, {240, 0, 1440, 1080}},
                             // A window smaller than the picture: shrunk in its shape.
                             FitCase{{640, 480}, false, {320, 480}, {0, 120, 320, 240}},
                             FitCase{{640, 480}, false, {640, 240}, {160, 0, 320, 240}},
                             FitCase{{720, 400}, false, {0, 0}, {0, 0, 0, 0}}));

TEST(PictureFit, WindowSizes) {
  EXPECT_EQ(window_size_for({720, 400}, 1, false), (Size{720, 400}));
  EXPECT_EQ(window_size_for({720, 400}, 2, true), (Size{1440, 1080}));
  // 640x200 becomes 640x480 at 4:3, then three times that.
  EXPECT_EQ(window_size_for({640, 200}, 3, true), (Size{1920, 1440}));
  // A scale of 0 gives the same size as 1.
  EXPECT_EQ(window_size_for({640, 480}, 0, false), (Size{640, 480}));
}

// A window no window manager places stays wholly on the display: a CGA's picture twice
// (1280 x 400) on a 1024 x 768 screen, one moved past the right edge, one that fits as it is.
TEST(PictureFit, WindowsStayOnTheirDisplay) {
  const struct {
    Size wanted;
    Placement usable;
    Placement at;
    Placement placed;
  } kCases[] = {
      {{1280, 400}, {0, 0, 1024, 768}, {0, 0, 0, 0}, {0, 0, 1024, 400}},
      {{640, 400}, {0, 0, 1024, 768}, {700, 500, 0, 0}, {384, 368, 640, 400}},
      {{640, 400}, {0, 0, 1024, 768}, {-50, -20, 0, 0}, {0, 0, 640, 400}},
      {{640, 400}, {0, 0, 1024, 768}, {100, 100, 0, 0}, {100, 100, 640, 400}},
      {{800, 600}, {1024, 24, 1280, 1000}, {0, 0, 0, 0}, {1024, 24, 800, 600}},
      {{800, 600}, {0, 0, 0, 0}, {5, 6, 0, 0}, {5, 6, 800, 600}},  // no bounds known
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(window_on_display(c.wanted, c.usable, c.at), c.placed)
        << c.wanted.width << "x" << c.wanted.height << " at " << c.at.x << "," << c.at.y;
  }
}

TEST(PictureFit, WindowPointsBecomePicturePixels) {
  const Placement at{240, 140, 1440, 800};  // 720x400 twice, centred
  const Size picture{720, 400};
  EXPECT_EQ(picture_point(at, picture, 240, 140), (PicturePoint{0, 0}));
  // One window pixel in is half a picture pixel, which rounds down to 0.
  EXPECT_EQ(picture_point(at, picture, 241, 141), (PicturePoint{0, 0}));
  EXPECT_EQ(picture_point(at, picture, 242, 142), (PicturePoint{1, 1}));
  EXPECT_EQ(picture_point(at, picture, 240 + 1439, 140 + 799), (PicturePoint{719, 399}));
  // Outside the picture: its nearest edge.
  EXPECT_EQ(picture_point(at, picture, 0, 0), (PicturePoint{0, 0}));
  EXPECT_EQ(picture_point(at, picture, 1919, 1079), (PicturePoint{719, 399}));
  // 4:3 stretches the lines: 400 lines over 540 pixels.
  const Placement tall{0, 0, 720, 540};
  // 539 * 400 / 540 is 399.3, rounded down to the last line.
  EXPECT_EQ(picture_point(tall, picture, 9, 539), (PicturePoint{9, 399}));
  EXPECT_EQ(picture_point(tall, picture, 9, 270), (PicturePoint{9, 200}));
}

}  // namespace
}  // namespace pcscreen::frontend::window
