// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "driver/driver.hpp"
#include "pc/core/machine_core.hpp"

namespace pcscreen::host {

// Loads the driver as a DOS host loads a module: its data segment (DriverDataLayout::kSize
// bytes, rounded up to whole paragraphs and cleared) goes into conventional memory at
// HostMemoryMap::kDriverSegment, and the driver is constructed over it.
std::unique_ptr<driver::Driver> load_driver(pc::MachineCore& core);

}  // namespace pcscreen::host
