// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "frontend/render/rgb_image.hpp"
#include "frontend/terminal/output/block_picture.hpp"
#include "frontend/terminal/output/display_snapshot.hpp"
#include "frontend/terminal/output/recovered_text.hpp"
#include "frontend/terminal/output/screen_writer.hpp"
#include "frontend/terminal/output/terminal_caps.hpp"

namespace pcscreen::pc {
class Machine;
}

namespace pcscreen::frontend::terminal {

// Keeps a terminal showing what the emulated PC's monitor shows, sending only what changed.
//
// Text modes go cell for cell, the screen at the terminal's top left: characters as UTF-8
// (the PC's box and block characters as Unicode's), colours at the terminal's depth, blink as
// SGR 5, the hardware cursor placed, shaped and shown or hidden. A terminal smaller than the
// screen shows a view of it that follows the cursor, that pan() moves, and that says so for
// two seconds in its top right corner. Graphics modes go as the
// caps' graphics view says: their text recovered cell for cell (through the same cell diff as
// text modes), block symbols chosen cell by cell in the terminal's whole size, or a sixel or
// kitty image of the monitor's shape at the terminal's size in pixels (where the terminal
// did not say its cell size, cells of 8 x 16 pixels are taken).
class TerminalEncoder {
 public:
  explicit TerminalEncoder(TerminalCaps caps);

  // The bytes that bring the terminal from what it shows to what the machine's display shows,
  // as one synchronized-output frame (private mode 2026, unless the caps say the terminal
  // lacks it); empty when nothing changed.
  std::string update(pc::Machine& machine);
  // The next update repaints everything (after a resize, a resume, or anything else that
  // drew on the terminal).
  void invalidate();
  // The terminal's new size in cells; the next update repaints.
  void resize(int cols, int rows);

  const TerminalCaps& caps() const { return caps_; }

  // The view of a screen larger than the terminal: its top left cell on the screen. When the
  // cursor moves the view moves with it as far as it takes to show it; pan() moves it by
  // cells, follow() brings a cell into it; the next update shows it, kept inside the screen.
  int view_col() const { return view_col_; }
  int view_row() const { return view_row_; }
  void pan(int cols, int rows);
  void follow(int col, int row);
  // Whether the view is smaller than the screen it shows, as of the last update.
  bool clipped() const { return screen_cols_ > caps_.cols || screen_rows_ > caps_.rows; }

  // The clock the hint is timed by (tests give their own).
  using Clock = std::chrono::steady_clock;
  void set_clock(std::function<Clock::time_point()> now) { now_ = std::move(now); }
  static constexpr Clock::duration kHintTime = std::chrono::seconds(2);

 private:
  enum class Showing { kNothing, kText, kRecoveredText, kBlocks, kSixel, kKitty };

  void update_text(const TextSnapshot& text, Showing showing);
  void update_blocks(const RgbImage& picture);
  void update_sixel(const RgbImage& picture);
  void update_kitty(const RgbImage& picture);
  // Sends only the cell rows of the sixel image that changed, where that is safe and worth
  // it; false when the whole image must go.
  bool update_sixel_rows(const RgbImage& picture);
  // The picture at the size it takes on a terminal that draws pixels.
  RgbImage fitted(const RgbImage& picture) const;
  void start(Showing showing);
  ScreenWriter::Options writer_options() const;

  TerminalCaps caps_;
  DisplayReader reader_;
  BlockPicture blocks_;
  RecoveredText recovered_;
  ScreenWriter writer_;
  Showing showing_ = Showing::kNothing;
  bool valid_ = false;
  TextSnapshot text_;            // the screen just read
  TextSnapshot recovered_text_;  // the graphics screen's text just read
  CellGrid view_;                // the part of it the terminal shows
  int screen_cols_ = 0;          // the size of the text screen the terminal shows now
  int screen_rows_ = 0;
  RgbImage sixel_picture_;   // the picture the sixel image on the terminal shows
  RgbImage kitty_picture_;   // and the kitty image
  std::vector<bool> dirty_;  // the rows this frame brings up to date
  int view_col_ = 0;         // the view's top left cell on the screen
  int view_row_ = 0;
  int shown_col_ = 0;  // where the terminal shows it from now
  int shown_row_ = 0;
  CursorState last_cursor_;
  Clock::time_point hint_until_{};
  bool hint_shown_ = false;
  std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
};

}  // namespace pcscreen::frontend::terminal
