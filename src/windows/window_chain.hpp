// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pcscreen/far_ptr.hpp"

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::windows {

// The chain of graphics windows runs from current_window through each record's prev to a null
// pointer. Walks stop after as many records as windows have joined the chain and not left it
// (WindowState::chain_length), and never after more than kChainLimit, so a chain the host has
// broken into a loop costs no more than the windows it opened.
inline constexpr std::uint32_t kChainLimit = 0xFFFF;

// The largest planes of the windows in the chain, or 1 for an empty chain.
std::uint16_t chain_planes(driver::DriverState& state);

// Takes `record` out of the chain wherever it stands: the head gives current_window its prev,
// a record further down is bridged by the prev of the window above it. False, and nothing
// changed, when the record is not in the chain (it never joined it).
bool unlink_window(driver::DriverState& state, FarPtr record);

}  // namespace pcscreen::windows
