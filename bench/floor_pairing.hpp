// SPDX-License-Identifier: MIT
#pragma once

// A case beside its floor in the same run: batches of the case and of the floor (a memcpy,
// memset or memcmp of the bytes the case is about) take turns, so that the `ratio` counter
// compares the two under the same load of the machine. The time reported is that of one batch
// of the case; the counters give each call's time in nanoseconds and their ratio, all measured
// in the thread's processor time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <string>

#include "simd/simd_path.hpp"

namespace pcscreen::bench {

// The processor time of the calling thread: on a busy machine the thread is sometimes taken
// off its core, and that time belongs to neither the case nor its floor.
struct ThreadCpuClock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<ThreadCpuClock>;
  static time_point now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(
        duration(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec)));
  }
};

template <typename Case, typename Floor>
void paired_with_floor(benchmark::State& state, int batch, Case&& run_case, Floor&& run_floor) {
  using Clock = ThreadCpuClock;
  std::chrono::duration<double> case_time{0}, floor_time{0};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int k = 0; k < batch; ++k)
      run_case();
    const auto t1 = Clock::now();
    for (int k = 0; k < batch; ++k)
      run_floor();
    const auto t2 = Clock::now();
    case_time += t1 - t0;
    floor_time += t2 - t1;
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double calls = static_cast<double>(state.iterations()) * batch;
  state.counters["case_ns"] = 1e9 * case_time.count() / calls;
  state.counters["floor_ns"] = 1e9 * floor_time.count() / calls;
  state.counters["ratio"] = case_time / floor_time;
}

// Prints beside the case's figures the vector instructions it ran with: the path of the fast
// part that the case is about (PCSCREEN_SIMD chooses a lower one than the processor's best).
inline void label_path(benchmark::State& state, simd::Path path) {
  state.SetLabel("path " + std::string(simd::path_name(path)));
}

}  // namespace pcscreen::bench
