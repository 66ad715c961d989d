// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "display_check.hpp"
#include "frontend/terminal/output/terminal_encoder.hpp"
#include "host/session.hpp"
#include "vterm_judge.hpp"

namespace pcscreen::frontend::terminal {
namespace {

// The high byte is a PC text attribute, background then foreground: 0x17 is 1 and 7, 0x1E is 1 and
// 14.
constexpr std::uint16_t kWhiteOnBlue = 0x1700;
constexpr std::uint16_t kYellowOnBlue = 0x1E00;

int count_of(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The SGR sequences in a byte string.
int sgr_count(const std::string& bytes) {
  int count = 0;
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 2)) {
    // Only digits and semicolons may stand between the bracket and the m: a private sequence such
    // as ESC [?25h stops at the question mark and is not counted.
    std::size_t end = at + 2;
    while (end < bytes.size() &&
           (std::isdigit(static_cast<unsigned char>(bytes[end])) != 0 || bytes[end] == ';')) {
      ++end;
    }
    count += end < bytes.size() && bytes[end] == 'm' ? 1 : 0;
  }
  return count;
}

// A started driver on the default VGA, its screen blue, shown once on an 80 x 25 terminal.
struct ShownScreen {
  explicit ShownScreen(ColourDepth colours = ColourDepth::kTrueColour, int cols = 80, int rows = 25)
      : depth(colours), encoder(TerminalCaps{colours, false, cols, rows}), judge(cols, rows) {
    // While the clock runs, every look at it is three seconds on, so that the hint of a small
    // terminal is gone by the time a frame is made; a test may stop it and move it itself.
    encoder.set_clock([this] {
      if (clock_runs) now += std::chrono::seconds(3);
      return now;
    });
    EXPECT_EQ(session.client().init(""), 0);
    session.client().fill_rect(0, 0, 80, 25, ' ', kWhiteOnBlue);
    show();
  }
  std::string show() {
    const std::string bytes = encoder.update(session.machine());
    judge.feed(bytes);
    return bytes;
  }
  bool clock_runs = true;
  TerminalEncoder::Clock::time_point now{};
  std::string differences(int cols = -1, int rows = -1) {
    return text_differences(session.machine(), judge, depth, cols, rows, encoder.view_col(),
                            encoder.view_row());
  }
  std::string row_text(int row) const {
    std::string text;
    for (int col = 0; col < judge_cols(); ++col)
      text.push_back(static_cast<char>(judge.cell(col, row).ch));
    return text;
  }
  int judge_cols() const { return encoder.caps().cols; }
  void set_cursor_lines(int first, int last) {
    session.machine().out(0x3D4, 0x0A);
    session.machine().out(0x3D5, static_cast<std::uint8_t>(first));
    session.machine().out(0x3D4, 0x0B);
    session.machine().out(0x3D5, static_cast<std::uint8_t>(last));
  }

  ColourDepth depth;
  host::Session session;
  TerminalEncoder encoder;
  VtermJudge judge;
};

TEST(TerminalEncoder, SendsNothingWhenNothingChanged) {
  ShownScreen s;
  // An empty string, not an empty frame: even the synchronized output brackets stay away.
  EXPECT_EQ(s.show(), "");
  s.session.client().write_text(3, 3, "same", kWhiteOnBlue);
  s.show();
  s.session.client().write_text(3, 3, "same", kWhiteOnBlue);  // the same cells again
  EXPECT_EQ(s.show(), "");
}

TEST(TerminalEncoder, RepeatsOnlyAsciiCharacters) {
  ShownScreen s;
  s.session.client().fill_rect(2, 4, 40, 1, '-', kYellowOnBlue);
  const std::string dashes = s.show();
  EXPECT_NE(dashes.find("-\x1b[39b"), std::string::npos) << escaped(dashes);
  s.session.client().fill_rect(2, 5, 40, 1, 0xCD, kYellowOnBlue);  // CP437 double line
  const std::string lines = s.show();
  // The repeat sequence ends in a lower-case b, so with no b anywhere the line was written out.
  EXPECT_EQ(lines.find("b"), std::string::npos) << escaped(lines);
  EXPECT_EQ(count_of(lines, "\u2550"), 40) << escaped(lines);
  EXPECT_EQ(s.differences(), "");
}

TEST(TerminalEncoder, LeavesOutSynchronizedOutputWhereTheTerminalLacksIt) {
  host::Session session;
  TerminalCaps caps{ColourDepth::k256, false, 80, 25};
  TerminalEncoder framed(caps);
  caps.synchronized_output = false;
  TerminalEncoder plain(caps);
  for (int step = 0; step < 3; ++step) {
    // Cells 0, 87 and 174, that is columns 0, 7 and 14 of rows 0 to 2, get A, B and C. Each step
    // thus changes something, and neither encoder is left with nothing to send.
    session.machine().memory().write16(0xB8000 + 2 * (80 * step + 7 * step),
                                       static_cast<std::uint16_t>(0x1E41 + step));
    const std::string with = framed.update(session.machine());
    const std::string without = plain.update(session.machine());
    EXPECT_EQ("\x1b[?2026h" + without + "\x1b[?2026l", with) << step;
  }
}

TEST(TerminalEncoder, FirstFrameClearsInTheCommonestBackground) {
  ShownScreen s;
  s.encoder.invalidate();
  const std::string bytes = s.show();
  // Blue everywhere: one SGR and a clear, then nothing but the cursor.
  EXPECT_NE(bytes.find("\x1b[0;48;2;0;0;170m\x1b[2J"), std::string::npos) << escaped(bytes);
  EXPECT_LT(bytes.size(), 60u) << escaped(bytes);
  EXPECT_EQ(s.differences(), "");
}

TEST(TerminalEncoder, OneChangedCellIsAMoveAndACharacter) {
  ShownScreen s;
  s.session.client().write_text(40, 12, "X", kWhiteOnBlue);
  EXPECT_EQ(sgr_count(s.show()), 1);  // the blank screen never needed a foreground
  s.session.client().write_text(20, 7, "Y", kWhiteOnBlue);
  const std::string bytes = s.show();
  EXPECT_EQ(bytes.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(sgr_count(bytes), 0) << escaped(bytes);  // the pen already is white on blue
  EXPECT_LT(bytes.size(), 40u) << escaped(bytes);
  EXPECT_EQ(s.differences(), "");
}

TEST(TerminalEncoder, SendsSgrOnlyWhereTheAttributeChanges) {
  ShownScreen s(ColourDepth::k256);
  // The first text is 25 characters long, so the second follows it without a move and each needs
  // just one SGR.
  s.session.client().write_text(0, 5, "Some text in one colour, ", kYellowOnBlue);
  s.session.client().write_text(25, 5, "then another", kWhiteOnBlue);
  const std::string bytes = s.show();
  EXPECT_EQ(sgr_count(bytes), 2) << escaped(bytes);
  // Only the foreground changes, and at 256 colours the sixteen have their short codes.
  EXPECT_NE(bytes.find("\x1b[93m"), std::string::npos) << escaped(bytes);
  EXPECT_NE(bytes.find("\x1b[37m"), std::string::npos) << escaped(bytes);
  EXPECT_EQ(s.differences(), "");
}

TEST(TerminalEncoder, SendsBoxAndBlockCharactersAsUnicode) {
  ShownScreen s;
  // These CP437 codes are a double-lined corner, line and corner, a light shade and a full block;
  // found side by side, they went out with nothing in between.
  s.session.client().write_text(0, 0, "\xC9\xCD\xBB\xB0\xDB", kWhiteOnBlue);
  const std::string bytes = s.show();
  EXPECT_NE(bytes.find("╔═╗░█"), std::string::npos) << escaped(bytes);
  EXPECT_EQ(s.differences(), "");
}

TEST(TerminalEncoder, RepeatsAndErasesRunsInsteadOfWritingThem) {
  ShownScreen s;
  TerminalCaps caps{ColourDepth::kTrueColour, false, 80, 25};
  caps.repeat_any_character = true;
  s.encoder = TerminalEncoder(caps);
  // A new encoder knows nothing of the terminal; this frame takes its full repaint, which would
  // otherwise mix with the bytes counted below.
  s.show();
  s.session.client().fill_rect(0, 3, 80, 1, 0xCD, kWhiteOnBlue);
  s.session.client().write_text(5, 4, "x", kWhiteOnBlue);
  s.session.client().write_text(0, 5, std::string(30, '-'), kWhiteOnBlue);
  const std::string lines = s.show();
  EXPECT_EQ(count_of(lines, "═"), 1) << escaped(lines);
  EXPECT_NE(lines.find("═\x1b[79b"), std::string::npos) << escaped(lines);
  EXPECT_NE(lines.find("-\x1b[29b"), std::string::npos) << escaped(lines);
  s.session.client().fill_rect(0, 4, 80, 1, ' ', kWhiteOnBlue);
  // Sixty blanks in a new background go out as one erase (ECH), which paints with the background
  // in force.
  s.session.client().fill_rect(10, 6, 60, 1, ' ', 0x4700);
  const std::string erased = s.show();
  EXPECT_NE(erased.find("\x1b[60X"), std::string::npos) << escaped(erased);
  EXPECT_EQ(s.differences(), "");
}

TEST(TerminalEncoder, RepeatsOnlyAsciiUnlessTheTerminalRepeatsAnyCharacter) {
  ShownScreen s;  // the default: tmux, for one, repeats nothing but ASCII
  s.session.client().fill_rect(0, 3, 80, 1, 0xCD, kWhiteOnBlue);
  s.session.client().write_text(0, 5, std::string(30, '-'), kWhiteOnBlue);
  const std::string bytes = s.show();
  EXPECT_EQ(count_of(bytes, "═"), 80) << escaped(bytes);
  EXPECT_NE(bytes.find("-\x1b[29b"), std::string::npos) << escaped(bytes);
  EXPECT_EQ(s.differences(), "");
}

TEST(TerminalEncoder, ScrolledRowsBecomeAScrollOfTheRegion) {
  ShownScreen s;
  host::Client& client = s.session.client();
  // A framed list of 20 rows inside columns 1-78, as a file viewer shows it.
  for (std::uint16_t row = 1; row <= 22; ++row) {
    // A region scroll moves whole terminal rows, frame columns included. That works here because
    // the bars in columns 0 and 79 are the same in each row of the list.
    client.write_text(0, row, "\xBA", kWhiteOnBlue);
    client.write_text(79, row, "\xBA", kWhiteOnBlue);
  }
  for (std::uint16_t row = 2; row < 22; ++row) {
    client.write_text(1, row, "Line " + std::to_string(row) + " of the listing, with some text",
                      kWhiteOnBlue);
  }
  s.show();
  // Rows 2-21 counted from 0 are rows 3-22 of the terminal, which counts from 1.
  client.scroll_up(1, 2, 78, 20, ' ', kWhiteOnBlue);
  client.write_text(1, 21, "A new last line", kYellowOnBlue);
  const std::string bytes = s.show();
  // The region is rows 3-22, or 3-23 where the blank framed row below joins it.
  EXPECT_TRUE(bytes.find("\x1b[3;22r\x1b[S\x1b[r") != std::string::npos ||
              bytes.find("\x1b[3;23r\x1b[S\x1b[r") != std::string::npos)
      << escaped(bytes);
  EXPECT_LT(bytes.size(), 120u) << escaped(bytes);
  EXPECT_EQ(s.differences(), "");

  // The top row of the list is freed this time and the new last line drops off the end. The
  // terminal frees a whole row, so the two bars in it have to be drawn again.
  client.scroll_down(1, 2, 78, 20, ' ', kWhiteOnBlue);
  const std::string down = s.show();
  // Row 1 holds only the frame, as the freed row 2 does: the region may start at either.
  EXPECT_NE(down.find(";22r\x1b[T\x1b[r"), std::string::npos) << escaped(down);
  EXPECT_LT(down.size(), 80u) << escaped(down);
  EXPECT_EQ(s.differences(), "");
}

// Rows full from edge to edge, every one unlike the next: moved up a row they are a scroll;
// each changed in one cell only, they are written in place, with no scroll.
TEST(TerminalEncoder, ScrollsOnlyWhereRowsMoved) {
  const auto text_of = [](int row, int changed_col) {
    std::string text(80, ' ');
    for (int col = 0; col < 80; ++col)
      text[static_cast<std::size_t>(col)] = static_cast<char>('A' + (row * 7 + col) % 26);
    if (changed_col >= 0) text[static_cast<std::size_t>(changed_col)] = '*';
    return text;
  };
  for (const bool moved : {true, false}) {
    SCOPED_TRACE(moved ? "moved" : "changed in place");
    ShownScreen s;
    host::Client& client = s.session.client();
    for (std::uint16_t row = 2; row < 22; ++row)
      client.write_text(0, row, text_of(row, -1), kWhiteOnBlue);
    s.show();
    if (moved) {
      client.scroll_up(0, 2, 80, 20, ' ', kWhiteOnBlue);
    } else {
      for (std::uint16_t row = 2; row < 22; ++row)
        client.write_text(0, row, text_of(row, (row * 3) % 80), kWhiteOnBlue);
    }
    const std::string bytes = s.show();
    const bool scrolled =
        bytes.find("r\x1b[S") != std::string::npos || bytes.find("\x1b[M") != std::string::npos;
    EXPECT_EQ(scrolled, moved) << escaped(bytes);
    EXPECT_LT(bytes.size(), moved ? 200u : 400u) << escaped(bytes);
    EXPECT_EQ(s.differences(), "");
  }
}

TEST(TerminalEncoder, ShowsHidesPlacesAndShapesTheCursor) {
  ShownScreen s;
  s.session.client().set_cursor(10, 4);
  s.set_cursor_lines(0, 15);
  std::string bytes = s.show();
  EXPECT_NE(bytes.find("\x1b[1 q"), std::string::npos) << escaped(bytes);  // a block
  EXPECT_EQ(s.differences(), "");
  EXPECT_EQ(s.judge.cursor_shape(), 1);
  EXPECT_EQ(s.judge.cursor_col(), 10);
  EXPECT_EQ(s.judge.cursor_row(), 4);

  s.set_cursor_lines(14, 15);
  bytes = s.show();
  EXPECT_NE(bytes.find("\x1b[3 q"), std::string::npos) << escaped(bytes);  // an underline
  EXPECT_EQ(s.judge.cursor_shape(), 2);

  s.session.client().hide_cursor();
  bytes = s.show();
  EXPECT_NE(bytes.find("\x1b[?25l"), std::string::npos) << escaped(bytes);
  EXPECT_FALSE(s.judge.cursor_visible());

  // Placing the cursor after a hide brings it back; the test makes no separate call to show it.
  s.session.client().set_cursor(0, 0);
  bytes = s.show();
  EXPECT_NE(bytes.find("\x1b[?25h"), std::string::npos) << escaped(bytes);
  EXPECT_EQ(s.differences(), "");
}

TEST(TerminalEncoder, BlinkingCellsCarrySgrFive) {
  // The PC as it powers on, before the driver chooses bright backgrounds: bit 7 blinks.
  host::Session session;
  TerminalEncoder encoder(TerminalCaps{ColourDepth::k16, false, 80, 25});
  VtermJudge judge(80, 25);
  judge.feed(encoder.update(session.machine()));
  // Bit 7 of 0x9E is the blink, and the rest, 0x1E, is the attribute of the next cell. The two
  // differ in nothing else, so SGR 25 has to end the blink between them.
  session.machine().memory().write16(0xB8000 + 2 * (80 * 3 + 3), 0x9E41);  // 'A', blinking
  session.machine().memory().write16(0xB8000 + 2 * (80 * 3 + 4), 0x1E42);  // 'B', steady
  const std::string bytes = encoder.update(session.machine());
  judge.feed(bytes);
  EXPECT_NE(bytes.find("5;"), std::string::npos) << escaped(bytes);
  EXPECT_NE(bytes.find("25m"), std::string::npos) << escaped(bytes);
  EXPECT_TRUE(judge.cell(3, 3).blink);
  EXPECT_FALSE(judge.cell(4, 3).blink);
  EXPECT_EQ(text_differences(session.machine(), judge, ColourDepth::k16), "");
}

TEST(TerminalEncoder, FollowsTheDacWithoutTextMemoryChanging) {
  ShownScreen s;
  // DAC entry 1 is what attribute colour 1 (the blue background) shows.
  s.session.machine().out(0x3C8, 1);
  // Each component has six bits and is widened to eight: 40, 10 and 0 become 162, 40 and 0.
  for (const std::uint8_t component : {40, 10, 0})
    s.session.machine().out(0x3C9, component);
  const std::string bytes = s.show();
  EXPECT_NE(bytes.find("48;2;162;40;0"), std::string::npos) << escaped(bytes);
  EXPECT_EQ(s.differences(), "");
}

TEST(TerminalEncoder, InvalidateRepaintsWhatSomethingElseDrewOver) {
  ShownScreen s;
  s.session.client().write_text(2, 2, "Keep me", kYellowOnBlue);
  s.show();
  // These bytes bypass the encoder, whose record of the screen still holds the old picture;
  // without invalidate() the next update would find nothing to send.
  s.judge.feed("\x1b[0m\x1b[2J\x1b[5;5Hsomething else wrote here");
  EXPECT_NE(s.differences(), "");
  s.encoder.invalidate();
  s.show();
  EXPECT_EQ(s.differences(), "");
}

TEST(TerminalEncoder, SmallerTerminalShowsAViewThatFollowsTheCursorAndPansWithAHintAWhile) {
  ShownScreen s(ColourDepth::kTrueColour, 60, 20);
  s.clock_runs = false;
  s.encoder.invalidate();
  s.session.client().write_text(50, 10, "cut off at the right edge", kYellowOnBlue);
  s.session.client().write_text(0, 24, "the status line", kYellowOnBlue);
  s.session.client().write_text(0, 0, std::string(80, 'x').c_str(), kYellowOnBlue);
  s.session.client().set_cursor(70, 3);
  s.show();
  // The view moved as far as it takes to show the cursor; the hint is in its top right corner.
  EXPECT_EQ(s.encoder.view_col(), 11);
  EXPECT_EQ(s.encoder.view_row(), 0);
  // One blank sets it off from the screen's row beneath, which shows up to it.
  EXPECT_TRUE(s.row_text(0).ends_with("x 60x20 of 80x25: Shift+Alt+arrows pan ")) << s.row_text(0);
  EXPECT_TRUE(s.judge.cursor_visible());
  EXPECT_EQ(s.judge.cursor_col(), 59);
  EXPECT_EQ(s.show(), "");  // nothing changed: the hint stays

  s.now += TerminalEncoder::kHintTime;
  s.show();
  EXPECT_EQ(s.differences(60, 20), "");  // the hint is gone

  // Panning down brings the screen's last row, the status line, onto the terminal's last.
  s.encoder.pan(0, 8);
  s.show();
  EXPECT_EQ(s.encoder.view_row(), 5);
  EXPECT_EQ(s.differences(60, 20), "");
  EXPECT_EQ(s.row_text(19).substr(0, 4), "line");  // "the status line" from column 11

  // The cursor moving out of the view takes it along again.
  s.session.client().set_cursor(5, 3);
  s.show();
  EXPECT_EQ(s.encoder.view_col(), 5);
  EXPECT_EQ(s.encoder.view_row(), 3);
  EXPECT_EQ(s.differences(60, 20), "");
  EXPECT_TRUE(s.judge.cursor_visible());
}

TEST(TerminalEncoder, LargerTerminalShowsTheScreenAtItsTopLeft) {
  ShownScreen s(ColourDepth::k256, 100, 30);
  s.session.client().write_text(70, 24, "bottom right corner", kYellowOnBlue);
  s.session.client().scroll_up(0, 0, 80, 25, ' ', kWhiteOnBlue);
  s.show();
  EXPECT_EQ(s.differences(), "");
  // The cells lie in the strips right of the 80 x 25 screen and below it; neither the clear nor
  // the scroll may colour them.
  for (const auto& [col, row] :
       {std::pair{80, 0}, std::pair{99, 24}, std::pair{0, 25}, std::pair{99, 29}}) {
    EXPECT_EQ(s.judge.cell(col, row).bg, -1) << col << "," << row;  // the terminal's own
    EXPECT_EQ(s.judge.cell(col, row).ch, U' ');
  }
}

TEST(TerminalEncoder, ResizeRepaintsAtTheNewSize) {
  ShownScreen s(ColourDepth::k256);
  s.session.client().write_text(0, 0, "top left", kYellowOnBlue);
  s.show();
  // Encoder and judge change size together, or the bytes would be meant for another grid. At 70 x
  // 22 the screen does not fit, so 21 rows show and one is the note's.
  s.encoder.resize(70, 22);
  s.judge.resize(70, 22);
  s.show();
  EXPECT_EQ(s.differences(70, 21), "");
  s.encoder.resize(80, 25);
  s.judge.resize(80, 25);
  s.show();
  EXPECT_EQ(s.differences(), "");
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
