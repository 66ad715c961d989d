// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "display_check.hpp"
#include "frontend/render/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "frontend/terminal/output/half_blocks.hpp"
#include "frontend/terminal/output/terminal_colours.hpp"
#include "frontend/terminal/output/terminal_encoder.hpp"
#include "host/session.hpp"
#include "vterm_judge.hpp"

namespace pcscreen::frontend::terminal {
namespace {

RgbImage picture_of(host::Session& session) {
  return render_display(display_hardware_of(session.machine()), RenderOptions{.cursor = false})
      .image;
}

// The driver in its 640 x 480 graphics mode, with text and a band drawn.
struct GraphicsScreen {
  GraphicsScreen() {
    EXPECT_EQ(session.client().init("G"), 0);
    session.client().write_text(2, 1, "Graphics mode, shown in a terminal", 0x1E00);
    session.client().write_text(10, 20, "\xC9\xCD\xCD\xBB", 0x4F00);
    EXPECT_EQ(session.client().xor_band(200, 150, 120, 40), 0);
  }
  host::Session session;
};

// The average of the picture's dots in [x0, x1) x [y0, y1), rounded.
Rgb average(const RgbImage& picture, int x0, int x1, int y0, int y1) {
  unsigned r = 0, g = 0, b = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgb dot = picture.at(x, y);
      r += dot.r;
      g += dot.g;
      b += dot.b;
    }
  }
  const auto dots = static_cast<unsigned>((x1 - x0) * (y1 - y0));
  return Rgb{static_cast<std::uint8_t>((r + dots / 2) / dots),
             static_cast<std::uint8_t>((g + dots / 2) / dots),
             static_cast<std::uint8_t>((b + dots / 2) / dots)};
}

// Where the judge's cells differ from the picture as upper half blocks of cols x rows cells
// whose sizes divide the picture's.
std::string half_block_differences(const RgbImage& picture, const VtermJudge& judge, int cols,
                                   int rows, ColourDepth depth = ColourDepth::kTrueColour) {
  const int cell_width = picture.width() / cols;
  const int half_height = picture.height() / (rows * 2);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const int x = col * cell_width;
      const int y = row * half_height * 2;
      const std::uint32_t top =
          term_colour(average(picture, x, x + cell_width, y, y + half_height), depth);
      const std::uint32_t bottom = term_colour(
          average(picture, x, x + cell_width, y + half_height, y + 2 * half_height), depth);
      const VtermJudge::Cell cell = judge.cell(col, row);
      const bool same = cell.ch == kUpperHalfBlock
                            ? cell.fg == top && cell.bg == bottom
                            : cell.ch == U' ' && cell.bg == top && top == bottom;
      if (!same) {
        return "cell " + std::to_string(col) + "," + std::to_string(row) + " shows U+" +
               std::to_string(static_cast<unsigned>(cell.ch)) + " fg " + std::to_string(cell.fg) +
               " bg " + std::to_string(cell.bg) + ", wanted " + std::to_string(top) + " over " +
               std::to_string(bottom);
      }
    }
  }
  return "";
}

TEST(GraphicsInATerminal, HalfBlocksShowThePictureAtTheTerminalsSize) {
  GraphicsScreen s;
  TerminalEncoder encoder(TerminalCaps{.colours = ColourDepth::kTrueColour,
                                       .cols = 80,
                                       .rows = 30,
                                       .graphics = GraphicsView::kBlocks});
  VtermJudge judge(80, 30);
  const std::string first = encoder.update(s.session.machine());
  judge.feed(first);
  EXPECT_EQ(half_block_differences(picture_of(s.session), judge, 80, 30), "");
  EXPECT_FALSE(judge.cursor_visible());
  int half_blocks = 0;
  for (int row = 0; row < 30; ++row) {
    for (int col = 0; col < 80; ++col)
      half_blocks += judge.cell(col, row).ch == kUpperHalfBlock;
  }
  EXPECT_GT(half_blocks, 40);  // the text and the band's edges

  // A small change repaints only the cells over it.
  ASSERT_EQ(s.session.client().xor_band(400, 300, 16, 16), 0);
  const std::string change = encoder.update(s.session.machine());
  judge.feed(change);
  EXPECT_EQ(change.find("\x1b[2J"), std::string::npos);
  EXPECT_LT(change.size(), 200u) << escaped(change);
  EXPECT_GT(change.size(), 0u);
  EXPECT_EQ(half_block_differences(picture_of(s.session), judge, 80, 30), "");
  EXPECT_EQ(encoder.update(s.session.machine()), "");

  // The band drawn again takes the picture back to what it was two frames ago.
  ASSERT_EQ(s.session.client().xor_band(400, 300, 16, 16), 0);
  judge.feed(encoder.update(s.session.machine()));
  EXPECT_EQ(half_block_differences(picture_of(s.session), judge, 80, 30), "");
}

TEST(GraphicsInATerminal, HalfBlocksTakeTheNearestColoursOfFewerColourTerminals) {
  for (const ColourDepth depth : {ColourDepth::k256, ColourDepth::k16}) {
    GraphicsScreen s;
    TerminalEncoder encoder(
        TerminalCaps{.colours = depth, .cols = 80, .rows = 30, .graphics = GraphicsView::kBlocks});
    VtermJudge judge(80, 30);
    judge.feed(encoder.update(s.session.machine()));
    EXPECT_EQ(half_block_differences(picture_of(s.session), judge, 80, 30, depth), "")
        << static_cast<int>(depth);
  }
}

TEST(GraphicsInATerminal, HalfBlocksFollowATerminalOfAnotherSize) {
  GraphicsScreen s;
  TerminalEncoder encoder(TerminalCaps{.colours = ColourDepth::kTrueColour,
                                       .cols = 80,
                                       .rows = 30,
                                       .graphics = GraphicsView::kBlocks});
  encoder.update(s.session.machine());
  encoder.resize(160, 60);
  VtermJudge judge(160, 60);
  judge.feed(encoder.update(s.session.machine()));
  EXPECT_EQ(half_block_differences(picture_of(s.session), judge, 160, 60), "");
}

TEST(GraphicsInATerminal, LeavingGraphicsRepaintsTheText) {
  GraphicsScreen s;
  TerminalEncoder encoder(TerminalCaps{ColourDepth::k256, false, 80, 25});
  VtermJudge judge(80, 25);
  judge.feed(encoder.update(s.session.machine()));
  // Shutting down leaves graphics (option G keeps it until then).
  ASSERT_EQ(s.session.client().terminate(), 0);
  s.session.machine().memory().write16(0xB8000, 0x1741);
  judge.feed(encoder.update(s.session.machine()));
  EXPECT_EQ(text_differences(s.session.machine(), judge, ColourDepth::k256), "");
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
