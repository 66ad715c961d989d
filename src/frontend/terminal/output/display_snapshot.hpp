// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "frontend/render/frames/text_frame.hpp"
#include "frontend/render/rgb_image.hpp"
#include "frontend/terminal/output/term_cell.hpp"
#include "frontend/terminal/output/terminal_caps.hpp"

namespace pcscreen::pc {
class Machine;
}

namespace pcscreen::frontend::terminal {

// The terminal cursor shapes that DECSCUSR can give the PC's cursor.
enum class CursorShape { kBlock, kUnderline };

// The hardware text cursor as the terminal should show it.
struct CursorState {
  bool visible = false;
  int row = 0;
  int col = 0;
  CursorShape shape = CursorShape::kUnderline;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

// A block when the cursor covers at least half of the cell's scan lines (or wraps round
// through the bottom of the cell); an underline otherwise.
CursorShape cursor_shape_of(const TextCursor& cursor, int cell_height);

// The text screen the PC shows, in terminal cells, and which of its rows changed since the
// last read into it.
struct TextSnapshot {
  CellGrid grid;
  CursorState cursor;
  std::vector<bool> changed_rows;
  bool all_changed = true;  // the whole grid is new (its size, the colours or the mode changed)

  bool row_changed(int row) const {
    return all_changed || changed_rows[static_cast<std::size_t>(row)];
  }
};

// What the monitor shows, read from the emulated display hardware: the cells of text memory
// from the CRTC's start address, through the attribute controller, palette and DAC, with the
// cursor's place and shape; or the picture, in graphics modes.
//
// The renderer's frame reader decides what the hardware shows. While the registers that decide
// it stay as they were, only text memory is read again, straight from RAM, row by row, and
// only the rows that changed are converted; the first read with new registers checks that
// this gives the frame reader's cells and cursor, and reads through it for good if not.
class DisplayReader {
 public:
  explicit DisplayReader(ColourDepth depth) : depth_(depth) {}

  // False (and `out` untouched) while the adapter shows graphics or nothing. Pass the same
  // snapshot each time: its changed rows are those since the last read into it.
  bool read_text(const pc::Machine& machine, TextSnapshot& out);
  // The picture the monitor shows, dot for dot.
  static RgbImage read_picture(const pc::Machine& machine);
  // Whether text memory is read straight (false once that disagreed with the frame reader).
  bool reads_memory_straight() const { return fast_ok_; }
  // Whether the picture may differ from what it was at the last call: false only when the
  // display registers and the EGA/VGA planes are all as they were.
  bool picture_changed(const pc::Machine& machine);

 private:
  struct Style {
    TermColour fg;
    TermColour bg;
    bool underline;
    bool blink;
  };
  // What decides how an attribute byte shows; the table below is rebuilt when it changes.
  struct StyleKey {
    std::array<Rgb, 16> colours{};
    Rgb mono_normal;
    Rgb mono_intense;
    bool blink_enabled = false;
    bool monochrome = false;
    bool underline = false;
    friend bool operator==(const StyleKey&, const StyleKey&) = default;
  };
  // The registers that decide what text memory shows and how (all but the cursor's).
  struct RegisterKey {
    std::array<std::uint8_t, 160> bytes{};
    std::size_t size = 0;
    void add(std::uint8_t byte) { bytes[size++] = byte; }
    friend bool operator==(const RegisterKey&, const RegisterKey&) = default;
  };
  // Where the screen's cells lie in text memory.
  struct Layout {
    std::uint32_t base = 0;  // the memory window's start and size
    std::uint32_t size = 0;
    std::uint32_t start = 0;  // the display start, in cells
    int stride = 0;           // cells from one row to the next
    int cols = 0;
    int rows = 0;
    int cell_height = 16;
    bool ega_class = false;
  };

  static RegisterKey register_key(const pc::Machine& machine);
  static Layout layout_of(const pc::Machine& machine, const TextFrame& frame);
  static TextCursor cursor_of(const pc::Machine& machine, const Layout& layout);
  bool read_fast(const pc::Machine& machine, TextSnapshot& out);
  bool read_through_frame(const pc::Machine& machine, TextSnapshot& out);
  std::uint16_t raw_cell(std::span<const std::uint8_t> window, int col, int row) const;
  void store_cursor(const TextCursor& cursor, TextSnapshot& out) const;
  void update_styles(const TextFrame& frame);
  TermCell cell_of(std::uint16_t value) const;

  ColourDepth depth_;
  std::optional<StyleKey> key_;
  std::array<Style, 256> styles_{};
  std::optional<RegisterKey> registers_;  // while set, the fast read holds for them
  Layout layout_;
  std::vector<std::uint8_t> raw_;  // the cells last read, row by row, as memory holds them
  bool fast_ok_ = true;            // false once the fast read disagreed with the frame reader
  std::optional<RegisterKey> picture_registers_;  // at the last picture_changed
  std::vector<std::uint32_t> planes_;             // the four planes then, packed by offset
};

}  // namespace pcscreen::frontend::terminal
