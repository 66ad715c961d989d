// SPDX-License-Identifier: MIT
// The graphics mode as a picture at the terminal's size: CPU per full frame, and the bytes of
// a full frame and of a one-cell change, for kitty and sixel at two cell sizes and a large
// terminal (docs/PERFORMANCE.md has the figures).
#include <benchmark/benchmark.h>

#include <string>

#include "frontend/terminal/output/terminal_encoder.hpp"
#include "host/session.hpp"

namespace {

using namespace pcscreen;
using frontend::terminal::ColourDepth;
using frontend::terminal::GraphicsView;
using frontend::terminal::TerminalCaps;
using frontend::terminal::TerminalEncoder;

// The driver's graphics screen with a page of text, a frame and a band.
struct Screen {
  Screen() : session(pc::MachineConfig::profile(pc::Adapter::kVgaColour)) {
    session.client().init("G");
    for (std::uint16_t row = 0; row < 25; ++row) {
      session.client().write_text(0, row, "The quick brown fox jumps over the lazy dog 0123456789",
                                  static_cast<std::uint16_t>((0x10 + row % 7) << 8 | 0x0F00));
    }
    session.client().xor_band(200, 150, 120, 40);
  }
  host::Session session;
};

void pictures(benchmark::State& state, GraphicsView view) {
  const int cols = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  Screen screen;
  TerminalEncoder encoder(TerminalCaps{.colours = ColourDepth::kTrueColour,
                                       .cols = cols,
                                       .rows = rows,
                                       .graphics = view,
                                       .kitty_graphics = view == GraphicsView::kKitty,
                                       .cell_width = static_cast<int>(state.range(2)),
                                       .cell_height = static_cast<int>(state.range(3))});
  std::size_t full = 0;
  for (auto _ : state) {
    encoder.invalidate();
    full = encoder.update(screen.session.machine()).size();
    benchmark::DoNotOptimize(full);
  }
  screen.session.client().write_text(40, 12, "Q", 0x2F00);
  const std::size_t change = encoder.update(screen.session.machine()).size();
  state.counters["bytes_full"] = static_cast<double>(full);
  state.counters["bytes_one_cell"] = static_cast<double>(change);
}

void BM_KittyPicture(benchmark::State& state) {
  pictures(state, GraphicsView::kKitty);
}
void BM_SixelPicture(benchmark::State& state) {
  pictures(state, GraphicsView::kSixel);
}
// Columns, rows, cell width, cell height.
BENCHMARK(BM_KittyPicture)
    ->Args({80, 30, 8, 16})
    ->Args({80, 25, 10, 20})
    ->Args({200, 60, 10, 20})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixelPicture)
    ->Args({80, 30, 8, 16})
    ->Args({80, 25, 10, 20})
    ->Args({200, 60, 10, 20})
    ->Unit(benchmark::kMillisecond);

}  // namespace
