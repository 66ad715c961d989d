// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::screen {

// Adds the rectangle to the pending one (when width and height are positive) and, unless
// updates are deferred, brings the display up to date: each run of cells that differ between
// `shadow` and `mirror` goes to the active writer once and is then copied into `mirror`. While
// the shadow image is missing nothing is drawn and the rectangle stays pending; while only the
// mirror is missing the whole pending rectangle is written without comparing.
void refresh(driver::DriverState& state, std::uint16_t col, std::uint16_t row, std::int16_t width,
             std::int16_t height);

// Ends any deferral and draws the pending rectangle now.
void flush(driver::DriverState& state);

// Deferral and invalidation as the host asks for them.
void begin_update(driver::DriverState& state);
void end_update(driver::DriverState& state);
// The whole presentation becomes pending, and a zeroed mirror makes the next refresh copy
// every cell without comparing.
void invalidate(driver::DriverState& state);

}  // namespace pcscreen::screen
