// SPDX-License-Identifier: MIT
// The kitty and sixel views at the terminal's size in pixels: the bytes read back to pixels
// equal the renderer's frame scaled by the documented filter to the size the cells give.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "frontend/terminal/output/graphics/kitty_image.hpp"
#include "frontend/terminal/output/graphics/picture_fit.hpp"
#include "frontend/terminal/output/sixel.hpp"
#include "frontend/terminal/output/terminal_encoder.hpp"
#include "host/session.hpp"
#include "terminal/kitty_reading.hpp"

namespace pcscreen::frontend::terminal {
namespace {

using testing::KittyReading;
using testing::read_kitty;

RgbImage frame_of(host::Session& session) {
  return render_display(display_hardware_of(session.machine()), RenderOptions{.cursor = false})
      .image;
}

struct GraphicsScreen {
  GraphicsScreen() {
    EXPECT_EQ(session.client().init("G"), 0);
    session.client().write_text(2, 1, "A picture at the terminal's size", 0x1E00);
    EXPECT_EQ(session.client().xor_band(200, 150, 120, 40), 0);
  }
  host::Session session;
};

struct SizeCase {
  const char* name;
  int cols, rows;
  int cell_width, cell_height;  // as the terminal replied
  int width, height;            // of the picture sent
};

const std::vector<SizeCase> kSizes = {
    {"80 x 30 cells of 10 x 20", 80, 30, 10, 20, 800, 600},
    {"80 x 30 cells of 8 x 16: dot for dot", 80, 30, 8, 16, 640, 480},
    {"100 x 30 cells of 10 x 20: as tall as it may be", 100, 30, 10, 20, 800, 600},
    {"80 x 24 cells of 8 x 16: as tall as it may be", 80, 24, 8, 16, 512, 384},
    {"120 x 40 cells of 10 x 20", 120, 40, 10, 20, 1066, 799},
    {"no size replied: cells of 8 x 16", 80, 25, 0, 0, 533, 399},
};

TEST(PixelProtocols, KittyImageIsTheFrameScaledToTheTerminalsPixels) {
  for (const SizeCase& c : kSizes) {
    GraphicsScreen s;
    TerminalEncoder encoder(TerminalCaps{.colours = ColourDepth::kTrueColour,
                                         .cols = c.cols,
                                         .rows = c.rows,
                                         .graphics = GraphicsView::kKitty,
                                         .cell_width = c.cell_width,
                                         .cell_height = c.cell_height});
    const std::string bytes = encoder.update(s.session.machine());
    KittyReading read = read_kitty(bytes);
    ASSERT_EQ(read.faults, "") << c.name;
    EXPECT_EQ(read.keys["a"], "T") << c.name;
    EXPECT_EQ(read.keys["f"], "24") << c.name;
    EXPECT_EQ(read.keys["o"], "z") << c.name;
    EXPECT_EQ(read.keys["C"], "1") << c.name;  // the cursor stays: nothing scrolls
    EXPECT_EQ(read.keys["i"], "1") << c.name;
    ASSERT_TRUE(read.picture) << c.name;
    EXPECT_EQ(read.picture->width(), c.width) << c.name;
    EXPECT_EQ(read.picture->height(), c.height) << c.name;
    EXPECT_TRUE(*read.picture == scale_picture(frame_of(s.session), c.width, c.height)) << c.name;
    // The image goes at the top left cell.
    EXPECT_NE(bytes.find("\x1b[H\x1b_G"), std::string::npos) << c.name;
  }
}

TEST(PixelProtocols, KittyReplacesItsImageOnAChangeAndDeletesItForText) {
  GraphicsScreen s;
  TerminalEncoder encoder(TerminalCaps{.colours = ColourDepth::kTrueColour,
                                       .cols = 80,
                                       .rows = 30,
                                       .graphics = GraphicsView::kKitty,
                                       .cell_width = 10,
                                       .cell_height = 20});
  encoder.update(s.session.machine());
  EXPECT_EQ(encoder.update(s.session.machine()), "");

  ASSERT_EQ(s.session.client().xor_band(400, 300, 16, 16), 0);
  const std::string change = encoder.update(s.session.machine());
  KittyReading read = read_kitty(change);
  ASSERT_EQ(read.faults, "");
  EXPECT_EQ(read.keys["i"], "1");  // the same image and placement: replaced in one step
  EXPECT_EQ(read.keys["p"], "1");
  EXPECT_EQ(change.find("\x1b[2J"), std::string::npos);  // no clear, no flicker
  ASSERT_TRUE(read.picture);
  EXPECT_TRUE(*read.picture == scale_picture(frame_of(s.session), 800, 600));

  // Back in a text mode (the driver shut down) the image goes, and the text is drawn.
  ASSERT_EQ(s.session.client().terminate(), 0);
  const std::string text = encoder.update(s.session.machine());
  EXPECT_NE(text.find(delete_kitty_image(1)), std::string::npos);
}

TEST(PixelProtocols, SixelIsTheFrameScaledToTheTerminalsPixels) {
  for (const SizeCase& c : kSizes) {
    GraphicsScreen s;
    TerminalEncoder encoder(TerminalCaps{.colours = ColourDepth::kTrueColour,
                                         .sixel = true,
                                         .cols = c.cols,
                                         .rows = c.rows,
                                         .graphics = GraphicsView::kSixel,
                                         .cell_width = c.cell_width,
                                         .cell_height = c.cell_height});
    const std::string bytes = encoder.update(s.session.machine());
    const std::string wanted = encode_sixel(scale_picture(frame_of(s.session), c.width, c.height));
    EXPECT_NE(bytes.find("\x1b[?80h" + wanted + "\x1b[?80l"), std::string::npos) << c.name;
    EXPECT_NE(wanted.find("\"1;1;" + std::to_string(c.width) + ";" + std::to_string(c.height)),
              std::string::npos)
        << c.name;
  }
}

// The filter: area averaging, exact where the sizes divide, unchanged at the same size.
TEST(PixelProtocols, ScalingAveragesTheDotsUnderEachPixel) {
  RgbImage picture(4, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x)
      picture.set(x, y,
                  Rgb{static_cast<std::uint8_t>(x * 60), static_cast<std::uint8_t>(y * 100),
                      static_cast<std::uint8_t>((x + y) * 30)});
  }
  EXPECT_TRUE(scale_picture(picture, 4, 2) == picture);
  const RgbImage half = scale_picture(picture, 2, 1);
  ASSERT_EQ(half.width(), 2);
  ASSERT_EQ(half.height(), 1);
  // (0 + 60 + 0 + 60) / 4, (0 + 0 + 100 + 100) / 4, (0 + 30 + 30 + 60) / 4
  EXPECT_TRUE(half.at(0, 0) == (Rgb{30, 50, 30}));
  EXPECT_TRUE(half.at(1, 0) == (Rgb{150, 50, 90}));
  // Three pixels over four dots: the middle one covers [4/3, 8/3), two thirds of dot 1 and
  // two thirds of dot 2, so it takes their mean.
  const RgbImage thirds = scale_picture(picture, 3, 2);
  EXPECT_TRUE(thirds.at(1, 0) == (Rgb{90, 0, 45}));
  EXPECT_TRUE(scale_picture(picture, 8, 4).at(7, 3) == picture.at(3, 1));
}

TEST(PixelProtocols, Base64IsTheStandardOne) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  for (const Case c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                       Case{"foob", "Zm9vYg=="}, Case{"\xff\xfe\xfd", "//79"}}) {
    EXPECT_EQ(base64(c.bytes), c.text) << c.bytes;
  }
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
