// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/core/address_space.hpp"
#include "pc/mouse/mouse_driver_screen.hpp"
#include "pc/mouse/mouse_driver_shapes.hpp"

namespace pcscreen::pc {

class Vga;

// The mouse cursor as drawn into video memory, with what it covers kept aside so that erasing
// puts every cell or pixel back exactly. Planar drawing goes straight to the planes, so the
// graphics controller, sequencer and latches stay as the interrupted program left them.
class MouseDriverCursor {
 public:
  bool drawn() const { return drawn_ != Drawn::kNothing; }

  // Draws at a virtual position; the cursor must not be drawn already.
  void draw(AddressSpace& memory, Vga* vga, const MouseScreen& screen, std::uint16_t x,
            std::uint16_t y, const TextCursorMasks& text, const GraphicsCursorShape& graphics);
  // Puts back what the cursor covered. When the video mode has changed since the cursor was
  // drawn, the mode set has already replaced the screen and nothing is written.
  void erase(AddressSpace& memory, Vga* vga, const MouseScreen& screen);

 private:
  enum class Drawn : std::uint8_t { kNothing, kTextCell, kPixels };
  struct SavedPlanes {
    std::uint16_t offset;
    std::uint32_t planes;
  };
  static constexpr std::size_t kMaxSavedBytes = 16 * 3;  // 16 rows, 16 pixels over 3 bytes

  void draw_pixels(Vga& vga, const MouseScreen& screen, std::uint16_t x, std::uint16_t y,
                   const GraphicsCursorShape& shape);

  Drawn drawn_ = Drawn::kNothing;
  std::uint8_t mode_ = 0;
  std::uint32_t cell_linear_ = 0;
  std::uint16_t saved_cell_ = 0;
  std::array<SavedPlanes, kMaxSavedBytes> saved_planes_{};
  std::size_t saved_count_ = 0;
};

}  // namespace pcscreen::pc
