// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>

#include "display_check.hpp"
#include "frontend/terminal/output/terminal_encoder.hpp"
#include "host/session.hpp"
#include "vterm_judge.hpp"

namespace pcscreen::frontend::terminal {
namespace {

// Logical attributes: background in bits 12-15, foreground in bits 8-11, underline bit 3.
std::uint16_t logical(unsigned background, unsigned foreground, bool underline) {
  // For example, logical(1, 14, true) gives 0x1E08. The arguments are not masked, so a foreground
  // above 15 would spill into the background bits.
  return static_cast<std::uint16_t>((background << 12) | (foreground << 8) | (underline ? 8 : 0));
}

// Random screen work of every kind an application does, through the driver's client, and
// straight into text memory and the display's registers.
class RandomScreenWork {
 public:
  // The size is read once, here, so the session must already be initialised and must keep its mode
  // while this object is in use. The seed fixes the sequence of picks, which lets a failing case
  // be run again in the same build.
  RandomScreenWork(host::Session& session, unsigned seed) : session_(session), random_(seed) {
    cols_ = session.machine().text_columns();
    rows_ = session.machine().text_rows();
  }

  void step() {
    host::Client& client = session_.client();
    // Twelve equally likely values, with text writes and scrolls taking two each, so they come up
    // twice as often as the other kinds of work.
    switch (pick(0, 11)) {
      case 0:
      case 1: {
        const int row = pick(0, rows_ - 1);
        const int col = pick(0, cols_ - 1);
        // The length is picked after the column so that the text ends within the row: from column
        // 70 of 80 it has 1 to 10 characters.
        client.write_text(u(col), u(row), text(pick(1, cols_ - col)), attribute());
        break;
      }
      case 2: {
        const int col = pick(0, cols_ - 1);
        const int row = pick(0, rows_ - 1);
        client.fill_rect(u(col), u(row), u(pick(1, cols_ - col)), u(pick(1, rows_ - row)),
                         u(character()), attribute());
        break;
      }
      case 3:
      case 4: {
        const int col = pick(0, 4);
        const int row = pick(0, 4);
        // The corner lies at most 4 cells in, so the region keeps at least half the screen's width
        // and the lower bound of each pick stays below its upper one.
        const int width = pick(cols_ / 2, cols_ - col);
        const int height = pick(3, rows_ - row);
        if (pick(0, 1) == 0) {
          client.scroll_up(u(col), u(row), u(width), u(height), ' ', attribute());
        } else {
          client.scroll_down(u(col), u(row), u(width), u(height), ' ', attribute());
        }
        break;
      }
      case 5: {
        const int col = pick(0, cols_ - 2);
        const int row = pick(0, rows_ - 2);
        // Stopping the corner two short of each edge keeps this range valid: at column 78 of 80 it
        // is pick(2, 2).
        const int width = pick(2, std::min(40, cols_ - col));
        const int height = pick(2, std::min(10, rows_ - row));
        const FarPtr saved = client.save_region(u(col), u(row), u(width), u(height));
        client.fill_rect(u(col), u(row), u(width), u(height), 0xCD, attribute());
        // The covered region has to reach the terminal before it is restored. Without a frame here
        // the fill and the restore would cancel out, and the encoder would see next to no change.
        frame();
        client.restore_region(saved, u(col), u(row));
        break;
      }
      case 6:
        client.set_cursor(u(pick(0, cols_ - 1)), u(pick(0, rows_ - 1)));
        break;
      case 7:
        if (pick(0, 3) == 0) client.hide_cursor();
        set_cursor_lines(pick(0, 12), pick(12, 15));
        break;
      case 8: {
        // Any character and attribute, blink bit included, straight into text memory.
        for (int i = pick(1, 30); i > 0; --i) {
          // A cell is two bytes, character then attribute, so on an 80 x 25 screen the last index,
          // 1999, lands at offset 3998.
          const auto cell = static_cast<std::uint32_t>(pick(0, cols_ * rows_ - 1));
          session_.machine().memory().write16(text_base() + cell * 2,
                                              static_cast<std::uint16_t>(pick(0, 0xFFFF)));
        }
        break;
      }
      case 9:
        // Without a VGA there is no DAC to program, and the step leaves the screen as it was.
        if (session_.machine().vga() != nullptr) set_dac(pick(0, 63));
        break;
      case 10:
        client.set_rect_attr(0, u(pick(0, rows_ - 1)), u(cols_), 1, attribute());
        break;
      default:
        // A full bottom row includes the bottom right cell, where a terminal that wraps after the
        // last column could scroll its whole screen.
        client.write_text(0, u(rows_ - 1), text(cols_), attribute());
        break;
    }
  }

  // Called between two halves of a step: the test sends a frame there.
  std::function<void()> frame = [] {};

 private:
  static std::uint16_t u(int value) { return static_cast<std::uint16_t>(value); }
  // Both ends are included, and low must not exceed high, which the distribution requires.
  int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // One character in five comes from the range of shades and box drawing, the others from
  // printable ASCII.
  int character() { return pick(0, 4) == 0 ? pick(0xB0, 0xDF) : pick(0x20, 0x7E); }
  std::uint16_t attribute() {
    return logical(static_cast<unsigned>(pick(0, 15)), static_cast<unsigned>(pick(0, 15)),
                   pick(0, 5) == 0);
  }
  std::string text(int length) {
    std::string out;
    for (int i = 0; i < length; ++i)
      out.push_back(static_cast<char>(character()));
    return out;
  }
  std::uint32_t text_base() {
    return session_.machine().config().adapter == pc::Adapter::kMda ? 0xB0000 : 0xB8000;
  }
  // The lines are clamped to the character cell, whose height is the low five bits of the maximum
  // scan line register plus one. With 7 in that register the cell has 8 lines, so a last line of
  // 15 becomes 7. Each value takes two writes, the register number to the index port and then the
  // data to the port after it.
  void set_cursor_lines(int first, int last) {
    pc::Machine& machine = session_.machine();
    const std::uint16_t crtc = machine.config().adapter == pc::Adapter::kMda ? 0x3B4 : 0x3D4;
    const int height = (machine.crtc().reg(pc::Crtc::kMaxScanLine) & 0x1F) + 1;
    machine.out(crtc, 0x0A);
    machine.out(crtc + 1, static_cast<std::uint8_t>(std::min(first, height - 1)));
    machine.out(crtc, 0x0B);
    machine.out(crtc + 1, static_cast<std::uint8_t>(std::min(last, height - 1)));
  }
  // The index goes out first, then exactly three writes for red, green and blue, each a six-bit
  // level from 0 to 63. The DAC counts the writes, so a missing one would shift the components of
  // later colours.
  void set_dac(int index) {
    pc::Machine& machine = session_.machine();
    machine.out(0x3C8, static_cast<std::uint8_t>(index));
    for (int i = 0; i < 3; ++i)
      machine.out(0x3C9, static_cast<std::uint8_t>(pick(0, 63)));
  }

  host::Session& session_;
  std::mt19937 random_;
  int cols_ = 80;
  int rows_ = 25;
};

struct JudgeCase {
  pc::Adapter adapter;
  ColourDepth depth;
  unsigned seed;
  int rows = 25;
  int term_cols = 0;  // the terminal's size; 0: the screen's
  int term_rows = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// JudgeCase. It puts the seed and sizes of a failing case in the report.
void PrintTo(const JudgeCase& c, std::ostream* os) {
  *os << pc::adapter_name(c.adapter) << " " << c.rows << " rows depth " << static_cast<int>(c.depth)
      << " seed " << c.seed << " terminal " << c.term_cols << "x" << c.term_rows;
}

class EncoderUnderTerminal : public testing::TestWithParam<JudgeCase> {};

TEST_P(EncoderUnderTerminal, TerminalEqualsTheDisplayAfterEveryFrame) {
  const JudgeCase& c = GetParam();
  pc::MachineConfig config = pc::MachineConfig::profile(c.adapter);
  config.text_rows = c.rows;
  host::Session session(config);
  ASSERT_EQ(session.client().init(""), 0);
  const int cols = session.machine().text_columns();
  const int rows = session.machine().text_rows();
  const int term_cols = c.term_cols > 0 ? c.term_cols : cols;
  const int term_rows = c.term_rows > 0 ? c.term_rows : rows;
  // A smaller terminal shows a view of what fits, which follows the cursor.
  const int view_cols = std::min(cols, term_cols);
  const int view_rows = std::min(rows, term_rows);
  TerminalCaps caps{c.depth, false, term_cols, term_rows};
  // Set by the parity of the seed, so the list of cases below covers both ways of sending runs.
  caps.repeat_any_character = c.seed % 2 == 0;  // box characters repeated, or written out
  TerminalEncoder encoder(caps);
  // Every look at the clock is three seconds on: the hint of a small terminal is gone by the
  // time the frame is made.
  TerminalEncoder::Clock::time_point now{};
  encoder.set_clock([&now] { return now += std::chrono::seconds(3); });
  VtermJudge judge(term_cols, term_rows);
  RandomScreenWork work(session, c.seed);
  int frames = 0;
  // A failed ASSERT in here leaves only the lambda, not the test, which is why the loop below asks
  // for fatal failures itself.
  const auto send_frame = [&] {
    const std::string bytes = encoder.update(session.machine());
    judge.feed(bytes);
    ++frames;
    if (!bytes.empty()) {
      // Mode 2026 is synchronised output: the terminal holds back its drawing between these two
      // sequences, so a half-painted frame is not shown.
      ASSERT_TRUE(bytes.starts_with("\x1b[?2026h")) << "frame " << frames;
      ASSERT_TRUE(bytes.ends_with("\x1b[?2026l")) << "frame " << frames;
    }
    // The view's position is read after update(), which may have moved it to follow the cursor.
    ASSERT_EQ(text_differences(session.machine(), judge, c.depth, view_cols, view_rows,
                               encoder.view_col(), encoder.view_row()),
              "")
        << "frame " << frames << ": " << escaped(bytes);
  };
  work.frame = send_frame;
  send_frame();
  for (int i = 0; i < 300 && !testing::Test::HasFatalFailure(); ++i) {
    work.step();
    // The change of step 3 goes out with that of step 4. The last step, 299, is skipped as well
    // (299 % 4 is 3), so the frame sent after the loop carries it.
    if (i % 4 != 3) send_frame();  // now and then two changes share a frame
  }
  // Nothing changed since the last frame: nothing to send.
  send_frame();
  EXPECT_EQ(encoder.update(session.machine()), "");
}

// The later cases vary the geometry: screens of 50 and 43 rows, then terminals smaller than the
// screen (60 x 20), larger both ways (100 x 30), and wider but shorter (100 x 20).
INSTANTIATE_TEST_SUITE_P(
    Depths, EncoderUnderTerminal,
    testing::Values(JudgeCase{pc::Adapter::kVgaColour, ColourDepth::kTrueColour, 1},
                    JudgeCase{pc::Adapter::kVgaColour, ColourDepth::k256, 2},
                    JudgeCase{pc::Adapter::kVgaColour, ColourDepth::k16, 3},
                    JudgeCase{pc::Adapter::kVgaColour, ColourDepth::kTrueColour, 4},
                    JudgeCase{pc::Adapter::kMda, ColourDepth::k256, 5},
                    JudgeCase{pc::Adapter::kEgaColour, ColourDepth::k16, 6},
                    JudgeCase{pc::Adapter::kCga, ColourDepth::kTrueColour, 7},
                    JudgeCase{pc::Adapter::kVgaColour, ColourDepth::k256, 8, 50},
                    JudgeCase{pc::Adapter::kEgaColour, ColourDepth::k16, 9, 43},
                    JudgeCase{pc::Adapter::kVgaColour, ColourDepth::kTrueColour, 10, 25, 60, 20},
                    JudgeCase{pc::Adapter::kVgaColour, ColourDepth::k256, 11, 25, 100, 30},
                    JudgeCase{pc::Adapter::kVgaColour, ColourDepth::k16, 12, 25, 100, 20}));

}  // namespace
}  // namespace pcscreen::frontend::terminal
