#pragma once

#include <array>
#include <optional>

#include "frontend/render/rgb_image.hpp"
#include "frontend/render/text_frame.hpp"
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

// The text screen the PC shows, in terminal cells.
struct TextSnapshot {
  CellGrid grid;
  CursorState cursor;
};

// What the monitor shows, read from the emulated display hardware: the cells of text memory
// from the CRTC's start address, through the attribute controller, palette and DAC, with the
// cursor's place and shape; or the picture, in graphics modes.
class DisplayReader {
 public:
  explicit DisplayReader(ColourDepth depth) : depth_(depth) {}

  // False (and `out` untouched) while the adapter shows graphics or nothing.
  bool read_text(const pc::Machine& machine, TextSnapshot& out);
  // The picture the monitor shows, dot for dot.
  static RgbImage read_picture(const pc::Machine& machine);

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
  void update_styles(const TextFrame& frame);

  ColourDepth depth_;
  std::optional<StyleKey> key_;
  std::array<Style, 256> styles_{};
};

}  // namespace pcscreen::frontend::terminal
