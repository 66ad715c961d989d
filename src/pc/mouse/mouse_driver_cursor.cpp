// SPDX-License-Identifier: MIT
#include "pc/mouse/mouse_driver_cursor.hpp"

#include "pc/video/vga.hpp"

namespace pcscreen::pc {

namespace {

// Draws the cursor into a text cell or the video planes and later restores what it covered. Both
// kinds combine the background as (old AND screen mask) XOR cursor mask. draw records the mode,
// the kind of drawing and the old contents, and erase relies on that single record, so a second
// draw without an erase would lose the first background.
constexpr std::uint32_t kWindow24 = 0xFFFFFFu;

// Rounds down for negative values too, where plain division rounds towards zero: -3 gives -1, not
// 0. That keeps the shift in draw_pixels within 0 to 7 for a cursor hanging off the left edge
// (here 5).
int floor_div8(int v) {
  return v >= 0 ? v / 8 : -((-v + 7) / 8);
}

}  // namespace

void MouseDriverCursor::draw(AddressSpace& memory, Vga* vga, const MouseScreen& screen,
                             std::uint16_t x, std::uint16_t y, const TextCursorMasks& text,
                             const GraphicsCursorShape& graphics) {
  mode_ = screen.mode;
  switch (screen.kind) {
    case MouseScreen::Kind::kText: {
      cell_linear_ = screen.cell_linear(x, y);
      saved_cell_ = memory.read16(cell_linear_);
      // With masks 77FFh and 7700h, a cell of 0741h becomes 7041h: same character, colours
      // swapped.
      memory.write16(cell_linear_,
                     static_cast<std::uint16_t>((saved_cell_ & text.screen) ^ text.cursor));
      drawn_ = Drawn::kTextCell;
      break;
    }
    case MouseScreen::Kind::kPlanar:
      // Returns with drawn_ untouched, so a later erase has nothing to restore.
      if (vga == nullptr) return;
      draw_pixels(*vga, screen, x, y, graphics);
      drawn_ = Drawn::kPixels;
      break;
    case MouseScreen::Kind::kUndrawn:
      break;
  }
}

void MouseDriverCursor::draw_pixels(Vga& vga, const MouseScreen& screen, std::uint16_t x,
                                    std::uint16_t y, const GraphicsCursorShape& shape) {
  saved_count_ = 0;
  const int left = (x >> screen.x_shift) - shape.hot_x;
  const int top = y - shape.hot_y;
  const int first_byte = floor_div8(left);
  const unsigned shift = static_cast<unsigned>(left - first_byte * 8);
  // The cursor row laid over three screen bytes: bit 23 is the leftmost pixel of the first.
  const std::uint32_t covered = ((0xFFFFu << 8) >> shift) & kWindow24;
  for (int row = 0; row < 16; ++row) {
    const int line = top + row;
    if (line < 0 || line >= screen.pixel_height) continue;
    const auto r = static_cast<std::size_t>(row);
    // Bits beside the 16 cursor pixels are forced to 1 so that the AND keeps the background. For
    // left = 10, the first byte is 1, the shift 2 and the covered bits 3FFFC0h.
    const std::uint32_t and_bits =
        (((static_cast<std::uint32_t>(shape.screen_mask[r]) << 8) >> shift) | ~covered) & kWindow24;
    const std::uint32_t xor_bits = (static_cast<std::uint32_t>(shape.cursor_mask[r]) << 8) >> shift;
    for (int k = 0; k < 3; ++k) {
      const int byte = first_byte + k;
      // Clipped per byte, since a column outside the line would land in a neighbouring one.
      if (byte < 0 || byte >= screen.bytes_per_line) continue;
      const unsigned down = 16u - 8u * static_cast<unsigned>(k);
      const auto and_byte = static_cast<std::uint8_t>(and_bits >> down);
      const auto xor_byte = static_cast<std::uint8_t>(xor_bits >> down);
      // A byte the masks leave unchanged is neither written nor saved.
      if (and_byte == 0xFF && xor_byte == 0) continue;
      const auto offset = static_cast<std::uint16_t>(line * screen.bytes_per_line + byte);
      const std::uint32_t planes = vga.planes_at(offset);
      saved_planes_[saved_count_++] = SavedPlanes{offset, planes};
      vga.set_planes_at(offset,
                        (planes & VgaPlanes::replicate(and_byte)) ^ VgaPlanes::replicate(xor_byte));
    }
  }
}

void MouseDriverCursor::erase(AddressSpace& memory, Vga* vga, const MouseScreen& screen) {
  const Drawn was = drawn_;
  // Cleared before the mode check, so a cursor from an earlier mode is forgotten even though
  // nothing is written back.
  drawn_ = Drawn::kNothing;
  if (screen.mode != mode_) return;
  if (was == Drawn::kTextCell) {
    memory.write16(cell_linear_, saved_cell_);
  } else if (was == Drawn::kPixels && vga != nullptr) {
    for (std::size_t i = saved_count_; i > 0; --i) {
      vga->set_planes_at(saved_planes_[i - 1].offset, saved_planes_[i - 1].planes);
    }
  }
}

}  // namespace pcscreen::pc
