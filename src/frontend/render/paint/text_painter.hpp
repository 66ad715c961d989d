// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "frontend/render/frames/text_frame.hpp"
#include "frontend/render/paint/cell_lines.hpp"
#include "frontend/render/render_options.hpp"
#include "frontend/render/rgb_image.hpp"
#include "frontend/render/text_screen.hpp"

namespace pcscreen::frontend {

// The colours, underline and blink one cell (character low byte, attribute high byte) shows.
ScreenCell resolve_cell(const TextFrame& frame, std::uint16_t cell);

class AttributePaints;

// The characters and colours of the whole screen.
TextScreen text_screen_of(const TextFrame& frame);
// The same for rows [first_row, end_row) of a screen of the frame's size, with the paints of
// the frame's colours when the caller keeps them.
void fill_text_rows(const TextFrame& frame, int first_row, int end_row, TextScreen& screen);
void fill_text_rows(const TextFrame& frame, const AttributePaints& paints, int first_row,
                    int end_row, TextScreen& screen);

// The raster of a text screen, dot for dot: frame.width x frame.height pixels.
RgbImage paint_text(const TextFrame& frame, const RenderOptions& options);

// The character rows the picture shows: a display area that is not a whole number of rows
// shows the top of one more row.
int painted_text_rows(const TextFrame& frame);
// Paints character rows [first_row, end_row) into a picture of the frame's size, a glyph row
// at a time, every pixel of those rows' scan lines set (what the cells leave free at the right
// is border); the scan lines below the display area are left alone.
void paint_text_rows(const TextFrame& frame, const RenderOptions& options, int first_row,
                     int end_row, RgbImage& image);
// Paints whole character rows of one frame into a picture of the frame's size, a glyph row at
// a time: eight dots become a mask over their 24 RGB bytes that chooses between background and
// foreground word by word. Every pixel of a row's scan lines is set; what the cells leave free
// at the right is border. Attribute colours come from `paints`, which the caller keeps across
// frames, or are worked out once for this painter.
class TextRowPainter {
 public:
  TextRowPainter(const TextFrame& frame, const RenderOptions& options, RgbImage& image);
  // `paints` made those of the frame's colours (AttributePaints::update) and outliving this.
  TextRowPainter(const TextFrame& frame, const RenderOptions& options, RgbImage& image,
                 const AttributePaints& paints);
  ~TextRowPainter();
  TextRowPainter(const TextRowPainter&) = delete;
  TextRowPainter& operator=(const TextRowPainter&) = delete;

  // Paints one character row (outside the rows the picture shows: nothing).
  void paint(int row);

  // One cell of the character row being painted.
  struct RowCell {
    const std::uint8_t* glyph = nullptr;  // the glyph's rows in the font
    int glyph_lines = 0;                  // how many of them the font holds
    bool ninth_repeats = false;           // a line character in a 9-dot cell with line graphics on
    std::uint8_t attribute = 0;
  };

 private:
  // With no paints given, the painter works out its own.
  TextRowPainter(const TextFrame& frame, const RenderOptions& options, RgbImage& image,
                 const AttributePaints* paints);
  RowCell cell_of(std::uint16_t value) const;
  // Cells [first_column, columns) of `row`, for the painters that take them prepared.
  void prepare_cells(int row, int first_column);
  // The cells that fit whole in the picture, eight or nine dots wide, with `twins` also the
  // second scan line of each line; returns how many.
  int paint_whole_cells(int y0, int lines, bool twins);
  // The same, each cell looked up as it is painted, straight from the frame's cells.
  int paint_whole_cells_from_source(int row, int y0, int lines, bool twins);
  // Cells from `column` on, dot by dot, and the border right of the cells.
  void paint_line_from(int column, int line, std::uint8_t* row) const;
  void paint_cursor_line(int row, std::uint8_t* out) const;

  const TextFrame& frame_;
  const RenderOptions& options_;
  RgbImage& image_;
  std::unique_ptr<AttributePaints> own_paints_;
  const AttributePaints& paints_;
  std::vector<RowCell> cells_;
  std::vector<CellLines> cell_lines_;  // the same cells as the painters take them
  int cell_pixels_;
  int display_height_;
  int rows_;
  int whole_cells_ = 0;
  bool fast_ = false;
  // Every glyph holds every line of a cell: the cells may be painted from the frame's cells.
  bool from_source_ = false;
  CellRowPainter paint_cell_row_ = nullptr;
  CellSourceRowPainter paint_source_row_ = nullptr;
};

// Paints the border below the display area.
void paint_text_border(const TextFrame& frame, RgbImage& image);

}  // namespace pcscreen::frontend
