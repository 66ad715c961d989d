// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>

#include "api/c/c_api_cases.h"

namespace {

// Windows open on SDL's dummy video driver (which loads no GL libraries) and sound goes
// nowhere, with or without a display.
const bool kHeadlessSdl = [] {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  return true;
}();

// Each case of the C test, written in C against pcscreen.h alone, as one test.
class CInterface : public ::testing::TestWithParam<std::size_t> {};

TEST_P(CInterface, Case) {
  const c_api_case& test_case = c_api_cases[GetParam()];
  const std::string temp_dir = ::testing::TempDir();
  const char* failure = test_case.run(temp_dir.c_str());
  EXPECT_EQ(failure, nullptr) << test_case.name << ": " << failure;
}

INSTANTIATE_TEST_SUITE_P(Calls, CInterface, ::testing::Range<std::size_t>(0, c_api_case_count),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                           return std::string(c_api_cases[param.param].name);
                         });

// The port's cases, the same way.
class CPort : public ::testing::TestWithParam<std::size_t> {};

TEST_P(CPort, Case) {
  const c_api_case& test_case = c_port_cases[GetParam()];
  const std::string temp_dir = ::testing::TempDir();
  const char* failure = test_case.run(temp_dir.c_str());
  EXPECT_EQ(failure, nullptr) << test_case.name << ": " << failure;
}

INSTANTIATE_TEST_SUITE_P(Helpers, CPort, ::testing::Range<std::size_t>(0, c_port_case_count),
                         [](const ::testing::TestParamInfo<std::size_t>& param) {
                           return std::string(c_port_cases[param.param].name);
                         });

}  // namespace
