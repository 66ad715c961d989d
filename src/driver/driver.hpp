// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/door.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::driver {

// The loaded screen driver. `driver_entry` is its one entry point.
class Driver {
 public:
  // Loading: the driver's records go into its data segment, which the loader provides with
  // at least platform::DriverDataLayout::kSize bytes.
  Driver(platform::Door& door, std::uint16_t data_segment);

  // One call: the frame is the function code followed by its arguments, as 16-bit words.
  std::int16_t driver_entry(std::span<const std::uint16_t> frame);

  DriverState& state() { return *state_; }

 private:
  std::unique_ptr<DriverState> state_;
};

}  // namespace pcscreen::driver
