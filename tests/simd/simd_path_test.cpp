// SPDX-License-Identifier: MIT
#include "simd/simd_path.hpp"

#include <gtest/gtest.h>

namespace pcscreen::simd {
namespace {

struct RequestCase {
  const char* request;  // the value of PCSCREEN_SIMD, or null when it is not set
  Path best;            // what the processor runs
  Path taken;
};

void PrintTo(const RequestCase& c, std::ostream* os) {
  *os << (c.request != nullptr ? c.request : "(unset)") << " on " << path_name(c.best);
}

class RequestedPath : public testing::TestWithParam<RequestCase> {};

// A request names a path at or below the processor's best; above it, it is capped there, and
// a value that names no path (or a name in other letters) is no request.
TEST_P(RequestedPath, IsCappedAtWhatTheProcessorRuns) {
  const RequestCase& c = GetParam();
  EXPECT_EQ(requested_path(c.request, c.best), c.taken);
}

INSTANTIATE_TEST_SUITE_P(Requests, RequestedPath,
                         testing::Values(RequestCase{nullptr, Path::avx512, Path::avx512},
                                         RequestCase{nullptr, Path::portable, Path::portable},
                                         RequestCase{"portable", Path::avx512, Path::portable},
                                         RequestCase{"ssse3", Path::avx512, Path::ssse3},
                                         RequestCase{"avx2", Path::avx512, Path::avx2},
                                         RequestCase{"avx512", Path::avx512, Path::avx512},
                                         RequestCase{"avx512", Path::avx2, Path::avx2},
                                         RequestCase{"avx2", Path::ssse3, Path::ssse3},
                                         RequestCase{"ssse3", Path::portable, Path::portable},
                                         RequestCase{"portable", Path::portable, Path::portable},
                                         RequestCase{"", Path::avx2, Path::avx2},
                                         RequestCase{"AVX2", Path::avx512, Path::avx512},
                                         RequestCase{"avx2 ", Path::avx512, Path::avx512},
                                         RequestCase{"sse2", Path::ssse3, Path::ssse3}));

// The names printed beside the figures, one for each path and none twice.
TEST(PathNames, NameEachPathOnce) {
  EXPECT_EQ(path_name(Path::portable), "portable");
  EXPECT_EQ(path_name(Path::ssse3), "SSSE3");
  EXPECT_EQ(path_name(Path::avx2), "AVX2");
  EXPECT_EQ(path_name(Path::avx512), "AVX-512");
}

// The run's path is never above what the processor runs, and is the one the environment asks
// for when that is lower.
TEST(RunPath, IsWhatTheEnvironmentAsksForWithinTheProcessor) {
  EXPECT_LE(path(), best_path_of_processor());
  EXPECT_EQ(path(), requested_path(std::getenv("PCSCREEN_SIMD"), best_path_of_processor()));
#ifndef PCSCREEN_SIMD_X86
  EXPECT_EQ(best_path_of_processor(), Path::portable);
#endif
}

}  // namespace
}  // namespace pcscreen::simd
