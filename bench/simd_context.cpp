// SPDX-License-Identifier: MIT
// The run's vector path, in the context that a benchmark run prints before its figures; the
// cases whose fast part has twins of its own also print the path that part took.
#include <benchmark/benchmark.h>

#include <string>

#include "simd/simd_path.hpp"

namespace {

[[maybe_unused]] const bool kPathInContext = [] {
  benchmark::AddCustomContext("vector path",
                              std::string(pcscreen::simd::path_name(pcscreen::simd::path())));
  return true;
}();

}  // namespace
