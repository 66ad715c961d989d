// SPDX-License-Identifier: MIT
#include "windows/window_chain.hpp"

#include <algorithm>

#include "state/driver_state.hpp"
#include "windows/window_record.hpp"

namespace pcscreen::windows {

namespace {

std::uint32_t walk_limit(const driver::DriverState& state) {
  return std::min(state.windows.chain_length, kChainLimit);
}

}  // namespace

std::uint16_t chain_planes(driver::DriverState& state) {
  std::uint16_t n = 1;
  FarPtr at = state.current_window;
  const std::uint32_t limit = walk_limit(state);
  for (std::uint32_t steps = 0; !at.is_null() && steps < limit; ++steps) {
    const WindowRecord record(state.pc.door, at);
    const std::uint16_t planes = record.byte(WindowRecordLayout::kPlanes);
    if (planes >= n) n = planes;
    at = record.prev();
  }
  return n;
}

bool unlink_window(driver::DriverState& state, FarPtr record) {
  platform::Door& door = state.pc.door;
  FarPtr above{};  // the window whose prev is `at`; null while `at` is the head
  FarPtr at = state.current_window;
  const std::uint32_t limit = walk_limit(state);
  for (std::uint32_t steps = 0; !at.is_null() && steps < limit; ++steps) {
    const WindowRecord here(door, at);
    if (at == record) {
      if (above.is_null()) {
        state.current_window = here.prev();
      } else {
        WindowRecord(door, above).set_prev(here.prev());
      }
      // Once every window that joined has left, the chain is empty, whatever a prev the host
      // rewrote still names.
      std::uint32_t& length = state.windows.chain_length;
      length = state.current_window.is_null() ? 0 : length - 1;
      if (length == 0) state.current_window = {};
      return true;
    }
    above = at;
    at = here.prev();
  }
  return false;
}

}  // namespace pcscreen::windows
