// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::screen {

// Text video memory holds at most this many cells: the 32 KiB window at B000h or B800h.
inline constexpr std::uint32_t kTextWindowCells = 0x4000;
// Polls of the status port per retrace phase before a cell is stored anyway; a real CGA
// changes phase within a few dozen polls, a card that never does must not hang the host.
inline constexpr std::uint32_t kRetracePollLimit = 0x10000;

// Copies a rectangle of `shadow` into text video memory, whose rows are `columns` cells long.
// With `snow_guard` every cell is stored at the start of a horizontal retrace, with interrupts
// disabled for each row. Cells outside the shadow image or outside the `columns` x `rows`
// cells of the video buffer are skipped.
void text_writer(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                 std::uint16_t width, std::uint16_t height);

}  // namespace pcscreen::screen
