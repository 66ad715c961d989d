// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pcscreen/far_ptr.hpp"

namespace pcscreen::driver {

// What start-up found and what the driver holds between start-up and shutdown.
struct LifecycleState {
  bool started = false;
  std::uint16_t opt_f = 0, opt_p = 0, opt_g = 0, opt_m = 0;
  std::uint16_t dv_version = 0;
  bool state_saved = false;
  std::uint16_t entry_cursor_shape = 0;
  std::uint16_t entry_mode = 0;
  std::uint16_t desired_mode = 0;
  std::uint16_t entry_attribute = 0;
  FarPtr old_break_vector{};
  FarPtr old_ctrl_c_vector{};
  FarPtr break_handler_address{};  // where the break handler is bound, once bound
  FarPtr services{};
  FarPtr shadow{};
  FarPtr mirror{};
  bool differential = false;
  FarPtr video_buffer{};
  bool snow_guard = false;
};

}  // namespace pcscreen::driver
