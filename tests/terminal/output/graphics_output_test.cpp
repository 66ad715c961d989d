// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "display_check.hpp"
#include "frontend/render/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "frontend/terminal/output/graphics/block_symbols.hpp"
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

// Where the judge's cells differ from the picture as block symbols of cols x rows cells whose
// sizes divide the picture's, each the symbol choose_block finds for its dots.
std::string block_differences(const RgbImage& picture, const VtermJudge& judge, int cols, int rows,
                              ColourDepth depth = ColourDepth::kTrueColour,
                              BlockSymbols symbols = BlockSymbols::kQuadrants) {
  const int cell_width = picture.width() / cols;
  const int cell_height = picture.height() / rows;
  std::vector<Rgb> dots(static_cast<std::size_t>(cell_width * cell_height));
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      for (int y = 0; y < cell_height; ++y) {
        for (int x = 0; x < cell_width; ++x) {
          dots[static_cast<std::size_t>(y * cell_width + x)] =
              picture.at(col * cell_width + x, row * cell_height + y);
        }
      }
      const BlockCell block = choose_block(dots.data(), cell_width, cell_height, symbols);
      const std::uint32_t fg = term_colour(block.fg, depth);
      const std::uint32_t bg = term_colour(block.bg, depth);
      const VtermJudge::Cell cell = judge.cell(col, row);
      const bool blank = block.symbol == U' ' || fg == bg;
      const bool same = blank ? cell.ch == U' ' && cell.bg == bg
                              : cell.ch == block.symbol && cell.fg == fg && cell.bg == bg;
      if (!same) {
        return "cell " + std::to_string(col) + "," + std::to_string(row) + " shows U+" +
               std::to_string(static_cast<unsigned>(cell.ch)) + " fg " + std::to_string(cell.fg) +
               " bg " + std::to_string(cell.bg) + ", wanted U+" +
               std::to_string(static_cast<unsigned>(block.symbol)) + " " + std::to_string(fg) +
               " over " + std::to_string(bg);
      }
    }
  }
  return "";
}

// How many cells of the judge's screen show something other than a space.
int symbols_shown(const VtermJudge& judge, int cols, int rows) {
  int shown = 0;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col)
      shown += judge.cell(col, row).ch != U' ';
  }
  return shown;
}

TEST(GraphicsInATerminal, BlocksShowThePictureAtTheTerminalsSize) {
  GraphicsScreen s;
  TerminalEncoder encoder(TerminalCaps{.colours = ColourDepth::kTrueColour,
                                       .cols = 80,
                                       .rows = 30,
                                       .graphics = GraphicsView::kBlocks});
  VtermJudge judge(80, 30);
  const std::string first = encoder.update(s.session.machine());
  judge.feed(first);
  EXPECT_EQ(block_differences(picture_of(s.session), judge, 80, 30), "");
  EXPECT_FALSE(judge.cursor_visible());
  EXPECT_GT(symbols_shown(judge, 80, 30), 40);  // the text and the band's edges

  // A small change repaints only the cells over it.
  ASSERT_EQ(s.session.client().xor_band(400, 300, 16, 16), 0);
  const std::string change = encoder.update(s.session.machine());
  judge.feed(change);
  EXPECT_EQ(change.find("\x1b[2J"), std::string::npos);
  EXPECT_LT(change.size(), 200u) << escaped(change);
  EXPECT_GT(change.size(), 0u);
  EXPECT_EQ(block_differences(picture_of(s.session), judge, 80, 30), "");
  EXPECT_EQ(encoder.update(s.session.machine()), "");

  // The band drawn again takes the picture back to what it was two frames ago.
  ASSERT_EQ(s.session.client().xor_band(400, 300, 16, 16), 0);
  judge.feed(encoder.update(s.session.machine()));
  EXPECT_EQ(block_differences(picture_of(s.session), judge, 80, 30), "");
}

TEST(GraphicsInATerminal, BlocksAreDrawnWithTheSymbolSetAskedFor) {
  for (const BlockSymbols symbols :
       {BlockSymbols::kHalves, BlockSymbols::kQuadrants, BlockSymbols::kSextants}) {
    GraphicsScreen s;
    TerminalEncoder encoder(TerminalCaps{.colours = ColourDepth::kTrueColour,
                                         .cols = 80,
                                         .rows = 30,
                                         .graphics = GraphicsView::kBlocks,
                                         .block_symbols = symbols});
    VtermJudge judge(80, 30);
    judge.feed(encoder.update(s.session.machine()));
    EXPECT_EQ(
        block_differences(picture_of(s.session), judge, 80, 30, ColourDepth::kTrueColour, symbols),
        "")
        << static_cast<int>(symbols);
  }
}

TEST(GraphicsInATerminal, BlocksTakeTheNearestColoursOfFewerColourTerminals) {
  for (const ColourDepth depth : {ColourDepth::k256, ColourDepth::k16}) {
    GraphicsScreen s;
    TerminalEncoder encoder(
        TerminalCaps{.colours = depth, .cols = 80, .rows = 30, .graphics = GraphicsView::kBlocks});
    VtermJudge judge(80, 30);
    judge.feed(encoder.update(s.session.machine()));
    EXPECT_EQ(block_differences(picture_of(s.session), judge, 80, 30, depth), "")
        << static_cast<int>(depth);
  }
}

TEST(GraphicsInATerminal, BlocksFollowATerminalOfAnotherSize) {
  GraphicsScreen s;
  TerminalEncoder encoder(TerminalCaps{.colours = ColourDepth::kTrueColour,
                                       .cols = 80,
                                       .rows = 30,
                                       .graphics = GraphicsView::kBlocks});
  encoder.update(s.session.machine());
  encoder.resize(160, 60);
  VtermJudge judge(160, 60);
  judge.feed(encoder.update(s.session.machine()));
  EXPECT_EQ(block_differences(picture_of(s.session), judge, 160, 60), "");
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
