/*
 * Builds the escape sequences that redraw the machine's whole text screen, clipped to the
 * terminal's size. The result is compared with the last one sent, and an empty string means there
 * is nothing to write. invalidate and resize drop that memory, which forces the next update to
 * send everything.
 */
#include "frontend/terminal/interim/interim_encoder.hpp"

#include <algorithm>

#include "frontend/render/text_painter.hpp"
#include "frontend/terminal/screen_dump.hpp"

namespace pcscreen::frontend::terminal {

std::string InterimEncoder::update(const pc::Machine& machine) {
  const std::optional<TextFrame> frame = current_text_frame(machine);
  std::string body;
  if (!frame) {
    body = "\x1b[H\x1b[0m\x1b[2J(graphics mode)";
  } else {
    const TextScreen full = text_screen_of(*frame);
    TextScreen shown(std::min(full.columns(), cols_), std::min(full.rows(), rows_));
    for (int row = 0; row < shown.rows(); ++row)
      for (int col = 0; col < shown.columns(); ++col)
        shown.at(col, row) = full.at(col, row);
    const std::string text = ansi_text(shown, depth_);
    std::size_t start = 0;
    for (int row = 0; row < shown.rows() && start < text.size(); ++row) {
      const std::size_t end = text.find('\n', start);
      // Each row is placed by its own cursor address instead of a line feed, which on the bottom
      // line would scroll the terminal.
      body += "\x1b[" + std::to_string(row + 1) + ";1H";
      body += text.substr(start, end - start);
      start = end == std::string::npos ? text.size() : end + 1;
    }
    const TextCursor& cursor = frame->cursor;
    // Terminal positions count from 1, so a cursor at column 4, row 2 is sent as row 3, column 5.
    // Outside the clipped area it is hidden.
    if (cursor.visible && cursor.column < cols_ && cursor.row < rows_) {
      body += "\x1b[" + std::to_string(cursor.row + 1) + ";" + std::to_string(cursor.column + 1) +
              "H\x1b[?25h";
    } else {
      body += "\x1b[?25l";
    }
  }
  if (last_ && *last_ == body) return {};
  last_ = body;
  return "\x1b[?2026h\x1b[?25l" + body + "\x1b[?2026l";
}

}  // namespace pcscreen::frontend::terminal
