// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/terminal_encoder.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "frontend/terminal/output/scroll_finder.hpp"
#include "frontend/terminal/output/sixel.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen::frontend::terminal {
namespace {

constexpr const char* kBeginFrame = "\x1b[?2026h";
constexpr const char* kEndFrame = "\x1b[?2026l";
// A frame scrolls at most this many regions before it writes the rest.
constexpr int kMostScrolls = 3;

// The background most cells of the grid have: what a clear should leave. Every third cell
// is counted, which finds the commonest as well at a third of the work.
TermColour common_background(const CellGrid& grid) {
  std::vector<std::pair<TermColour, int>> counts;
  std::size_t at = 0;
  for (std::size_t i = 0; i < grid.cells.size(); i += 3) {
    const TermColour bg = grid.cells[i].bg;
    if (counts.empty() || counts[at].first != bg) {
      at = 0;
      while (at < counts.size() && counts[at].first != bg)
        ++at;
      if (at == counts.size()) counts.emplace_back(bg, 0);
    }
    ++counts[at].second;
  }
  TermColour best = kDefaultColour;
  int most = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most) {
      best = colour;
      most = count;
    }
  }
  return best;
}

}  // namespace

TerminalEncoder::TerminalEncoder(TerminalCaps caps)
    : caps_(caps),
      reader_(caps.colours),
      half_blocks_(caps.colours),
      recovered_(caps.colours, BlockSymbols::kQuadrants),
      writer_(writer_options()) {}

ScreenWriter::Options TerminalEncoder::writer_options() const {
  // The Linux console and terminals of its kind, which have sixteen colours, lack REP and
  // SU/SD; they scroll by deleting and inserting lines.
  const bool modern = caps_.colours != ColourDepth::k16;
  ScreenWriter::Options options;
  options.depth = caps_.colours;
  options.repeat = modern;
  options.repeat_any = modern && caps_.repeat_any_character;
  options.scroll_up_down = modern;
  options.term_cols = std::max(caps_.cols, 1);
  return options;
}

void TerminalEncoder::invalidate() {
  valid_ = false;
}

void TerminalEncoder::resize(int cols, int rows) {
  caps_.cols = cols;
  caps_.rows = rows;
  writer_ = ScreenWriter(writer_options());
  valid_ = false;
}

void TerminalEncoder::start(Showing showing) {
  writer_.forget();
  showing_ = showing;
  valid_ = true;
}

std::string TerminalEncoder::update(pc::Machine& machine) {
  writer_.out().clear();
  writer_.out().reserve(16384);  // kept from frame to frame
  if (caps_.cols > 0 && caps_.rows > 0) {
    const GraphicsView view = graphics_view_of(caps_);
    if (reader_.read_text(machine, text_)) {
      update_text(text_, Showing::kText);
    } else if (view == GraphicsView::kText &&
               (!(valid_ && showing_ == Showing::kRecoveredText) ||
                reader_.picture_changed(machine)) &&
               recovered_.read(machine, recovered_text_)) {
      update_text(recovered_text_, Showing::kRecoveredText);
    } else if (view == GraphicsView::kText && valid_ && showing_ == Showing::kRecoveredText) {
      // Nothing changed on the graphics screen the terminal shows as text.
    } else {
      // The picture is drawn again only when the planes or registers changed since the last
      // look, or the terminal does not show it.
      const bool changed = reader_.picture_changed(machine);
      const bool shown =
          valid_ && (showing_ == Showing::kHalfBlocks || showing_ == Showing::kSixel);
      if (changed || !shown) {
        const RgbImage picture = DisplayReader::read_picture(machine);
        if (view == GraphicsView::kSixel) {
          update_sixel(picture);
        } else {
          update_half_blocks(picture);
        }
      }
    }
  }
  std::string& body = writer_.out();
  if (body.empty()) return {};
  if (!caps_.synchronized_output) return body;
  std::string frame;
  frame.reserve(body.size() + 16);
  frame += kBeginFrame;
  frame += body;
  frame += kEndFrame;
  return frame;
}

void TerminalEncoder::update_text(const TextSnapshot& text, Showing showing) {
  const CellGrid& screen = text.grid;
  const bool clipped = screen.cols > caps_.cols || screen.rows > caps_.rows;
  const int cols = std::min(screen.cols, caps_.cols);
  // A clipped screen leaves the terminal's last row to the note that says so.
  const int rows = std::min(screen.rows, clipped && caps_.rows > 1 ? caps_.rows - 1 : caps_.rows);
  const CellGrid* view = &screen;
  if (cols != screen.cols || rows != screen.rows) {
    if (view_.cols != cols || view_.rows != rows) view_ = CellGrid(cols, rows, kUnknownCell);
    for (int r = 0; r < rows; ++r)
      std::copy_n(screen.row(r), cols, view_.row(r));
    view = &view_;
  }

  const bool fresh =
      !valid_ || showing_ != showing || screen_cols_ != screen.cols || screen_rows_ != screen.rows;
  if (fresh) {
    start(showing);
    screen_cols_ = screen.cols;
    screen_rows_ = screen.rows;
    // Where the screen covers the whole terminal, the clear leaves its commonest background
    // and the blanks of that colour need no writing; elsewhere the terminal keeps its own.
    const bool covers = cols == caps_.cols && rows == caps_.rows;
    writer_.clear(cols, rows, covers ? common_background(*view) : kDefaultColour);
    if (clipped && caps_.rows > 1) {
      std::string note = "pcscreen: " + std::to_string(caps_.cols) + "x" +
                         std::to_string(caps_.rows) + " shows part of the " +
                         std::to_string(screen.cols) + "x" + std::to_string(screen.rows) +
                         " screen; enlarge the terminal to see it all";
      note.resize(std::min(note.size(), static_cast<std::size_t>(std::max(caps_.cols - 1, 0))));
      writer_.write_note(caps_.rows - 1, 0, note);
    }
  }

  // The rows to bring up to date: those whose cells changed since the last frame (every row
  // the terminal shows is as the last frame left it), and those a scroll moves.
  dirty_.assign(static_cast<std::size_t>(rows), false);
  int dirty = 0;
  for (int r = 0; r < rows; ++r) {
    const bool changed = fresh || text.row_changed(r);
    dirty_[static_cast<std::size_t>(r)] = changed;
    dirty += changed ? 1 : 0;
  }
  // After a clear no scroll can help; otherwise rows may have moved.
  if (!fresh && dirty >= 2) {
    const bool full_width = cols == caps_.cols;
    for (int i = 0; i < kMostScrolls; ++i) {
      const std::optional<ScrollStep> step = find_scroll(writer_.shown(), *view, &dirty_);
      if (!step) break;
      // The rows a scroll frees take the background they are to have; where the terminal is
      // wider than the screen they keep the terminal's own, which the cells beside the screen
      // have.
      const int freed = step->amount > 0 ? step->bottom - step->amount + 1 : step->top;
      const TermColour fill = full_width ? view->row(freed)[0].bg : kDefaultColour;
      writer_.scroll(step->top, step->bottom, step->amount, fill, caps_.rows);
      for (int r = step->top; r <= step->bottom; ++r)
        dirty_[static_cast<std::size_t>(r)] = true;
    }
  }
  for (int r = 0; r < rows; ++r) {
    if (dirty_[static_cast<std::size_t>(r)]) writer_.paint_row(r, view->row(r));
  }

  CursorState cursor = text.cursor;
  cursor.visible = cursor.visible && cursor.row < rows && cursor.col < cols;
  writer_.place_cursor(cursor);
}

void TerminalEncoder::update_half_blocks(const RgbImage& picture) {
  half_blocks_.paint(picture, caps_.cols, caps_.rows, view_);
  if (!valid_ || showing_ != Showing::kHalfBlocks) {
    start(Showing::kHalfBlocks);
    writer_.clear(caps_.cols, caps_.rows, common_background(view_));
  }
  if (writer_.shown().cells != view_.cells) {
    for (int r = 0; r < caps_.rows; ++r)
      writer_.paint_row(r, view_.row(r));
  }
  writer_.place_cursor(CursorState{});
}

void TerminalEncoder::update_sixel(const RgbImage& picture) {
  const bool fresh = !valid_ || showing_ != Showing::kSixel;
  if (fresh) {
    start(Showing::kSixel);
    writer_.clear(caps_.cols, caps_.rows, kDefaultColour);
  } else if (picture == sixel_picture_) {
    return;
  }
  writer_.place_cursor(CursorState{});
  std::string& out = writer_.out();
  // Sixel display mode (DECSDM) puts the image at the top left and never scrolls the screen
  // for it, whatever the terminal's height in pixels; it is turned off again at once.
  out += "\x1b[?80h";
  out += encode_sixel(picture);
  out += "\x1b[?80l";
  sixel_picture_ = picture;
}

}  // namespace pcscreen::frontend::terminal
