// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/reference_host.hpp"
#include "pc/core/machine_core.hpp"
#include "platform/host_services.hpp"

namespace pcscreen::host::test_support {

// A bare machine with the reference host, reached the way the driver reaches it: through the
// driver-side HostServices wrapper and the door.
class HostTest : public ::testing::Test {
 protected:
  explicit HostTest(HostConfig config = {}) : host(core, config), services(core, host.services()) {}

  // True when exactly one error was reported and it mentions `fragment`.
  ::testing::AssertionResult one_error_mentioning(const std::string& fragment) {
    const std::vector<std::string>& errors = host.errors();
    if (errors.size() != 1) {
      return ::testing::AssertionFailure() << errors.size() << " errors reported";
    }
    if (errors[0].find(fragment) == std::string::npos) {
      return ::testing::AssertionFailure()
             << "error \"" << errors[0] << "\" lacks \"" << fragment << "\"";
    }
    return ::testing::AssertionSuccess();
  }

  pc::MachineCore core;
  ReferenceHost host;
  platform::HostServices services;
};

}  // namespace pcscreen::host::test_support
