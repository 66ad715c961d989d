// SPDX-License-Identifier: MIT
#include "frontend/render/recovery/screen_text.hpp"

#include "frontend/render/frames/frame_reader.hpp"
#include "frontend/render/recovery/text_recovery.hpp"
#include "frontend/render/renderer.hpp"

namespace pcscreen::frontend {

// Gives the screen's content as a grid of characters with RGB colours. The display's own text
// cells are tried first; failing that, the planar frame is read, TextRecovery matches its dots
// with the fonts, and the cells are translated through the frame's palette. Unmatched cells take
// their colour from the dots that TextRecovery keeps, so the recovery object must outlive the
// loop.
std::optional<TextScreen> recovered_screen_text(const DisplayHardware& hardware) {
  const std::optional<PlanarFrame> frame = read_planar_frame(hardware);
  if (!frame) return std::nullopt;
  // A new object for each call means the grid is searched for afresh and no cursor position is
  // remembered.
  TextRecovery recovery;
  RecoveredScreen recovered;
  if (!recovery.recover(*frame, glyph_fonts_of(hardware), recovered)) return std::nullopt;
  if (recovered.cols <= 0 || recovered.rows <= 0) return std::nullopt;

  TextScreen text(recovered.cols, recovered.rows);
  const CellDots& dots = recovery.dots();
  const int height = recovered.grid.cell_height;
  bool any_character = false;  // a glyph that is not blank
  for (int row = 0; row < recovered.rows; ++row) {
    for (int col = 0; col < recovered.cols; ++col) {
      const RecoveredCell& cell = recovered.at(col, row);
      ScreenCell& shown = text.at(col, row);
      if (cell.glyph) {
        shown.code = cell.code;
        // Blank codes do not count, as cells of a single colour are also reported as glyphs with
        // code 20h.
        any_character =
            any_character || (cell.code != 0x20 && cell.code != 0x00 && cell.code != 0xFF);
        shown.foreground = frame->colours[cell.fg & 0x0F];
        shown.background = frame->colours[cell.bg & 0x0F];
      } else {
        // Cells are eight dots wide, so column 3 of row 2 on a 16-line grid samples dot (24, 32).
        const Rgb corner = frame->colours[dots.at(col * 8, row * height) & 0x0F];
        shown.code = 0x20;
        shown.foreground = corner;
        shown.background = corner;
      }
    }
  }
  // A screen on which not one character was found has no text to give, only spaces.
  if (!any_character) return std::nullopt;
  return text;
}

std::optional<TextScreen> screen_text(const DisplayHardware& hardware) {
  std::optional<TextScreen> text = read_display_text(hardware);
  if (text) return text;
  return recovered_screen_text(hardware);
}

}  // namespace pcscreen::frontend
