// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "host/memory_map.hpp"
#include "host/session.hpp"
#include "pc/core/machine_config.hpp"
#include "platform/driver_data.hpp"

namespace pcscreen::host {
namespace {

// Runs a whole session, from building the machine to terminating the driver, on each listed
// adapter, then checks what the client reads back and how the host configuration is passed on.
// Control goes through the session's client, and the results are read from its host and machine.
class SessionOnEveryAdapter : public ::testing::TestWithParam<pc::Adapter> {};

// The host's memory map fits every machine: its page frame is plain RAM and the driver and
// host segments are free, so the session builds and the driver starts and stops cleanly.
TEST_P(SessionOnEveryAdapter, StartsAndTerminatesWithoutLeaksOrHostErrors) {
  Session session(pc::MachineConfig::profile(GetParam()));
  Client& client = session.client();
  EXPECT_EQ(client.init(""), 0);
  // Without this, a driver that allocated nothing would also pass the leak check after terminate.
  EXPECT_GT(session.host().live_blocks(), 0u);  // the screen images
  EXPECT_EQ(client.terminate(), 0);
  EXPECT_EQ(session.host().live_blocks(), 0u);
  EXPECT_EQ(session.host().live_handles(), 0u);
  EXPECT_TRUE(session.host().errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Host, SessionOnEveryAdapter,
                         ::testing::Values(pc::Adapter::kMda, pc::Adapter::kHercules,
                                           pc::Adapter::kCga, pc::Adapter::kEgaColour,
                                           pc::Adapter::kEgaMono, pc::Adapter::kEgaCgaMonitor,
                                           pc::Adapter::kMcgaColour, pc::Adapter::kMcgaMono,
                                           pc::Adapter::kMcgaDigital, pc::Adapter::kVgaColour,
                                           pc::Adapter::kVgaMono),
                         [](const auto& adapter_info) {
                           std::string name(pc::adapter_name(adapter_info.param));
                           for (char& ch : name) {
                             // Test names may not contain a hyphen, so a name such as x-y becomes
                             // x_y.
                             if (ch == '-') ch = '_';
                           }
                           return name;
                         });

TEST(Session, TheClientReadsTheVersionInitReturns) {
  Session session;
  session.client().init(std::nullopt);
  // Stops the test when there is no pointer, since the next statement dereferences it.
  ASSERT_TRUE(session.client().version_pointer().has_value());
  EXPECT_EQ(*session.client().version_pointer(),
            (FarPtr{platform::DriverDataLayout::kVersionText, HostMemoryMap::kDriverSegment}));
  EXPECT_EQ(session.client().version(), "2.03");
}

TEST(Session, PassesTheHostConfiguration) {
  Session session({}, HostConfig{.chunk_bytes = 4096, .handle_count = 2});
  EXPECT_EQ(session.host().config().chunk_bytes, 4096);
  // 28h is the chunk size word of the services table. Reading it from machine memory shows that
  // 4096 reached the table the driver uses, and not just the host's configuration object.
  EXPECT_EQ(session.machine().memory().read16(session.host().services().linear() + 0x28), 4096);
}

}  // namespace
}  // namespace pcscreen::host
