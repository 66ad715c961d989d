// SPDX-License-Identifier: MIT
#include "pc/mouse/mouse_driver_screen.hpp"

namespace pcscreen::pc {

namespace {

// Derives the mouse's view of the screen from the BIOS data area each time it is asked. Text modes
// take their size and page from memory, graphics modes take theirs from a table, and both end up
// as a width and height in virtual units for the driver to clamp against. cell_linear then turns a
// virtual position into the address of a text cell.
constexpr std::uint32_t kBiosData = 0x400;
constexpr std::uint32_t kMode = kBiosData + 0x49;
constexpr std::uint32_t kColumns = kBiosData + 0x4A;
constexpr std::uint32_t kPageOffset = kBiosData + 0x4E;
constexpr std::uint32_t kRowsMinusOne = kBiosData + 0x84;
constexpr std::uint16_t kUnitsPerCell = 8;

struct GraphicsMode {
  std::uint8_t mode;
  std::uint16_t pixel_width;
  std::uint16_t pixel_height;
  bool planar;  // 16-colour planar layout, drawn into the planes
};

// Modes that are not planar are listed for their size alone: the position is still tracked there,
// with no cursor drawn.
constexpr GraphicsMode kGraphicsModes[] = {
    {0x04, 320, 200, false}, {0x05, 320, 200, false}, {0x06, 640, 200, false},
    {0x0D, 320, 200, true},  {0x0E, 640, 200, true},  {0x0F, 640, 350, false},
    {0x10, 640, 350, true},  {0x11, 640, 480, false}, {0x12, 640, 480, true},
    {0x13, 320, 200, false},
};

bool is_text_mode(std::uint8_t mode) {
  return mode <= 0x03 || mode == 0x07;
}

}  // namespace

std::uint32_t MouseScreen::cell_linear(std::uint16_t x, std::uint16_t y) const {
  const std::uint32_t cell =
      (y / kUnitsPerCell) * static_cast<std::uint32_t>(columns) + x / kUnitsPerCell;
  // Cut to 16 bits so that the offset wraps inside the segment. With 80 columns on page 0,
  // position 16,8 is cell 82, offset A4h, address B80A4h in a colour mode.
  const auto offset = static_cast<std::uint16_t>(page_offset + cell * 2);
  return (static_cast<std::uint32_t>(text_segment) << 4) + offset;
}

MouseScreen read_mouse_screen(AddressSpace& memory, bool planes_available) {
  MouseScreen screen;
  screen.mode = memory.read8(kMode) & 0x7F;  // bit 7 only asked the BIOS not to clear
  if (is_text_mode(screen.mode)) {
    screen.kind = MouseScreen::Kind::kText;
    screen.columns = memory.read16(kColumns);
    // A width of 0 would leave the driver clamping to an upper bound of -1.
    if (screen.columns == 0) screen.columns = 80;
    const std::uint8_t rows_minus_one = memory.read8(kRowsMinusOne);
    // The stored value is one less than the row count: 24 gives 25 rows, 200 units high.
    screen.rows = rows_minus_one == 0 ? 25 : static_cast<std::uint16_t>(rows_minus_one + 1);
    screen.text_segment = screen.mode == 0x07 ? 0xB000 : 0xB800;
    screen.page_offset = memory.read16(kPageOffset);
    screen.width = static_cast<std::uint16_t>(screen.columns * kUnitsPerCell);
    screen.height = static_cast<std::uint16_t>(screen.rows * kUnitsPerCell);
    return screen;
  }
  // An unlisted mode keeps these values: 640 by 200 and no drawing.
  screen.kind = MouseScreen::Kind::kUndrawn;
  screen.pixel_width = 640;
  screen.pixel_height = 200;
  for (const GraphicsMode& g : kGraphicsModes) {
    if (g.mode != screen.mode) continue;
    screen.pixel_width = g.pixel_width;
    screen.pixel_height = g.pixel_height;
    if (g.planar && planes_available) screen.kind = MouseScreen::Kind::kPlanar;
  }
  // Doubling the 320-pixel modes gives them the same 640-unit width as the others.
  screen.x_shift = screen.pixel_width == 320 ? 1 : 0;
  screen.bytes_per_line = static_cast<std::uint16_t>(screen.pixel_width / 8);
  screen.width = static_cast<std::uint16_t>(screen.pixel_width << screen.x_shift);
  screen.height = screen.pixel_height;
  return screen;
}

}  // namespace pcscreen::pc
