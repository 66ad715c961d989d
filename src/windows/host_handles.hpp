// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/host_services.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::windows {

// The host's handle memory as the windows use it. Without a service table there is no handle
// memory: chunk_bytes is 0, no handle can be had, and nothing is called.
class HostHandles {
 public:
  static constexpr std::uint16_t kNone = platform::HostServices::kNoHandle;

  explicit HostHandles(driver::DriverState& state)
      : present_(!state.life.services.is_null()), host_(state.host()) {}

  std::uint16_t chunk_bytes() { return present_ ? host_.chunk_bytes() : 0; }
  std::uint16_t alloc() { return present_ ? host_.handle_alloc() : kNone; }
  // FFFFh names no handle and is never handed back.
  void free(std::uint16_t handle) {
    if (present_ && handle != kNone) host_.handle_free(handle);
  }
  // Null when the host cannot map the block; then nothing is locked.
  FarPtr lock(std::uint16_t handle) {
    return present_ && handle != kNone ? host_.handle_lock(handle) : FarPtr{};
  }
  void unlock(FarPtr block, bool dirty) { host_.handle_unlock(block, dirty); }

 private:
  bool present_;
  platform::HostServices host_;
};

}  // namespace pcscreen::windows
