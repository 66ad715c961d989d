// The refresh of an 80 x 25 screen on the emulated VGA, beside a memcmp of the same 4000 bytes
// (shadow against mirror) in the same run. Goals: an unchanged refresh within 1.5x of the
// memcmp, a refresh with one changed cell within 10x.
//
// Each case runs twice: on its own, and as a pair with the memcmp, batches of each taking
// turns, so that the `ratio` counter compares the two under the same load of the machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <span>

#include "driver/driver_state.hpp"
#include "host/session.hpp"
#include "screen/refresh.hpp"

namespace {

using namespace pcscreen;

constexpr std::size_t kScreenBytes = 80 * 25 * 2;

// A started driver whose screen is drawn and displayed, with direct views of both images.
struct DrawnScreen {
  DrawnScreen() : session(pc::MachineConfig::profile(pc::Adapter::kVgaColour)) {
    session.client().init("");
    session.client().fill_rect(0, 0, 80, 25, '.', 0x1700);
    shadow = image(state().life.shadow);
    mirror = image(state().life.mirror);
  }
  driver::DriverState& state() { return session.driver().state(); }
  std::span<std::uint8_t> image(FarPtr at) {
    return session.machine().memory().ram_span(at.linear(), kScreenBytes);
  }
  void refresh_screen() { screen::refresh(state(), 0, 0, 80, 25); }

  host::Session session;
  std::span<std::uint8_t> shadow;
  std::span<std::uint8_t> mirror;
};

void compare_screens(DrawnScreen& s) {
  int result = std::memcmp(s.shadow.data(), s.mirror.data(), kScreenBytes);
  benchmark::DoNotOptimize(result);
  benchmark::ClobberMemory();
}

void BM_Memcmp4000(benchmark::State& bench) {
  DrawnScreen s;
  for (auto _ : bench)
    compare_screens(s);
}
BENCHMARK(BM_Memcmp4000);

// Batches of `refresh_case` and of the memcmp in turn. The time reported is that of one batch
// of refreshes; the counters give each call's time and their ratio.
template <typename RefreshCase>
void paired_with_memcmp(benchmark::State& bench, RefreshCase refresh_case) {
  constexpr int kBatch = 2000;
  using Clock = std::chrono::steady_clock;
  DrawnScreen s;
  std::chrono::duration<double> refresh_time{0}, memcmp_time{0};
  for (auto _ : bench) {
    const auto t0 = Clock::now();
    for (int k = 0; k < kBatch; ++k)
      refresh_case(s);
    const auto t1 = Clock::now();
    for (int k = 0; k < kBatch; ++k)
      compare_screens(s);
    const auto t2 = Clock::now();
    refresh_time += t1 - t0;
    memcmp_time += t2 - t1;
    bench.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double calls = static_cast<double>(bench.iterations()) * kBatch;
  bench.counters["refresh_ns"] = 1e9 * refresh_time.count() / calls;
  bench.counters["memcmp_ns"] = 1e9 * memcmp_time.count() / calls;
  bench.counters["ratio"] = refresh_time / memcmp_time;
}

void unchanged(DrawnScreen& s) {
  s.refresh_screen();
  benchmark::ClobberMemory();
}

void one_changed_cell(DrawnScreen& s) {
  s.shadow[(12 * 80 + 40) * 2] ^= 0x01;  // the host draws one cell in the middle of the screen
  s.refresh_screen();
  benchmark::ClobberMemory();
}

void one_changed_line(DrawnScreen& s) {
  std::uint8_t* line = &s.shadow[12 * 80 * 2];
  for (int col = 0; col < 80; ++col)
    line[col * 2] ^= 0x01;
  s.refresh_screen();
  benchmark::ClobberMemory();
}

void full_after_invalidate(DrawnScreen& s) {
  screen::invalidate(s.state());
  screen::flush(s.state());
  benchmark::ClobberMemory();
}

#define REFRESH_CASE(name, body)                             \
  void BM_Refresh##name(benchmark::State& bench) {           \
    DrawnScreen s;                                           \
    for (auto _ : bench)                                     \
      body(s);                                               \
  }                                                          \
  BENCHMARK(BM_Refresh##name);                               \
  void BM_Refresh##name##VsMemcmp(benchmark::State& bench) { \
    paired_with_memcmp(bench, body);                         \
  }                                                          \
  BENCHMARK(BM_Refresh##name##VsMemcmp)->UseManualTime();

REFRESH_CASE(Unchanged, unchanged)
REFRESH_CASE(OneChangedCell, one_changed_cell)
REFRESH_CASE(OneChangedLine, one_changed_line)
REFRESH_CASE(FullAfterInvalidate, full_after_invalidate)

}  // namespace
