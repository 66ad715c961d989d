// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "host/driver_loader.hpp"
#include "host/memory_map.hpp"
#include "pc/core/machine_core.hpp"
#include "platform/driver_data.hpp"

namespace pcscreen::host {
namespace {

using platform::DriverDataLayout;

constexpr std::uint32_t kBase = 0x08000;  // segment 0800h

TEST(DriverLoader, PlacesTheDataSegmentAt0800AndClearsIt) {
  pc::MachineCore core;
  for (std::uint32_t a = kBase - 16; a < kBase + DriverDataLayout::kSize + 16; ++a) {
    core.memory().write8(a, 0xFF);
  }
  const auto driver = load_driver(core);
  EXPECT_EQ(driver->state().data.segment, 0x0800);
  // The driver's own initial records are in place at that segment...
  EXPECT_EQ(core.memory().read8(kBase + DriverDataLayout::kVersionText), '2');
  // ...and the rest of the segment starts cleared.
  EXPECT_EQ(core.memory().read8(kBase + DriverDataLayout::kStateBuffer), 0);
  EXPECT_EQ(core.memory().read8(kBase + DriverDataLayout::kSize - 1), 0);
  // Memory around the segment is not the loader's.
  EXPECT_EQ(core.memory().read8(kBase - 1), 0xFF);
  EXPECT_EQ(core.memory().read8(kBase + DriverDataLayout::kSize), 0xFF);
}

TEST(DriverLoader, RefusesASegmentThatIsNotRam) {
  pc::MachineCore core;
  core.memory().map_rom(0x08000, 0x4000);
  EXPECT_THROW(load_driver(core), std::logic_error);
}

}  // namespace
}  // namespace pcscreen::host
