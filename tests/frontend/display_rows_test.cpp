// SPDX-License-Identifier: MIT
#include "frontend/render/frames/display_rows.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "pc/core/machine.hpp"

namespace pcscreen::frontend {
namespace {

// Only adapters listed here are compared, so a new one has to be added by hand.
constexpr pc::Adapter kAdapters[] = {
    pc::Adapter::kMda,        pc::Adapter::kHercules, pc::Adapter::kCga,
    pc::Adapter::kEgaColour,  pc::Adapter::kEgaMono,  pc::Adapter::kEgaCgaMonitor,
    pc::Adapter::kMcgaColour, pc::Adapter::kMcgaMono, pc::Adapter::kMcgaDigital,
    pc::Adapter::kVgaColour,  pc::Adapter::kVgaMono};

// The command line refuses a row count before it builds a machine; it must refuse exactly
// what the machine itself cannot power on with.
TEST(DisplayRows, AgreeWithWhatTheMachineCanShow) {
  for (pc::Adapter adapter : kAdapters) {
    for (int rows : {25, 28, 43, 50}) {
      pc::MachineConfig config = pc::MachineConfig::profile(adapter);
      config.text_rows = rows;
      bool machine_shows = true;
      try {
        pc::Machine machine(config);
        // Powering on is not enough: a machine that starts with another row count also counts as
        // not showing the one asked for.
        machine_shows = machine.text_rows() == rows;
      } catch (const std::invalid_argument&) {
        machine_shows = false;
      }
      EXPECT_EQ(adapter_shows_rows(adapter, rows), machine_shows)
          << pc::adapter_name(adapter) << " with " << rows << " rows";
    }
  }
}

TEST(DisplayRows, DescribeTheChoicesForMessages) {
  EXPECT_EQ(describe_rows(pc::Adapter::kMda), "25 rows only");
  EXPECT_EQ(describe_rows(pc::Adapter::kEgaColour), "25 or 43 rows");
  EXPECT_EQ(describe_rows(pc::Adapter::kVgaColour), "25, 28, 43 or 50 rows");
}

}  // namespace
}  // namespace pcscreen::frontend
