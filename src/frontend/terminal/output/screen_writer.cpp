// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/screen_writer.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frontend/render/cp437.hpp"

namespace pcscreen::frontend::terminal {
namespace {

void append_csi(std::string& out, int count, char final) {
  out += "\x1b[";
  if (count != 1) out += std::to_string(count);
  out.push_back(final);
}

std::size_t csi_length(int count) {
  std::size_t digits = 1;
  for (int rest = count; rest >= 10; rest /= 10)
    ++digits;
  return count == 1 ? 3 : 3 + digits;
}

void add_parameter(std::string& params, const char* value) {
  if (!params.empty()) params.push_back(';');
  params += value;
}

void add_colour(std::string& params, TermColour colour, bool background, ColourDepth depth) {
  if (!params.empty()) params.push_back(';');
  append_colour_parameters(params, colour, background, depth);
}

constexpr std::uint32_t kUnderline = TermCell::kUnderline;
constexpr std::uint32_t kBlink = TermCell::kBlink;

}  // namespace

void ScreenWriter::forget() {
  wrap_pending_ = false;
  pen_ = Pen{};
  cursor_ = CursorPlace{};
  cursor_shown_ = -1;
  cursor_style_ = -1;
  std::fill(shown_.cells.begin(), shown_.cells.end(), kUnknownCell);
}

void ScreenWriter::clear(int cols, int rows, TermColour bg) {
  wrap_pending_ = false;
  select(blank_cell(bg));
  out_ += "\x1b[2J";
  shown_ = CellGrid(cols, rows, blank_cell(bg));
}

bool ScreenWriter::writes_without_sgr(const TermCell& cell) const {
  if (!pen_.known || cell.bg != pen_.bg || (cell.attrs & kUnderline) != (pen_.attrs & kUnderline)) {
    return false;
  }
  return cell.blank() || (cell.fg == pen_.fg && (cell.attrs & kBlink) == (pen_.attrs & kBlink));
}

// The SGR that takes the pen to a cell's style: either the changes alone, or a reset and the
// whole style, whichever is shorter.
void ScreenWriter::select(const TermCell& cell) {
  if (writes_without_sgr(cell)) return;
  const bool blank = cell.blank();
  const bool underline = (cell.attrs & kUnderline) != 0;
  const bool blink = !blank && (cell.attrs & kBlink) != 0;

  std::string& reset = scratch_;
  reset.assign(1, '0');
  if (underline) add_parameter(reset, "4");
  if (blink) add_parameter(reset, "5");
  if (cell.fg != kAnyColour && cell.fg != kDefaultColour) {
    add_colour(reset, cell.fg, false, options_.depth);
  }
  if (cell.bg != kDefaultColour) add_colour(reset, cell.bg, true, options_.depth);

  std::string& changes = changes_;
  changes.clear();
  if (pen_.known) {
    if (underline != ((pen_.attrs & kUnderline) != 0)) {
      add_parameter(changes, underline ? "4" : "24");
    }
    if (!blank && blink != ((pen_.attrs & kBlink) != 0)) {
      add_parameter(changes, blink ? "5" : "25");
    }
    if (cell.fg != kAnyColour && cell.fg != pen_.fg) {
      add_colour(changes, cell.fg, false, options_.depth);
    }
    if (cell.bg != pen_.bg) add_colour(changes, cell.bg, true, options_.depth);
  }

  out_ += "\x1b[";
  if (pen_.known && changes.size() <= reset.size()) {
    out_ += changes;
    if (underline) {
      pen_.attrs |= kUnderline;
    } else {
      pen_.attrs &= ~kUnderline;
    }
    if (!blank) pen_.attrs = (pen_.attrs & ~kBlink) | (blink ? kBlink : 0u);
    if (cell.fg != kAnyColour) pen_.fg = cell.fg;
    pen_.bg = cell.bg;
  } else {
    if (reset != "0") out_ += reset;
    pen_.attrs = (underline ? kUnderline : 0u) | (blink ? kBlink : 0u);
    pen_.fg = cell.fg == kAnyColour ? kDefaultColour : cell.fg;
    pen_.bg = cell.bg;
    pen_.known = true;
  }
  out_.push_back('m');
}

void ScreenWriter::advance(int count) {
  if (cursor_.col < 0) return;
  cursor_.col += count;
  // In the last column the terminal holds a pending wrap, which terminals treat differently.
  if (cursor_.col >= options_.term_cols) cursor_.col = -1;
}

void ScreenWriter::put(int row, int col, const TermCell& cell) {
  select(cell);
  if (cell.ch < 0x80) {
    out_.push_back(static_cast<char>(cell.ch));
  } else {
    append_utf8(out_, cell.ch);
  }
  shown_.at(col, row) = cell;
  const bool last_column = cursor_.col == options_.term_cols - 1;
  advance(1);
  wrap_pending_ = last_column;
}

void ScreenWriter::move_to(int row, int col, const TermCell* want) {
  if (cursor_.row == row && cursor_.col == col) return;
  // Writing the cells up to the place may be shorter than any move, where the pen fits them.
  // A move forward along the row costs at least CUF's three bytes, so a gap of fewer bytes
  // is written without weighing the moves.
  if (want != nullptr && cursor_.row == row && cursor_.col >= 0 && cursor_.col < col) {
    std::size_t bytes = 0;
    bool fits = true;
    std::size_t move = 3;
    bool weighed = false;
    for (int c = cursor_.col; c < col && fits; ++c) {
      fits = writes_without_sgr(want[c]);
      bytes += static_cast<std::size_t>(utf8_length(want[c].ch));
      if (bytes >= move && !weighed) {
        move = cheapest_move_length(cursor_, row, col);
        weighed = true;
      }
      if (bytes >= move) fits = false;
    }
    if (fits) {
      for (int c = cursor_.col; c < col; ++c)
        put(row, c, want[c]);
      return;
    }
  }
  wrap_pending_ = false;
  append_cheapest_move(out_, cursor_, row, col);
  cursor_ = CursorPlace{row, col};
}

void ScreenWriter::paint_row(int row, const TermCell* want) {
  TermCell* have = shown_.row(row);
  const int cols = shown_.cols;
  if (std::memcmp(have, want, static_cast<std::size_t>(cols) * sizeof(TermCell)) == 0) return;
  const bool reaches_right_edge = cols == options_.term_cols;
  // The last changed cell of the row: nothing beyond it needs writing.
  int last = cols - 1;
  while (last >= 0 && have[last] == want[last])
    --last;
  int c = 0;
  while (c <= last) {
    if (have[c] == want[c]) {
      ++c;
      continue;
    }
    if (c == 0 && wrap_pending_ && cursor_.row == row - 1 && !want[0].blank()) {
      // A character written in the last column left the terminal's wrap pending, and the next
      // character goes to the start of the next row: the terminal wraps there by itself.
      cursor_ = CursorPlace{row, 0};
    } else {
      move_to(row, c, want);
    }
    wrap_pending_ = false;
    const TermCell& cell = want[c];
    int run_end = c + 1;  // cells c.. run_end-1 are all `cell`
    while (run_end < cols && want[run_end] == cell)
      ++run_end;
    const int changed_end = std::min(run_end, last + 1);
    const int count = changed_end - c;
    if (cell.blank() && count > 1) {
      // Erase the run with the background: EL to the end of the row, or ECH for count cells
      // and a move past them where more follows. Either needs the pen that spaces would.
      const bool to_edge = run_end == cols && reaches_right_edge;
      const std::size_t written = static_cast<std::size_t>(count);
      const std::size_t move_after = changed_end <= last ? csi_length(count) : 0;
      const std::size_t erase = (to_edge ? 3 : csi_length(count)) + move_after;
      if (erase < written) {
        wrap_pending_ = false;
        select(cell);
        if (to_edge) {
          out_ += "\x1b[K";
          std::fill(have + c, have + cols, cell);
          c = cols;
        } else {
          append_csi(out_, count, 'X');
          std::fill(have + c, have + changed_end, cell);
          c = changed_end;
        }
        continue;
      }
    } else if (options_.repeat && count > 2 && (cell.ch < 0x80 || options_.repeat_any)) {
      const auto width = static_cast<std::size_t>(utf8_length(cell.ch));
      const std::size_t repeat = width + csi_length(count - 1);
      if (repeat < width * static_cast<std::size_t>(count)) {
        put(row, c, cell);
        wrap_pending_ = false;
        append_csi(out_, count - 1, 'b');
        std::fill(have + c, have + changed_end, cell);
        advance(count - 1);
        // Some terminals (libvterm among them) take a repeat that ends beside the last
        // column as a pending wrap; after one the column is not known.
        if (cursor_.col == options_.term_cols - 1) cursor_.col = -1;
        c = changed_end;
        continue;
      }
    }
    put(row, c, cell);
    ++c;
  }
}

void ScreenWriter::scroll(int top, int bottom, int amount, TermColour fill, int term_rows) {
  wrap_pending_ = false;
  const int lines = std::abs(amount);
  select(blank_cell(fill));
  if (top == 0 && bottom == term_rows - 1 && options_.scroll_up_down) {
    append_csi(out_, lines, amount > 0 ? 'S' : 'T');
  } else {
    // Two ways: a scroll region (DECSTBM, SU or SD, and the reset, which homes the cursor), or
    // lines deleted at one edge of the region and inserted at the other (DL, IL), which puts
    // the rows below it back where they were. The shorter is sent.
    struct Edit {
      int row;
      char final;
    };
    Edit edits[2];
    int count = 0;
    const bool reaches_bottom = bottom == term_rows - 1;
    if (amount > 0) {
      edits[count++] = {top, 'M'};
      if (!reaches_bottom) edits[count++] = {bottom - lines + 1, 'L'};
    } else {
      if (!reaches_bottom) edits[count++] = {bottom - lines + 1, 'M'};
      edits[count++] = {top, 'L'};
    }
    std::size_t by_lines = 0;
    CursorPlace at = cursor_;
    for (int i = 0; i < count; ++i) {
      // DL and IL work from any column of the row.
      const int col = at.col >= 0 ? at.col : 0;
      if (at.row != edits[i].row) by_lines += cheapest_move_length(at, edits[i].row, col);
      by_lines += csi_length(lines);
      at = CursorPlace{edits[i].row, -1};
    }
    const std::size_t by_region = 4 + std::to_string(top + 1).size() +
                                  std::to_string(bottom + 1).size() + csi_length(lines) + 3;
    if (by_lines <= by_region || !options_.scroll_up_down) {
      for (int i = 0; i < count; ++i) {
        const int col = cursor_.col >= 0 ? cursor_.col : 0;
        if (cursor_.row != edits[i].row) append_cheapest_move(out_, cursor_, edits[i].row, col);
        append_csi(out_, lines, edits[i].final);
        // Terminals differ on whether DL and IL take the cursor to the first column.
        cursor_ = CursorPlace{edits[i].row, -1};
      }
    } else {
      out_ += "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r";
      append_csi(out_, lines, amount > 0 ? 'S' : 'T');
      out_ += "\x1b[r";  // which also takes the cursor home
      cursor_ = CursorPlace{0, 0};
    }
  }
  const auto row_bytes = static_cast<std::size_t>(shown_.cols);
  if (amount > 0) {
    for (int r = top; r + lines <= bottom; ++r) {
      std::copy_n(shown_.row(r + lines), row_bytes, shown_.row(r));
    }
    for (int r = std::max(top, bottom - lines + 1); r <= bottom; ++r) {
      std::fill_n(shown_.row(r), row_bytes, blank_cell(fill));
    }
  } else {
    for (int r = bottom; r - lines >= top; --r) {
      std::copy_n(shown_.row(r - lines), row_bytes, shown_.row(r));
    }
    for (int r = top; r <= std::min(bottom, top + lines - 1); ++r) {
      std::fill_n(shown_.row(r), row_bytes, blank_cell(fill));
    }
  }
}

void ScreenWriter::place_cursor(const CursorState& cursor) {
  wrap_pending_ = false;
  if (!cursor.visible) {
    if (cursor_shown_ != 0) out_ += "\x1b[?25l";
    cursor_shown_ = 0;
    return;
  }
  move_to(cursor.row, cursor.col, nullptr);
  // The PC's cursor blinks: DECSCUSR 1 is a blinking block, 3 a blinking underline.
  const int style = cursor.shape == CursorShape::kBlock ? 1 : 3;
  if (cursor_style_ != style) {
    out_ += "\x1b[" + std::to_string(style) + " q";
    cursor_style_ = style;
  }
  if (cursor_shown_ != 1) out_ += "\x1b[?25h";
  cursor_shown_ = 1;
}

}  // namespace pcscreen::frontend::terminal
