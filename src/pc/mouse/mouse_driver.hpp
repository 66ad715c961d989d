// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "pc/mouse/mouse_driver_cursor.hpp"
#include "pc/mouse/mouse_driver_screen.hpp"
#include "pc/mouse/mouse_driver_shapes.hpp"
#include "platform/regs.hpp"

namespace pcscreen::pc {

class MachineCore;
class Vga;

// A virtual position as function 3 reports it.
struct MousePosition {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  friend constexpr bool operator==(MousePosition, MousePosition) = default;
};

// The button bits of function 3.
enum class MouseButton : std::uint8_t { kLeft = 0x01, kRight = 0x02, kMiddle = 0x04 };

// The resident mouse driver on interrupt 33h, with a mouse attached or not.
//
// Functions: 0 reset, 1 show, 2 hide, 3 position and buttons, 4 set position, 5 and 6 press
// and release counts, 7 and 8 horizontal and vertical range, 9 graphics cursor, 0Ah text
// cursor, 21h software reset. Positions are virtual coordinates: 8 units per cell in text
// modes (snapped to the cell), pixels in the planar graphics modes. The cursor is drawn into
// video memory by the driver itself whenever it is shown, moved or reshaped.
//
// Tests and front ends stand in for the mouse hardware through the injection calls; each
// acts at once, as the mouse's interrupt would.
class MouseDriver {
  friend class MachineSnapshot;  // saves and restores the state below
 public:
  // Binds the driver to interrupt 33h. buttons 0: no mouse, reset answers AX 0 and the other
  // functions do nothing. vga may be null (no planes to draw into).
  MouseDriver(MachineCore& core, Vga* vga, int buttons);
  MouseDriver(const MouseDriver&) = delete;
  MouseDriver& operator=(const MouseDriver&) = delete;

  // --- the mouse hardware ---
  void move_to_cell(int col, int row);
  // A pixel of a graphics mode; in text modes the argument is taken as virtual units.
  void move_to_pixel(int x, int y);
  // Virtual coordinates as function 3 reports them (clamped to the range, snapped in text).
  void move_to(int x, int y);
  void press(MouseButton button);
  void release(MouseButton button);

  // --- state ---
  bool present() const { return button_count_ > 0; }
  int button_count() const { return button_count_; }
  bool visible() const { return visibility_ == 0; }
  int visibility_counter() const { return visibility_; }
  bool cursor_drawn() const { return cursor_.drawn(); }
  MousePosition position() const { return {x_, y_}; }
  std::uint16_t x() const { return x_; }
  std::uint16_t y() const { return y_; }
  std::uint16_t buttons() const { return buttons_; }
  // How many times a program has asked about the buttons (functions 3, 5 and 6): a front end
  // holds a button's next change until the program has had a look at the last one.
  std::uint64_t button_reads() const { return button_reads_; }
  // How many times a program has asked where the mouse is (function 3): a program that keeps
  // asking follows its motion.
  std::uint64_t position_reads() const { return position_reads_; }
  const TextCursorMasks& text_cursor() const { return text_cursor_; }
  const GraphicsCursorShape& graphics_cursor() const { return graphics_cursor_; }

 private:
  struct ButtonEvents {
    std::uint16_t count = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
  };
  struct Range {
    int low = 0;
    int high = 0x7FFF;
  };

  void service(platform::Regs& regs);
  void reset(platform::Regs& regs);
  void show();
  void hide();
  void report_events(platform::Regs& regs, std::array<ButtonEvents, 3>& events);
  void set_range(Range& range, std::uint16_t a, std::uint16_t b);
  void define_graphics_cursor(const platform::Regs& regs);
  void define_text_cursor(const platform::Regs& regs);

  MouseScreen screen();
  // Stores a position clamped to the range and the screen and, in text modes, snapped to a
  // cell; redraws the cursor if it is shown and the position changed.
  void place(int x, int y);
  void redraw();
  void button_change(MouseButton button, bool down);

  MachineCore& core_;
  Vga* vga_;
  int button_count_;
  int visibility_ = -1;
  std::uint16_t x_ = 0;
  std::uint16_t y_ = 0;
  std::uint16_t buttons_ = 0;
  std::uint64_t button_reads_ = 0;
  std::uint64_t position_reads_ = 0;
  Range x_range_;
  Range y_range_;
  std::array<ButtonEvents, 3> presses_{};
  std::array<ButtonEvents, 3> releases_{};
  TextCursorMasks text_cursor_;
  GraphicsCursorShape graphics_cursor_ = kDefaultArrowCursor;
  MouseDriverCursor cursor_;
};

}  // namespace pcscreen::pc
