// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/terminal_encoder.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "frontend/terminal/output/pixels/kitty_image.hpp"
#include "frontend/terminal/output/pixels/picture_fit.hpp"
#include "frontend/terminal/output/scroll_finder.hpp"
#include "frontend/terminal/output/sixel.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen::frontend::terminal {
namespace {

constexpr const char* kBeginFrame = "\x1b[?2026h";
constexpr const char* kEndFrame = "\x1b[?2026l";
// A frame scrolls at most this many regions before it writes the rest.
constexpr int kMostScrolls = 3;
// The kitty images take turns between two ids: the next picture is shown under the other one
// before the last is deleted, so the terminal never shows the cells without a picture.
constexpr unsigned kKittyIds[2] = {0x7063'0001, 0x7063'0002};
// A change to a few lines goes as a strip of those lines laid over the image, each in a
// layer above the last, under ids from this one on; past this many strips, or when more
// than a quarter of the lines changed, the whole picture goes again and the strips go.
constexpr unsigned kKittyStripIds = 0x7063'0010;
constexpr std::size_t kMostKittyStrips = 8;
constexpr int kMostStripPercent = 25;
// A sixel image is sent whole when more than this share of its bands changed.
constexpr int kWholeSixelPercent = 50;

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
  writer_.forget();
  // A kitty image stays over the text until it is deleted.
  delete_kitty_images();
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
  const PictureSize size = fitted_picture_size(caps_.cols, caps_.rows, caps_.cell);
  if (size.width == 0 || size.height == 0) return picture;
  return scale_box(picture, size.width, size.height);
}

void TerminalEncoder::update_sixel(const RgbImage& screen) {
  RgbImage picture = fitted(screen);
  const bool fresh = !valid_ || showing_ != Showing::kSixel;
  if (fresh) {
    start(Showing::kSixel);
    writer_.clear(caps_.cols, caps_.rows, kDefaultColour);
  } else if (picture == sixel_picture_) {
    return;
  }
  // Where little changed, only the bands of six lines that did are drawn again.
  std::vector<bool> bands;
  const bool same_size = !fresh && picture.width() == sixel_picture_.width() &&
                         picture.height() == sixel_picture_.height();
  if (same_size) {
    const int count = (picture.height() + 5) / 6;
    int changed = 0;
    bands.assign(static_cast<std::size_t>(count), false);
    for (int band = 0; band < count; ++band) {
      for (int y = band * 6; y < std::min(band * 6 + 6, picture.height()); ++y) {
        if (!std::equal(picture.row(y), picture.row(y) + picture.row_bytes(),
                        sixel_picture_.row(y))) {
          bands[static_cast<std::size_t>(band)] = true;
          ++changed;
          break;
        }
      }
    }
    if (changed * 100 > count * kWholeSixelPercent) bands.clear();
  }
  writer_.place_cursor(CursorState{});
  std::string& out = writer_.out();
  // Sixel display mode (DECSDM) puts the image at the top left cell and never scrolls the
  // screen for it, whatever the terminal's height in pixels; it is turned off again at once.
  out += "\x1b[?80h";
  out += encode_sixel(picture, bands.empty() ? nullptr : &bands);
  out += "\x1b[?80l";
  sixel_picture_ = std::move(picture);
}

void TerminalEncoder::update_kitty(const RgbImage& screen) {
  RgbImage picture = fitted(screen);
  const bool fresh = !valid_ || showing_ != Showing::kKitty;
  if (fresh) {
    start(Showing::kKitty);
    writer_.clear(caps_.cols, caps_.rows, kDefaultColour);
  } else if (picture == kitty_picture_) {
    return;
  }
  writer_.place_cursor(CursorState{});
  std::string& out = writer_.out();
  // The lines that changed, where a strip of them can be placed (the cell height is known).
  if (!fresh && caps_.cell.known() && kitty_strips_.size() < kMostKittyStrips &&
      picture.width() == kitty_picture_.width() && picture.height() == kitty_picture_.height()) {
    int first = picture.height();
    int last = -1;
    for (int y = 0; y < picture.height(); ++y) {
      if (!std::equal(picture.row(y), picture.row(y) + picture.row_bytes(),
                      kitty_picture_.row(y))) {
        first = std::min(first, y);
        last = y;
      }
    }
    if ((last - first + 1) * 100 <= picture.height() * kMostStripPercent) {
      RgbImage strip = RgbImage::unpainted(picture.width(), last - first + 1);
      for (int y = first; y <= last; ++y)
        std::copy_n(picture.row(y), picture.row_bytes(), strip.row(y - first));
      const unsigned id = kKittyStripIds + static_cast<unsigned>(kitty_strips_.size());
      // At the cell row the strip starts in, that many pixels down inside it.
      out += "\x1b[";
      out += std::to_string(first / caps_.cell.height + 1);
      out += ";1H";
      out += kitty_image(strip, id, first % caps_.cell.height,
                         static_cast<int>(kitty_strips_.size()) + 1);
      kitty_strips_.push_back(id);
      kitty_picture_ = std::move(picture);
      return;
    }
  }
  // The image goes at the top left cell, and the cursor stays there (C=1): nothing scrolls.
  const unsigned id = kitty_id_ == kKittyIds[0] ? kKittyIds[1] : kKittyIds[0];
  out += "\x1b[H";
  out += kitty_image(picture, id);
  delete_kitty_images();
  kitty_id_ = id;
  kitty_picture_ = std::move(picture);
}

void TerminalEncoder::delete_kitty_images() {
  std::string& out = writer_.out();
  if (kitty_id_ != 0) out += kitty_delete(kitty_id_);
  for (const unsigned strip : kitty_strips_)
    out += kitty_delete(strip);
  kitty_id_ = 0;
  kitty_strips_.clear();
}

}  // namespace pcscreen::frontend::terminal
