// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "display_check.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "frontend/terminal/output/graphics/block_symbols.hpp"
#include "frontend/terminal/output/terminal_colours.hpp"
#include "frontend/terminal/output/terminal_encoder.hpp"
#include "host/session.hpp"
#include "vterm_judge.hpp"

namespace pcscreen::frontend::terminal {
namespace {

// Renders the reference picture from the same machine the encoder reads. The cursor is left out,
// since the tests compare the drawn dots alone.
RgbImage picture_of(host::Session& session) {
  return render_display(display_hardware_of(session.machine()), RenderOptions{.cursor = false})
      .image;
}

// The driver in its 640 x 480 graphics mode, with text and a band drawn.
struct GraphicsScreen {
  // EXPECT is used because the ASSERT macros return from the function they stand in, which a
  // constructor does not allow. A failed init is reported, but the test goes on.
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
  // For the 640 x 480 picture, 80 x 30 cells are 8 x 16 dots each and 160 x 60 cells are 4 x 8.
  const int cell_width = picture.width() / cols;
  const int cell_height = picture.height() / rows;
  // One buffer, row by row, refilled completely for each cell.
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
      // Reducing to the terminal's depth comes after the symbol is chosen, so two different
      // colours of a block can end up as the same one.
      const std::uint32_t fg = term_colour(block.fg, depth);
      const std::uint32_t bg = term_colour(block.bg, depth);
      const VtermJudge::Cell cell = judge.cell(col, row);
      // A symbol whose two colours are equal looks like a plain cell, so a space on that
      // background is expected. The foreground of a space is not compared, as nothing of it shows.
      const bool blank = block.symbol == U' ' || fg == bg;
      const bool same = blank ? cell.ch == U' ' && cell.bg == bg
                              : cell.ch == block.symbol && cell.fg == fg && cell.bg == bg;
      // Stops at the first wrong cell, reading along the rows. An empty result means that the
      // whole screen matches.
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
  // The band covers x 400 to 415 and y 300 to 315, which in cells of 8 x 16 dots is columns 50 and
  // 51 of rows 18 and 19. Four cells need repainting, hence the small limit on the size below.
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
  // Each set gets a fresh screen, encoder and judge, so its first frame has to paint the whole
  // picture. The same set goes to the encoder and to the comparison.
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
  // The depth is given to the comparison too, which reduces the expected colours in the same way
  // before comparing.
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
  // This frame is dropped on purpose: it only makes the encoder remember a picture painted at 80 x
  // 30.
  encoder.update(s.session.machine());
  encoder.resize(160, 60);
  // The new judge starts blank, so the comparison passes only if the encoder paints the picture
  // afresh after resize() instead of sending changes against the old frame.
  VtermJudge judge(160, 60);
  judge.feed(encoder.update(s.session.machine()));
  EXPECT_EQ(block_differences(picture_of(s.session), judge, 160, 60), "");
}

// A sixel image read back: its raster size, palette and dots.
std::optional<RgbImage> decode_sixel(const std::string& bytes) {
  const std::size_t start = bytes.find("\x1bP");
  // ESC P opens the device control string, and its parameters run up to the q. If no start was
  // found, searching from npos finds nothing either, so both are checked together.
  const std::size_t q = bytes.find('q', start);
  if (start == std::string::npos || q == std::string::npos) return std::nullopt;
  std::size_t at = q + 1;
  // Reads decimal digits and leaves the position on the first character that is not one. With no
  // digits there it returns 0 and moves nothing.
  const auto number = [&] {
    int value = 0;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) != 0) {
      value = value * 10 + (bytes[at++] - '0');
    }
    return value;
  };
  RgbImage image;
  Rgb palette[256]{};
  int colour = 0;
  int x = 0;
  // The dot row at the top of the current band; a band is six dots high.
  int band = 0;
  // The next ESC begins the terminator of the string, so it ends the image.
  while (at < bytes.size() && bytes[at] != '\x1b') {
    const char c = bytes[at++];
    if (c == '"') {
      // The first two numbers are the aspect ratio of a dot, read only to get past them. Width and
      // height follow, each after a separator.
      number();
      ++at;
      number();
      ++at;
      const int width = number();
      ++at;
      const int height = number();
      image = RgbImage(width, height);
    } else if (c == '#') {
      // The mask keeps the number inside the 256 palette entries. A number alone selects a colour,
      // while one followed by a semicolon defines it as well.
      colour = number() & 0xFF;
      if (at < bytes.size() && bytes[at] == ';') {
        ++at;
        number();  // the colour system, 2: RGB in percent
        int rgb[3];
        for (int& part : rgb) {
          ++at;
          // Percent to 0-255, rounded to nearest: 50 gives 12800 / 100 = 128, and 100 gives 255.
          part = (number() * 255 + 50) / 100;
        }
        palette[colour] = Rgb{static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                              static_cast<std::uint8_t>(rgb[2])};
      }
    } else if (c == '$') {
      // Goes back to the left edge of the same band, so that the next colour can be laid over the
      // dots already set.
      x = 0;
    } else if (c == '-') {
      x = 0;
      band += 6;
    } else if (c == '!' || (c >= '?' && c <= '~')) {
      int count = 1;
      char sixel = c;
      // A repeat holds a count and then the character it applies to: !12~ sets twelve full
      // columns.
      if (c == '!') {
        count = number();
        sixel = bytes[at++];
      }
      for (int i = 0; i < count; ++i, ++x) {
        for (int bit = 0; bit < 6; ++bit) {
          // The character less '?' holds six dots, the lowest bit at the top: '@' sets the top dot
          // alone and '~' (63) all six. A clear bit leaves the dot as an earlier colour painted
          // it. The height check matters when the image is no multiple of six: 16 rows take three
          // bands, whose last two rows fall outside.
          if (((sixel - '?') >> bit & 1) != 0 && x < image.width() && band + bit < image.height()) {
            image.set(x, band + bit, palette[colour]);
          }
        }
      }
    }
  }
  return image;
}

// Sixel colours travel as whole percents, steps of 2.55 in a 0-255 level, so an exact match cannot
// be expected and each component may be off by 2. Sizes are compared first, which keeps the index
// valid for both images.
bool close_to(const RgbImage& a, const RgbImage& b) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (std::size_t i = 0; i < a.bytes().size(); ++i) {
    if (std::abs(a.bytes()[i] - b.bytes()[i]) > 2) return false;
  }
  return true;
}

TEST(GraphicsInATerminal, SixelSendsThePictureDotForDotAndThenTheRowsThatChanged) {
  GraphicsScreen s;
  TerminalEncoder encoder(TerminalCaps{ColourDepth::kTrueColour, true, 80, 30});
  const std::string first = encoder.update(s.session.machine());
  const std::optional<RgbImage> shown = decode_sixel(first);
  ASSERT_TRUE(shown.has_value());
  EXPECT_TRUE(close_to(*shown, picture_of(s.session)));
  // Sixel display mode is switched on directly before the image and off directly after its
  // terminator, so it does not stay on for later output.
  EXPECT_NE(first.find("\x1b[?80h\x1bP"), std::string::npos);
  EXPECT_TRUE(first.find("\x1b\\\x1b[?80l") != std::string::npos);
  EXPECT_EQ(encoder.update(s.session.machine()), "");

  // A change sends the cell rows over it alone, placed at their first row; one at the last
  // row sends the whole image in sixel display mode, since an image there would scroll.
  struct Change {
    int x, y, width, height;
    int top_row;  // the first cell row sent, or -1 for the whole image
  };
  RgbImage terminal = *shown;  // what the terminal shows, the parts painted over it
  // With cell rows of 16 dots, y 300 falls in row 18, and y 470 to 479 in row 29, the last of 30.
  // The fourth change repeats the first, which takes that band away again and shows that partial
  // images still work after a whole one.
  for (const Change c : {Change{0, 0, 64, 8, 0}, Change{400, 300, 16, 16, 18},
                         Change{100, 470, 40, 10, -1}, Change{0, 0, 64, 8, 0}}) {
    ASSERT_EQ(s.session.client().xor_band(c.x, c.y, c.width, c.height), 0);
    const std::string bytes = encoder.update(s.session.machine());
    const std::optional<RgbImage> part = decode_sixel(bytes);
    ASSERT_TRUE(part.has_value());
    if (c.top_row < 0) {
      EXPECT_NE(bytes.find("\x1b[?80h\x1bP"), std::string::npos) << c.y;
      terminal = *part;
    } else {
      // Terminal rows count from 1, so row 18 is addressed as 19. The position must stand directly
      // before the image, which is drawn from the cursor.
      EXPECT_NE(bytes.find("\x1b[" + std::to_string(c.top_row + 1) + "H\x1bP"), std::string::npos)
          << c.y;
      EXPECT_EQ(bytes.find("\x1b[?80h"), std::string::npos) << c.y;
      EXPECT_LT(bytes.size(), first.size() / 10) << c.y;
      // The part is pasted at its first dot row, 18 * 16 = 288 for the second change, over what
      // earlier images left.
      for (int y = 0; y < part->height(); ++y) {
        for (int x = 0; x < part->width(); ++x)
          terminal.set(x, c.top_row * 16 + y, part->at(x, y));
      }
    }
    // Compares the whole accumulated picture, so a changed row that was not sent shows up here
    // even though the part itself decoded well.
    EXPECT_TRUE(close_to(terminal, picture_of(s.session))) << c.y;
  }
}

TEST(GraphicsInATerminal, LeavingGraphicsRepaintsTheText) {
  GraphicsScreen s;
  TerminalEncoder encoder(TerminalCaps{ColourDepth::k256, false, 80, 25});
  VtermJudge judge(80, 25);
  judge.feed(encoder.update(s.session.machine()));
  // Shutting down leaves graphics (option G keeps it until then).
  ASSERT_EQ(s.session.client().terminate(), 0);
  // Puts an A (0x41, the low byte) with attribute 0x17 in the top left cell, after the mode
  // change, so the text screen has known content to show.
  s.session.machine().memory().write16(0xB8000, 0x1741);
  // The same judge still holds the frame from graphics mode, so whatever the encoder fails to
  // repaint remains and is found by the comparison.
  judge.feed(encoder.update(s.session.machine()));
  EXPECT_EQ(text_differences(s.session.machine(), judge, ColourDepth::k256), "");
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
