// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pcscreen/records.hpp"

namespace pcscreen::windows {

// What the last FN_MEASURE_WINDOW registered for the next FN_OPEN_WINDOW. The geometry and
// planes are the words as the host passed them; width and height are tested as signed.
struct WindowPlan {
  std::uint16_t col = 0;
  std::uint16_t row = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint16_t planes = 0;
  std::uint16_t state = WS_CELLS_ONLY;
  std::uint16_t save_bytes = 0;
  std::uint16_t table_bytes = 0;
  std::uint16_t chunk_count = 0;
  std::uint16_t rows_per_chunk = 0;
};

// The windows' part of the driver state. The head of the graphics chain, current_window, is
// a member of DriverState itself, since the refresh reads it. Start-up, suspend and shutdown
// reset none of this.
struct WindowState {
  WindowPlan plan;
  std::uint16_t image_lost = 0;  // 1 once a window's pixels could not be kept
  // Windows that joined the chain of graphics windows and have not left it: no walk along the
  // chain goes further, so a chain the host has broken into a loop costs no more than the
  // windows it opened.
  std::uint32_t chain_length = 0;
};

}  // namespace pcscreen::windows
