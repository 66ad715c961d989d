// SPDX-License-Identifier: MIT
#include <algorithm>

#include "frontend/render/frames/frame_reader.hpp"
#include "frontend/render/frames/memory_peek.hpp"
#include "frontend/render/monitor_colours.hpp"
#include "pc/video/bios/rom_fonts.hpp"

namespace pcscreen::frontend {
namespace {

// Turns the state of a 6845-based adapter into a text frame: geometry, font, colours, cells and
// cursor. The mode control register decides first whether there is text to read, and a graphics
// mode or a disabled picture ends the reading. The CRTC registers then give the size, and the
// card's kind gives the cell shape, colours and memory window. The cursor comes last because its
// visibility is tested against the frame's columns and rows.
constexpr std::uint8_t kModeHighResolution = 0x01;  // 80-column text on the CGA
constexpr std::uint8_t kModeGraphics = 0x02;
constexpr std::uint8_t kModeVideoEnable = 0x08;
constexpr std::uint8_t kModeBlinkEnable = 0x20;

bool monochrome_card(const DisplayHardware& hardware) {
  return hardware.traits.family == pc::AdapterFamily::kMda ||
         hardware.traits.family == pc::AdapterFamily::kHercules;
}

// The 6845 cursor: start register bits 5-6 set to 01 turn it off; a start line below the end
// line wraps round the bottom of the cell.
TextCursor read_cursor(const pc::Crtc& crtc, const TextFrame& frame) {
  TextCursor cursor;
  const std::uint8_t start = crtc.reg(pc::Crtc::kCursorStart);
  // The CRTC counts in 14-bit addresses, so the distance from the screen's start is cut to 14
  // bits. Start 3FF0h and cursor 0010h give C020h, which becomes 32.
  const int position = static_cast<int>(
      static_cast<std::uint16_t>(crtc.cursor_location() - crtc.start_address()) & 0x3FFF);
  // A stride of 0 would divide by zero in the next two lines.
  const int stride = std::max(1, crtc.row_stride());
  cursor.row = position / stride;
  cursor.column = position % stride;
  cursor.first_line = start & 0x1F;
  cursor.last_line = crtc.reg(pc::Crtc::kCursorEnd) & 0x1F;
  cursor.wraps = true;
  cursor.visible =
      (start & 0x60) != 0x20 && cursor.column < frame.columns && cursor.row < frame.rows;
  return cursor;
}

}  // namespace

std::optional<TextFrame> read_6845_text(const DisplayHardware& hardware) {
  // Without a mode control register the value 0 reads as video disabled, so no frame is returned.
  const std::uint8_t mode = hardware.mode_control.value_or(0);
  if ((mode & kModeGraphics) != 0 || (mode & kModeVideoEnable) == 0) return std::nullopt;

  const pc::Crtc& crtc = hardware.crtc;
  const bool mono = monochrome_card(hardware);
  TextFrame frame;
  frame.columns = crtc.reg(pc::Crtc::kHorizontalDisplayed);
  frame.rows = crtc.reg(0x06);  // vertical displayed, in character rows
  // The register holds the number of the last line: 13 means cells of 14 lines.
  frame.cell_height = (crtc.reg(pc::Crtc::kMaxScanLine) & 0x1F) + 1;
  frame.blink_enabled = (mode & kModeBlinkEnable) != 0;
  if (mono) {
    // The MDA's character ROM: 9-dot cells from the 14-line font, line characters extended.
    frame.cell_width = 9;
    frame.glyph_height = 14;
    frame.style = AttributeStyle::kMonochrome;
    frame.mono_normal = kPhosphorNormal;
    frame.mono_intense = kPhosphorIntense;
    frame.underline_line = frame.cell_height - 1;
  } else {
    frame.cell_width = 8;
    frame.glyph_height = 8;
    // 40-column dots are twice as wide, so both text widths fill 640 pixels: 40 * 8 * 2 and 80 * 8
    // * 1.
    frame.dot_width = (mode & kModeHighResolution) != 0 ? 1 : 2;
    frame.style = AttributeStyle::kColour;
    frame.colours = rgbi_colours();
    frame.border = rgbi_colour(hardware.colour_select.value_or(0) & 0x0F);
  }
  frame.line_graphics = mono;
  frame.font = pc::rom_font(frame.glyph_height);
  frame.width = frame.columns * frame.cell_width * frame.dot_width;
  frame.height = frame.rows * frame.cell_height;
  frame.display_height = frame.height;

  const std::uint32_t base = mono ? 0xB0000 : 0xB8000;
  // 4 KB of text memory on the monochrome cards and 16 KB on the CGA.
  const std::uint32_t window = mono ? 0x1000 : 0x4000;
  read_text_cells(hardware.memory, base, window, crtc.start_address(), crtc.row_stride(),
                  frame.columns, frame.rows, frame.cells);
  frame.cursor = read_cursor(crtc, frame);
  return frame;
}

}  // namespace pcscreen::frontend
