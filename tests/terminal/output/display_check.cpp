// SPDX-License-Identifier: MIT
#include "display_check.hpp"

#include <algorithm>
#include <sstream>

#include "frontend/render/cp437.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "frontend/terminal/output/terminal_colours.hpp"

namespace pcscreen::frontend::terminal {
namespace {

// Differing cells past this many are counted but not described, so a wholly wrong screen still
// gives a short report.
constexpr int kMostReported = 6;

// The kind of colour must match as well as its value: a direct colour at kTrueColour, a palette
// index at the other depths.
bool colour_matches(Rgb expected, std::int64_t value, bool indexed, ColourDepth depth) {
  const TermColour wanted = term_colour(expected, depth);
  const bool wants_index = depth != ColourDepth::kTrueColour;
  return indexed == wants_index && value == static_cast<std::int64_t>(wanted);
}

}  // namespace

std::string escaped(std::string_view bytes) {
  std::string out;
  for (const char byte : bytes) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters below.
    const auto value = static_cast<unsigned char>(byte);
    if (value == 0x1B) {
      out += "\\e";
    } else if (value < 0x20) {
      out += '^';
      // Carriage return, 13, becomes 77, which is 'M', so it reads ^M.
      out += static_cast<char>(value + 64);
    } else {
      out.push_back(byte);
    }
  }
  return out;
}

std::string text_differences(pc::Machine& machine, const VtermJudge& judge, ColourDepth depth,
                             int view_cols, int view_rows, int view_col, int view_row) {
  const ScreenPicture picture = render_display(display_hardware_of(machine));
  // Not empty, so a caller expecting no differences fails here too.
  if (!picture.text) return "the display shows no text";
  const TextScreen& screen = *picture.text;
  // A negative size means the whole screen. The clamp leaves out the offset, so callers keep
  // view_col + cols within the screen's columns.
  const int cols = view_cols < 0 ? screen.columns() : std::min(view_cols, screen.columns());
  const int rows = view_rows < 0 ? screen.rows() : std::min(view_rows, screen.rows());
  std::ostringstream report;
  int reported = 0;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const ScreenCell& want = screen.at(col + view_col, row + view_row);
      const VtermJudge::Cell got = judge.cell(col, row);
      const char32_t ch = cp437_to_unicode(want.code);
      // An underlined space is not blank, since its line shows the foreground colour.
      const bool blank = ch == U' ' && !want.underline;
      bool same = got.ch == ch && colour_matches(want.background, got.bg, got.bg_indexed, depth);
      if (!blank) {
        same = same && colour_matches(want.foreground, got.fg, got.fg_indexed, depth) &&
               got.underline == want.underline && got.blink == want.blink;
      }
      // The count rises only for cells that differ, and goes on rising past the limit for the
      // total at the end.
      if (!same && reported++ < kMostReported) {
        report << "cell " << col << "," << row << ": wants U+" << std::hex
               << static_cast<unsigned>(ch) << " fg " << term_colour(want.foreground, depth)
               << " bg " << term_colour(want.background, depth) << " shows U+"
               << static_cast<unsigned>(got.ch) << " fg " << got.fg << " bg " << got.bg << std::dec
               << " underline " << got.underline << " blink " << got.blink << "\n";
      }
    }
  }

  // The cursor, from the CRTC's registers and the BIOS's record of the cell height.
  const std::uint16_t shape = machine.cursor_shape();
  const int first = (shape >> 8) & 0x1F;
  const int last = shape & 0x1F;
  // The register holds the height less one: 15 means 16 lines.
  const int cell_height = (machine.crtc().reg(pc::Crtc::kMaxScanLine) & 0x1F) + 1;
  pc::CellPosition place = machine.cursor_position();
  // From screen to terminal coordinates: column 70 in a view starting at 11 is 59.
  place.col -= view_col;
  place.row -= view_row;
  const bool visible = (shape & 0x2000) == 0 && first <= last && first < cell_height &&
                       place.col >= 0 && place.row >= 0 && place.col < cols && place.row < rows;
  if (judge.cursor_visible() != visible) {
    report << "cursor " << (visible ? "hidden" : "shown") << ", wanted the other\n";
  } else if (visible) {
    if (judge.cursor_row() != place.row || judge.cursor_col() != place.col) {
      report << "cursor at " << judge.cursor_col() << "," << judge.cursor_row() << ", wanted "
             << place.col << "," << place.row << "\n";
    }
    const int wanted_shape = (last - first + 1) * 2 >= cell_height ? 1 : 2;
    if (judge.cursor_shape() != wanted_shape) {
      report << "cursor shape " << judge.cursor_shape() << ", wanted " << wanted_shape << "\n";
    }
  }
  if (reported > kMostReported) report << (reported - kMostReported) << " more cells differ\n";
  return report.str();
}

}  // namespace pcscreen::frontend::terminal
