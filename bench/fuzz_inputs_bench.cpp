// SPDX-License-Identifier: MIT
// The cheap machine: a booted session put back by its snapshot, against building and booting a
// new one; and fuzzer inputs (driver call sequences from the committed corpus) run one after
// another, each on a fresh PC. Goal: at least 1,000 call-sequence inputs a second per core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "driver_calls/driver_call_runner.hpp"
#include "host/session.hpp"
#include "host/session_snapshot.hpp"

namespace {

using namespace pcscreen;

void BM_SessionBuildAndBoot(benchmark::State& bench) {
  for (auto _ : bench) {
    host::Session session;
    benchmark::DoNotOptimize(&session);
  }
}
BENCHMARK(BM_SessionBuildAndBoot)->Unit(benchmark::kMicrosecond);

// The restore alone: every byte of RAM, the VGA, every device, the host and the driver put
// back, whatever ran since (here a started driver in graphics, so the routines bound at
// start-up go as well, every other time).
void BM_SessionRestore(benchmark::State& bench) {
  host::Session session;
  const host::SessionSnapshot booted(session);
  session.client().init("G");
  const host::SessionSnapshot started(session);
  bool flip = false;
  for (auto _ : bench) {
    (flip ? booted : started).restore(session);
    flip = !flip;
  }
}
BENCHMARK(BM_SessionRestore)->Unit(benchmark::kMicrosecond);

std::vector<std::vector<std::uint8_t>> corpus() {
  std::vector<std::vector<std::uint8_t>> inputs;
  const std::filesystem::path dir =
      std::filesystem::path(PCSCREEN_SOURCE_DIR) / "fuzz/corpus/driver_calls";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return inputs;
}

// The committed corpus, input after input, as the fuzzer runs them (the invariants checked).
void BM_DriverCallInputs(benchmark::State& bench) {
  const std::vector<std::vector<std::uint8_t>> inputs = corpus();
  fuzz::DriverCallRunner runner;
  for (const auto& input : inputs)  // every machine booted once, as in a fuzzing run
    runner.run(input);
  std::size_t next = 0;
  for (auto _ : bench) {
    const fuzz::RunReport report = runner.run(inputs[next]);
    if (!report.violations.empty()) bench.SkipWithError(report.violations.front().c_str());
    next = (next + 1) % inputs.size();
  }
  bench.SetItemsProcessed(static_cast<std::int64_t>(bench.iterations()));
}
BENCHMARK(BM_DriverCallInputs)->Unit(benchmark::kMicrosecond);

}  // namespace
