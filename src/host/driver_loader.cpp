// SPDX-License-Identifier: MIT
#include "host/driver_loader.hpp"

#include <stdexcept>

#include "host/host_memory.hpp"
#include "host/memory_map.hpp"
#include "platform/driver_data.hpp"

namespace pcscreen::host {

// Makes sure the driver's data range is directly addressable RAM, clears it, and only then
// constructs the driver over that segment.
std::unique_ptr<driver::Driver> load_driver(pc::MachineCore& core) {
  constexpr std::uint32_t kParagraph = 16;
  // Rounds up to the next multiple of 16: a size of 33 would give 48, while 32 stays 32.
  constexpr std::uint32_t bytes =
      (platform::DriverDataLayout::kSize + kParagraph - 1) / kParagraph * kParagraph;
  const std::uint32_t base = static_cast<std::uint32_t>(HostMemoryMap::kDriverSegment) * 16;
  if (core.memory().ram_span(base, bytes).empty()) {
    throw std::logic_error("the driver's data segment at 0800:0000 must lie in plain RAM");
  }
  fill_memory(core.memory(), base, bytes, 0);
  return std::make_unique<driver::Driver>(core, HostMemoryMap::kDriverSegment);
}

}  // namespace pcscreen::host
