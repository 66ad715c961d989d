// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/terminal_encoder.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "frontend/terminal/output/graphics/kitty_image.hpp"
#include "frontend/terminal/output/graphics/picture_fit.hpp"
#include "frontend/terminal/output/scroll_finder.hpp"
#include "frontend/terminal/output/sixel.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen::frontend::terminal {
namespace {

constexpr const char* kBeginFrame = "\x1b[?2026h";
constexpr const char* kEndFrame = "\x1b[?2026l";
// A frame scrolls at most this many regions before it writes the rest.
constexpr int kMostScrolls = 3;
// The cell size taken where the terminal did not say its own.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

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
      blocks_(caps.colours, caps.block_symbols),
      recovered_(caps.colours, caps.block_symbols),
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
  // A kitty image stays over whatever text comes after it until it is deleted.
  if (showing_ == Showing::kKitty && showing != Showing::kKitty) {
    writer_.out() += delete_kitty_image(kKittyImage);
  }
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
      // Nothing changed on the graphics screen the terminal shows as text, but the view may
      // have moved or its hint be due to go.
      const bool hint_due = hint_shown_ && now_() >= hint_until_;
      if (hint_due || view_col_ != shown_col_ || view_row_ != shown_row_) {
        update_text(recovered_text_, Showing::kRecoveredText);
      }
    } else {
      // The picture is drawn again only when the planes or registers changed since the last
      // look, or the terminal does not show it.
      const bool changed = reader_.picture_changed(machine);
      const bool shown = valid_ && (showing_ == Showing::kBlocks || showing_ == Showing::kSixel ||
                                    showing_ == Showing::kKitty);
      if (changed || !shown) {
        const RgbImage picture = DisplayReader::read_picture(machine);
        if (view == GraphicsView::kKitty) {
          update_kitty(picture);
        } else if (view == GraphicsView::kSixel) {
          update_sixel(picture);
        } else {
          update_blocks(picture);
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

void TerminalEncoder::pan(int cols, int rows) {
  view_col_ += cols;
  view_row_ += rows;
}

void TerminalEncoder::follow(int col, int row) {
  // The view moves only as far as it takes to show the cell.
  const int cols = std::min(screen_cols_, caps_.cols);
  const int rows = std::min(screen_rows_, caps_.rows);
  if (col < view_col_) view_col_ = col;
  if (col >= view_col_ + cols) view_col_ = col - cols + 1;
  if (row < view_row_) view_row_ = row;
  if (row >= view_row_ + rows) view_row_ = row - rows + 1;
}

void TerminalEncoder::update_text(const TextSnapshot& text, Showing showing) {
  const CellGrid& screen = text.grid;
  const bool clipped = screen.cols > caps_.cols || screen.rows > caps_.rows;
  const int cols = std::min(screen.cols, caps_.cols);
  const int rows = std::min(screen.rows, caps_.rows);

  const bool fresh =
      !valid_ || showing_ != showing || screen_cols_ != screen.cols || screen_rows_ != screen.rows;
  if (fresh) {
    screen_cols_ = screen.cols;
    screen_rows_ = screen.rows;
    hint_until_ = clipped ? now_() + kHintTime : Clock::time_point{};
  }
  // A terminal smaller than the screen shows a view of it that follows the cursor whenever it
  // moves, and the pan keys otherwise.
  const CursorState& cursor = text.cursor;
  const bool cursor_moved = cursor.row != last_cursor_.row || cursor.col != last_cursor_.col ||
                            cursor.visible != last_cursor_.visible;
  last_cursor_ = cursor;
  if (cursor_moved && cursor.visible) follow(cursor.col, cursor.row);
  view_col_ = std::clamp(view_col_, 0, screen.cols - cols);
  view_row_ = std::clamp(view_row_, 0, screen.rows - rows);
  const bool hint = clipped && now_() < hint_until_;
  const bool moved = view_col_ != shown_col_ || view_row_ != shown_row_ || hint != hint_shown_;
  shown_col_ = view_col_;
  shown_row_ = view_row_;
  hint_shown_ = hint;

  const CellGrid* view = &screen;
  if (clipped || hint) {
    if (view_.cols != cols || view_.rows != rows) view_ = CellGrid(cols, rows, kUnknownCell);
    for (int r = 0; r < rows; ++r)
      std::copy_n(screen.row(view_row_ + r) + view_col_, cols, view_.row(r));
    if (hint) {
      // The hint sits in the view's top right corner, as much of it as the width takes.
      std::string note(1, ' ');
      note.append(std::to_string(cols))
          .append("x")
          .append(std::to_string(rows))
          .append(" of ")
          .append(std::to_string(screen.cols))
          .append("x")
          .append(std::to_string(screen.rows))
          .append(": Shift+Alt+arrows pan ");
      note.resize(std::min(note.size(), static_cast<std::size_t>(cols)));
      const int first = cols - static_cast<int>(note.size());
      const TermColour ink = term_colour(Rgb{0, 0, 0}, caps_.colours);
      const TermColour paper = term_colour(Rgb{0xFF, 0xFF, 0x55}, caps_.colours);
      for (std::size_t i = 0; i < note.size(); ++i) {
        view_.at(first + static_cast<int>(i), 0) =
            make_cell(static_cast<char32_t>(note[i]), ink, paper, false, false);
      }
    }
    view = &view_;
  }

  if (fresh) {
    start(showing);
    // Where the screen covers the whole terminal, the clear leaves its commonest background
    // and the blanks of that colour need no writing; elsewhere the terminal keeps its own.
    const bool covers = cols == caps_.cols && rows == caps_.rows;
    writer_.clear(cols, rows, covers ? common_background(*view) : kDefaultColour);
  }

  // The rows to bring up to date: those whose cells changed since the last frame (every row
  // the terminal shows is as the last frame left it), and those a scroll moves.
  dirty_.assign(static_cast<std::size_t>(rows), false);
  int dirty = 0;
  for (int r = 0; r < rows; ++r) {
    const bool changed = fresh || moved || text.row_changed(view_row_ + r);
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

  CursorState placed = cursor;
  placed.row -= view_row_;
  placed.col -= view_col_;
  placed.visible = placed.visible && placed.row >= 0 && placed.col >= 0 && placed.row < rows &&
                   placed.col < cols;
  writer_.place_cursor(placed);
}

void TerminalEncoder::update_blocks(const RgbImage& picture) {
  blocks_.paint(picture, caps_.cols, caps_.rows, view_);
  if (!valid_ || showing_ != Showing::kBlocks) {
    start(Showing::kBlocks);
    writer_.clear(caps_.cols, caps_.rows, common_background(view_));
  }
  if (writer_.shown().cells != view_.cells) {
    for (int r = 0; r < caps_.rows; ++r)
      writer_.paint_row(r, view_.row(r));
  }
  writer_.place_cursor(CursorState{});
}

RgbImage TerminalEncoder::fitted(const RgbImage& picture) const {
  const PictureFit fit =
      fit_picture(caps_.cols, caps_.rows, caps_.cell_width > 0 ? caps_.cell_width : kCellWidth,
                  caps_.cell_height > 0 ? caps_.cell_height : kCellHeight);
  return scale_picture(picture, fit.width, fit.height);
}

void TerminalEncoder::update_kitty(const RgbImage& full) {
  const RgbImage picture = fitted(full);
  const bool fresh = !valid_ || showing_ != Showing::kKitty;
  if (fresh) {
    start(Showing::kKitty);
    writer_.clear(caps_.cols, caps_.rows, kDefaultColour);
  } else if (picture == kitty_picture_) {
    return;
  }
  writer_.place_cursor(CursorState{});
  // The image goes at the top left cell; the same image and placement id replace the last
  // picture in one step.
  std::string& out = writer_.out();
  out += "\x1b[H";
  out += encode_kitty_image(picture, kKittyImage);
  kitty_picture_ = picture;
}

void TerminalEncoder::update_sixel(const RgbImage& full) {
  const RgbImage picture = fitted(full);
  const bool fresh = !valid_ || showing_ != Showing::kSixel;
  if (fresh) {
    start(Showing::kSixel);
    writer_.clear(caps_.cols, caps_.rows, kDefaultColour);
  } else if (picture == sixel_picture_) {
    return;
  }
  writer_.place_cursor(CursorState{});
  std::string& out = writer_.out();
  if (!fresh && update_sixel_rows(picture)) return;
  // Sixel display mode (DECSDM) puts the image at the top left and never scrolls the screen
  // for it, whatever the terminal's height in pixels; it is turned off again at once.
  out += "\x1b[?80h";
  out += encode_sixel(picture);
  out += "\x1b[?80l";
  sixel_picture_ = picture;
}

bool TerminalEncoder::update_sixel_rows(const RgbImage& picture) {
  if (picture.width() != sixel_picture_.width() || picture.height() != sixel_picture_.height()) {
    return false;
  }
  // The first and last lines that changed.
  int first = -1;
  int last = -1;
  for (int y = 0; y < picture.height(); ++y) {
    if (!std::equal(picture.row(y), picture.row(y) + picture.row_bytes(), sixel_picture_.row(y))) {
      if (first < 0) first = y;
      last = y;
    }
  }
  if (first < 0) return true;
  // The cell rows over them: an image goes at a cell, so the part sent starts at a row's top.
  const int cell_height = caps_.cell_height > 0 ? caps_.cell_height : kCellHeight;
  const int top_row = first / cell_height;
  const int end_row = last / cell_height + 1;
  const int top = top_row * cell_height;
  const int bottom = std::min(end_row * cell_height, picture.height());
  // Outside sixel display mode the cursor goes below the image, which scrolls the screen
  // when that is past its last row; and a part of more than half the picture saves little.
  if (end_row >= caps_.rows || 2 * (bottom - top) > picture.height()) return false;
  RgbImage part = RgbImage::unpainted(picture.width(), bottom - top);
  for (int y = top; y < bottom; ++y)
    std::copy_n(picture.row(y), picture.row_bytes(), part.row(y - top));
  std::string& out = writer_.out();
  out += "\x1b[" + std::to_string(top_row + 1) + "H";
  out += encode_sixel(part);
  writer_.forget();  // the cursor is wherever the image left it
  sixel_picture_ = picture;
  return true;
}

}  // namespace pcscreen::frontend::terminal
