// SPDX-License-Identifier: MIT
// Pictures of the emulated display, each beside a memcpy of the picture's RGB bytes in the same
// run (docs/PERFORMANCE.md has the goals and the figures of each path).
// The frames are painted whole (the renderer forgets its last frame first); the "one changed"
// cases show what a live front end pays when it asks for a frame after a small change.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "floor_pairing.hpp"
#include "frontend/cli/test_card.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/paint/cell_lines.hpp"
#include "frontend/render/paint/planar_decode.hpp"
#include "frontend/render/renderer.hpp"
#include "pc/core/machine.hpp"
#include "platform/regs.hpp"

namespace {

using namespace pcscreen;

constexpr int kBatch = 20;

// A machine showing a test card, and a memcpy of as many bytes as its picture has.
struct Shown {
  Shown(pc::Adapter adapter, int rows, frontend::TestCardKind kind)
      : machine(frontend::test_card_machine(adapter, rows, kind)) {
    frontend::draw_test_card(machine, kind);
    start();
  }
  // 132 columns: the CRT controller programmed for 132 characters a row, as an extended text
  // mode would leave it, with every cell written.
  struct Wide {};
  explicit Shown(Wide) : Shown(pc::Adapter::kVgaColour, 25, frontend::TestCardKind::kText) {
    const std::uint16_t index = machine.crtc().base();
    const auto data = static_cast<std::uint16_t>(index + 1);
    machine.out(index, 0x11);
    machine.out(data, static_cast<std::uint8_t>(machine.in(data)&0x7F));  // unprotect 0-7
    machine.out(index, 0x01);
    machine.out(data, 131);  // horizontal display end
    machine.out(index, 0x13);
    machine.out(data, 66);  // row offset, in words
    for (std::uint32_t i = 0; i < 132 * 25; ++i)
      machine.memory().write16(0xB8000 + 2 * i, static_cast<std::uint16_t>(0x1E00 | (i & 0xFF)));
    start();
  }
  void start() {
    renderer.render(frontend::display_hardware_of(machine));
    const std::size_t bytes = renderer.picture().image.bytes().size();
    source.assign(bytes, 0x5A);
    target.assign(bytes, 0);
  }
  void render_whole() {
    renderer.invalidate();
    benchmark::DoNotOptimize(&renderer.render(frontend::display_hardware_of(machine)));
    benchmark::ClobberMemory();
  }
  void render_after_change(std::uint32_t linear) {
    machine.memory().write8(linear, static_cast<std::uint8_t>(machine.memory().read8(linear) ^ 1));
    benchmark::DoNotOptimize(&renderer.render(frontend::display_hardware_of(machine)));
    benchmark::ClobberMemory();
  }
  void copy() {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::ClobberMemory();
  }

  pc::Machine machine;
  frontend::Renderer renderer;
  std::vector<std::uint8_t> source, target;
};

void report(benchmark::State& state, const Shown& shown) {
  const frontend::RgbImage& image = shown.renderer.picture().image;
  state.counters["width"] = image.width();
  state.counters["height"] = image.height();
  // A planar picture is the plane decode's work, a text one the cell painter's.
  bench::label_path(state, shown.renderer.picture().text ? frontend::cell_line_painter().path
                                                         : frontend::planar_row_decoder().path);
}

void BM_RenderMode12hVsMemcpy(benchmark::State& state) {
  Shown shown(pc::Adapter::kVgaColour, 25, frontend::TestCardKind::kPlanar);
  bench::paired_with_floor(
      state, kBatch, [&] { shown.render_whole(); }, [&] { shown.copy(); });
  report(state, shown);
}
BENCHMARK(BM_RenderMode12hVsMemcpy)->UseManualTime();

void BM_RenderText80x25VsMemcpy(benchmark::State& state) {
  Shown shown(pc::Adapter::kVgaColour, 25, frontend::TestCardKind::kText);
  bench::paired_with_floor(
      state, kBatch, [&] { shown.render_whole(); }, [&] { shown.copy(); });
  report(state, shown);
}
BENCHMARK(BM_RenderText80x25VsMemcpy)->UseManualTime();

// The 8 x 14 font's 28 rows and the 8 x 8 font's 43 rows (the EGA's, in 350 lines) on the VGA.
void BM_RenderText80x28VsMemcpy(benchmark::State& state) {
  Shown shown(pc::Adapter::kVgaColour, 28, frontend::TestCardKind::kText);
  bench::paired_with_floor(
      state, kBatch, [&] { shown.render_whole(); }, [&] { shown.copy(); });
  report(state, shown);
}
BENCHMARK(BM_RenderText80x28VsMemcpy)->UseManualTime();

void BM_RenderText80x43VsMemcpy(benchmark::State& state) {
  Shown shown(pc::Adapter::kVgaColour, 43, frontend::TestCardKind::kText);
  bench::paired_with_floor(
      state, kBatch, [&] { shown.render_whole(); }, [&] { shown.copy(); });
  report(state, shown);
}
BENCHMARK(BM_RenderText80x43VsMemcpy)->UseManualTime();

void BM_RenderText80x50VsMemcpy(benchmark::State& state) {
  Shown shown(pc::Adapter::kVgaColour, 50, frontend::TestCardKind::kText);
  bench::paired_with_floor(
      state, kBatch, [&] { shown.render_whole(); }, [&] { shown.copy(); });
  report(state, shown);
}
BENCHMARK(BM_RenderText80x50VsMemcpy)->UseManualTime();

void BM_RenderText132x25VsMemcpy(benchmark::State& state) {
  Shown shown{Shown::Wide{}};
  bench::paired_with_floor(
      state, kBatch, [&] { shown.render_whole(); }, [&] { shown.copy(); });
  report(state, shown);
}
BENCHMARK(BM_RenderText132x25VsMemcpy)->UseManualTime();

// One cell's character changes between frames: one character row is painted again.
void BM_RenderTextOneChangedCellVsMemcpy(benchmark::State& state) {
  Shown shown(pc::Adapter::kVgaColour, 25, frontend::TestCardKind::kText);
  bench::paired_with_floor(
      state, kBatch, [&] { shown.render_after_change(0xB8000 + (12 * 80 + 40) * 2); },
      [&] { shown.copy(); });
  report(state, shown);
}
BENCHMARK(BM_RenderTextOneChangedCellVsMemcpy)->UseManualTime();

// One plane byte changes between frames: one scan line is painted again.
void BM_RenderMode12hOneChangedByteVsMemcpy(benchmark::State& state) {
  Shown shown(pc::Adapter::kVgaColour, 25, frontend::TestCardKind::kPlanar);
  bench::paired_with_floor(
      state, kBatch,
      [&] {
        pc::Vga& vga = *shown.machine.vga();
        const std::uint16_t offset = 240 * 80 + 40;
        vga.set_planes_at(offset, vga.planes_at(offset) ^ 0x01010101u);
        benchmark::DoNotOptimize(
            &shown.renderer.render(frontend::display_hardware_of(shown.machine)));
        benchmark::ClobberMemory();
      },
      [&] { shown.copy(); });
  report(state, shown);
}
BENCHMARK(BM_RenderMode12hOneChangedByteVsMemcpy)->UseManualTime();

}  // namespace
