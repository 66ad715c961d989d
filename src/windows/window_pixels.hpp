// SPDX-License-Identifier: MIT
#pragma once

#include "windows/window_record.hpp"

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::windows {

// The chunk walk of a WS_PIXELS_SAVED window's swap, from the top chunk down. On the first
// swap each chunk's block receives the pixels under the window; on every later swap a fresh
// block receives the pixels now on the screen before the chunk's old block is drawn back and
// handed to the host. Only one handle is locked at a time. A chunk whose pixels could not be
// kept holds FFFFh; the swap that would have drawn it raises image_lost instead.
void swap_window_pixels(driver::DriverState& state, const WindowRecord& record, bool first_swap);

}  // namespace pcscreen::windows
