// SPDX-License-Identifier: MIT
// After FN_TERMINATE the driver is ended: nothing it does afterwards may switch the display into
// graphics or leave the timer vector pointing into it.
#include <gtest/gtest.h>

#include "host/session.hpp"
#include "screen/presentation.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::reliability {
namespace {

constexpr std::uint8_t kTickVector = 0x1C;

struct EndedDriver {
  EndedDriver() : session(pc::MachineConfig::profile(pc::Adapter::kVgaColour)) {}

  driver::DriverState& state() { return session.driver().state(); }
  pc::Machine& machine() { return session.machine(); }
  host::Client& client() { return session.client(); }

  FarPtr open_window_with_planes() {
    const std::uint32_t size = client().measure_window(10, 5, 20, 8, 4);
    const FarPtr record = session.host().program_alloc(size);
    client().open_window(record, 0x1700);
    return record;
  }

  host::Session session;
};

// Started with option G (graphics until FN_TERMINATE), or on text with a graphics window.
class GraphicsAfterTerminate : public ::testing::TestWithParam<const char*> {};

TEST_P(GraphicsAfterTerminate, AWindowWithPlanesDoesNotEnterGraphics) {
  EndedDriver d;
  const FarPtr host_tick = d.machine().vector(kTickVector);
  ASSERT_EQ(d.client().init(GetParam()), 0);
  if (std::string_view(GetParam()).empty()) d.open_window_with_planes();
  ASSERT_TRUE(screen::graphics_active(d.state()));
  ASSERT_EQ(d.client().terminate(), 0);
  ASSERT_EQ(d.machine().vector(kTickVector), host_tick);
  const std::uint8_t text_mode = d.machine().bios_byte(0x49);

  const FarPtr record = d.open_window_with_planes();
  EXPECT_FALSE(screen::graphics_active(d.state()));
  EXPECT_EQ(d.machine().bios_byte(0x49), text_mode);
  EXPECT_EQ(d.machine().vector(kTickVector), host_tick);
  EXPECT_NE(d.state().current_window, record) << "the window joined the graphics chain";

  d.client().swap_window(record);
  d.client().close_window(record);
  d.client().terminate();
  EXPECT_FALSE(screen::graphics_active(d.state()));
  EXPECT_EQ(d.machine().bios_byte(0x49), text_mode);
  EXPECT_EQ(d.machine().vector(kTickVector), host_tick);
  EXPECT_TRUE(d.session.host().errors().empty());
}

INSTANTIATE_TEST_SUITE_P(StartOptions, GraphicsAfterTerminate, ::testing::Values("G", ""));

// The suspended driver is still started: a window with planes enters graphics as before, and
// FN_TERMINATE takes it and its timer hook away.
TEST(GraphicsAfterSuspend, AWindowStillEntersGraphicsAndTerminateLeavesIt) {
  EndedDriver d;
  const FarPtr host_tick = d.machine().vector(kTickVector);
  ASSERT_EQ(d.client().init(""), 0);
  ASSERT_EQ(d.client().suspend(), 0);
  d.open_window_with_planes();
  EXPECT_TRUE(screen::graphics_active(d.state()));
  EXPECT_NE(d.machine().vector(kTickVector), host_tick);
  ASSERT_EQ(d.client().terminate(), 0);
  EXPECT_FALSE(screen::graphics_active(d.state()));
  EXPECT_EQ(d.machine().vector(kTickVector), host_tick);
}

}  // namespace
}  // namespace pcscreen::reliability
