// SPDX-License-Identifier: MIT
// FN_TERMINATE puts back every vector it hooked before it calls the host to give the images
// back: a free that never returns (here a service table the host overwrote, which faults the
// emulated PC) must not leave interrupt 1Ch pointing into the driver.
#include <gtest/gtest.h>

#include <array>

#include "host/session.hpp"
#include "pc/core/machine_fault.hpp"
#include "platform/host_services.hpp"
#include "screen/presentation.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::reliability {
namespace {

constexpr std::array<std::uint8_t, 3> kHookedVectors{0x1B, 0x1C, 0x23};

struct Path {
  const char* name;
  FarPtr free_entry;  // what the host leaves in its table's free entry
  bool suspend_first;
};

class TerminateVectorsFirst : public ::testing::TestWithParam<Path> {};

TEST_P(TerminateVectorsFirst, NoVectorPointsIntoTheDriverWhenFreeFaults) {
  host::Session session(pc::MachineConfig::profile(pc::Adapter::kVgaColour));
  pc::Machine& machine = session.machine();
  std::array<FarPtr, kHookedVectors.size()> before{};
  for (std::size_t i = 0; i < kHookedVectors.size(); ++i)
    before[i] = machine.vector(kHookedVectors[i]);

  ASSERT_EQ(session.client().init("G"), 0);
  ASSERT_TRUE(screen::graphics_active(session.driver().state()));
  for (std::size_t i = 0; i < kHookedVectors.size(); ++i)
    ASSERT_NE(machine.vector(kHookedVectors[i]), before[i]) << "vector " << int{kHookedVectors[i]};
  const std::uint32_t table = session.host().services().linear();

  machine.memory().write32(table + platform::HostServicesLayout::kFree,
                           GetParam().free_entry.packed());
  if (GetParam().suspend_first) {
    // The suspend faults on its first free too; it keeps graphics and the timer hook.
    EXPECT_THROW(session.client().suspend(), pc::MachineFault);
    EXPECT_NE(machine.vector(0x1C), before[1]);
  }
  EXPECT_THROW(session.client().terminate(), pc::MachineFault);
  for (std::size_t i = 0; i < kHookedVectors.size(); ++i)
    EXPECT_EQ(machine.vector(kHookedVectors[i]), before[i]) << "vector " << int{kHookedVectors[i]};
}

INSTANTIATE_TEST_SUITE_P(Tables, TerminateVectorsFirst,
                         ::testing::Values(Path{"null_free", FarPtr{}, false},
                                           Path{"wild_free", FarPtr{0x5678, 0x1234}, false},
                                           Path{"suspended_then_wild_free", FarPtr{0x5678, 0x1234},
                                                true}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace pcscreen::reliability
