// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pcscreen/far_ptr.hpp"

namespace pcscreen::input {

// What the driver knows of the mouse. The driver polls the resident mouse driver and keeps the
// results of the last reading here; the mouse driver moves and draws its cursor on its own.
struct MouseModuleState {
  std::uint16_t present = 0;       // 1 once a reset has answered that a mouse is there
  std::uint16_t buttons = 0;       // button bits of the last reading: 1 left, 2 right, 4 middle
  std::uint16_t button_count = 0;  // as the reset reported it
  std::uint16_t col = 0;           // position of the last reading, in units of 8
  std::uint16_t row = 0;
  std::uint16_t click_col = 0;  // the last click FN_GET_KEY returned
  std::uint16_t click_row = 0;
  std::uint16_t click_button = 0;  // its single button bit; 0 before the first click
  // Both start true, as after a shutdown: then hiding and showing make no mouse driver call
  // until a start has found a mouse, and the refresh pays one test for each.
  bool hidden = true;  // the driver has the mouse cursor hidden
  bool locked = true;  // the cursor stays hidden until the mouse is moved during a key wait
  // Handed to the start, kept only so that the shutdown can start again with them.
  FarPtr kept_info{};
  FarPtr kept_buffer{};
};

}  // namespace pcscreen::input
