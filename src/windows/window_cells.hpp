// SPDX-License-Identifier: MIT
#pragma once

#include "windows/window_record.hpp"

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::windows {

// Exchanges the window's save area with the shadow cells under it, row by row: three block
// copies per row through the driver's row swap buffer, at most its 134 cells at a time. Only
// cells inside both the shadow image and the save area's save_bytes are exchanged.
void swap_window_cells(driver::DriverState& state, const WindowRecord& record);

// Fills the first `count` cells of the save area with `cell`.
void fill_save_area(driver::DriverState& state, const WindowRecord& record, std::uint32_t count,
                    std::uint16_t cell);

}  // namespace pcscreen::windows
