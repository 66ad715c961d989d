// SPDX-License-Identifier: MIT
#include "driver/driver.hpp"

#include <array>

#include "driver/function_table.hpp"
#include "driver/load.hpp"

namespace pcscreen::driver {

Driver::Driver(platform::Door& door, std::uint16_t data_segment)
    : state_(std::make_unique<DriverState>(door, data_segment)) {
  load_initial_data(*state_);
}

std::int16_t Driver::driver_entry(std::span<const std::uint16_t> frame) {
  DriverState& state = *state_;
  state.status = 0;
  // A frame without a code names no function: it is refused like a code out of range, not
  // read as code 0 (which would start the driver up).
  if (frame.empty()) {
    state.status = -1;
    return state.status;
  }
  ArgCursor args(frame);
  const auto code = static_cast<std::int16_t>(frame[0]);
  // One unsigned comparison rejects everything below -2 and above 36.
  const auto index = static_cast<std::uint16_t>(code - kFirstFunctionCode);
  if (index > static_cast<std::uint16_t>(kLastFunctionCode - kFirstFunctionCode)) {
    state.status = -1;
    return state.status;
  }
  function_table()[index](state, args);
  return state.status;
}

}  // namespace pcscreen::driver
