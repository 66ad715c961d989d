// SPDX-License-Identifier: MIT
// libFuzzer target: driver call sequences on every machine profile (see DriverCallRunner).
#include <cstddef>
#include <cstdint>

#include "driver_calls/driver_call_runner.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // libFuzzer calls this for every input of one process; the booted machines are kept.
  static pcscreen::fuzz::DriverCallRunner runner;
  return pcscreen::fuzz::driver_calls_one_input(runner, data, size);
}
