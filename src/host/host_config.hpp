// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::host {

// How the reference host is set up for one run.
struct HostConfig {
  std::uint16_t chunk_bytes = 8192;  // size of one handle block, as published in the table
  std::uint16_t handle_count = 32;   // handles available before handle_alloc answers FFFFh
  bool throw_on_error = false;       // a host-side error also throws HostError at once
};

}  // namespace pcscreen::host
