// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/door.hpp"

namespace pcscreen::platform {

// The resident mouse driver (interrupt 33h).
class MouseServices {
 public:
  explicit MouseServices(Door& door) : door_(door) {}

  Regs reset();                                         // 0: AX FFFFh present, BX buttons
  void show_cursor();                                   // 1
  void hide_cursor();                                   // 2
  Regs read_state();                                    // 3: BX buttons, CX x, DX y
  void set_position(std::uint16_t x, std::uint16_t y);  // 4
  // 9: graphics cursor, hot spot (BX, CX), masks at ES:DX (16 AND words then 16 XOR words).
  void set_graphics_cursor(std::int16_t hot_x, std::int16_t hot_y, FarPtr masks);
  void set_text_cursor(std::uint16_t screen_mask, std::uint16_t cursor_mask);  // 0Ah, BX 0

 private:
  Regs call(Regs regs);
  Door& door_;
};

}  // namespace pcscreen::platform
