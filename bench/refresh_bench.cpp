// SPDX-License-Identifier: MIT
// The refresh of a text screen on the emulated VGA, beside a memcmp of the same bytes (shadow
// against mirror) in the same run (docs/PERFORMANCE.md has the goals and the figures of each
// path). The 80 x 50 and 132 x 25 screens show how the cost grows with the screen.
//
// Each case runs twice: on its own, and as a pair with the memcmp, batches of each taking
// turns, so that the `ratio` counter compares the two under the same load of the machine.
#include <benchmark/benchmark.h>

#include <cstring>
#include <span>

#include "floor_pairing.hpp"
#include "host/session.hpp"
#include "screen/image_compare.hpp"
#include "screen/refresh.hpp"
#include "state/driver_state.hpp"

namespace {

using namespace pcscreen;

constexpr int kBatch = 2000;

pc::MachineConfig vga_with_rows(int rows) {
  pc::MachineConfig config = pc::MachineConfig::profile(pc::Adapter::kVgaColour);
  config.text_rows = rows;
  return config;
}

// A started driver whose screen is drawn and displayed, with direct views of both images.
struct DrawnScreen {
  explicit DrawnScreen(int columns = 80, int rows = 25) : session(vga_with_rows(rows)) {
    // A BIOS with wider text modes records the columns of the mode it set; the driver takes
    // them from there.
    if (columns != 80)
      session.machine().memory().write16(0x44A, static_cast<std::uint16_t>(columns));
    session.client().init("");
    cols = state().display.max_cols;
    lines = state().display.max_rows;
    bytes = static_cast<std::size_t>(cols) * lines * 2;
    session.client().fill_rect(0, 0, static_cast<std::int16_t>(cols),
                               static_cast<std::int16_t>(lines), '.', 0x1700);
    shadow = image(state().life.shadow);
    mirror = image(state().life.mirror);
  }
  driver::DriverState& state() { return session.driver().state(); }
  std::span<std::uint8_t> image(FarPtr at) {
    return session.machine().memory().ram_span(at.linear(), bytes);
  }
  void refresh_screen() {
    screen::refresh(state(), 0, 0, static_cast<std::int16_t>(cols),
                    static_cast<std::int16_t>(lines));
  }
  std::uint8_t* middle_cell() { return &shadow[((lines / 2) * cols + cols / 2) * 2]; }

  host::Session session;
  int cols = 0;
  int lines = 0;
  std::size_t bytes = 0;
  std::span<std::uint8_t> shadow;
  std::span<std::uint8_t> mirror;
};

void compare_screens(DrawnScreen& s) {
  int result = std::memcmp(s.shadow.data(), s.mirror.data(), s.bytes);
  benchmark::DoNotOptimize(result);
  benchmark::ClobberMemory();
}

void BM_Memcmp4000(benchmark::State& bench) {
  DrawnScreen s;
  for (auto _ : bench)
    compare_screens(s);
  bench.SetLabel("C library");
}
BENCHMARK(BM_Memcmp4000);

// The search alone, without the refresh around it: what the compare of the vector path costs
// against the C library's.
void BM_ImageSearchUnchangedVsMemcmp(benchmark::State& bench) {
  DrawnScreen s;
  const screen::ImageSearch& search = screen::image_search();
  bench::paired_with_floor(
      bench, kBatch,
      [&] {
        std::size_t first = search.first(s.shadow.data(), s.mirror.data(), s.bytes);
        benchmark::DoNotOptimize(first);
        benchmark::ClobberMemory();
      },
      [&] { compare_screens(s); });
  bench::label_path(bench, search.path);
}
BENCHMARK(BM_ImageSearchUnchangedVsMemcmp)->UseManualTime();

void unchanged(DrawnScreen& s) {
  s.refresh_screen();
  benchmark::ClobberMemory();
}

void one_changed_cell(DrawnScreen& s) {
  *s.middle_cell() ^= 0x01;  // the host draws one cell in the middle of the screen
  s.refresh_screen();
  benchmark::ClobberMemory();
}

void one_changed_line(DrawnScreen& s) {
  std::uint8_t* line = &s.shadow[static_cast<std::size_t>(s.lines / 2 * s.cols * 2)];
  for (int col = 0; col < s.cols; ++col)
    line[col * 2] ^= 0x01;
  s.refresh_screen();
  benchmark::ClobberMemory();
}

void full_after_invalidate(DrawnScreen& s) {
  screen::invalidate(s.state());
  screen::flush(s.state());
  benchmark::ClobberMemory();
}

template <typename Case>
void paired_with_memcmp(benchmark::State& bench, DrawnScreen& s, Case refresh_case) {
  bench::paired_with_floor(
      bench, kBatch, [&] { refresh_case(s); }, [&] { compare_screens(s); });
  bench.counters["cells"] = s.cols * s.lines;
  bench::label_path(bench, screen::image_search().path);
}

#define REFRESH_CASE(name, body)                             \
  void BM_Refresh##name(benchmark::State& bench) {           \
    DrawnScreen s;                                           \
    for (auto _ : bench)                                     \
      body(s);                                               \
    bench::label_path(bench, screen::image_search().path);   \
  }                                                          \
  BENCHMARK(BM_Refresh##name);                               \
  void BM_Refresh##name##VsMemcmp(benchmark::State& bench) { \
    DrawnScreen s;                                           \
    paired_with_memcmp(bench, s, body);                      \
  }                                                          \
  BENCHMARK(BM_Refresh##name##VsMemcmp)->UseManualTime();

REFRESH_CASE(Unchanged, unchanged)
REFRESH_CASE(OneChangedCell, one_changed_cell)
REFRESH_CASE(OneChangedLine, one_changed_line)
REFRESH_CASE(FullAfterInvalidate, full_after_invalidate)

// How the cost grows with the screen: the same cases on 80 x 50 and 132 x 25.
#define SIZED_CASE(name, body, columns, rows)                                     \
  void BM_Refresh##name##_##columns##x##rows##VsMemcmp(benchmark::State& bench) { \
    DrawnScreen s(columns, rows);                                                 \
    paired_with_memcmp(bench, s, body);                                           \
  }                                                                               \
  BENCHMARK(BM_Refresh##name##_##columns##x##rows##VsMemcmp)->UseManualTime();

SIZED_CASE(Unchanged, unchanged, 80, 50)
SIZED_CASE(OneChangedCell, one_changed_cell, 80, 50)
SIZED_CASE(Unchanged, unchanged, 132, 25)
SIZED_CASE(OneChangedCell, one_changed_cell, 132, 25)

}  // namespace
