// SPDX-License-Identifier: MIT
// The web build's benchmarks, run in a page by web/bench/run-benchmarks.mjs: each case beside
// its floor in the same module (a memcpy or memset of the bytes the case is about), in turns,
// as bench/floor_pairing.hpp does natively. Each function fills `out` with the case's and the
// floor's nanoseconds per call and returns their ratio.
#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frontend/cli/test_card.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "host/session.hpp"
#include "pc/core/machine.hpp"

namespace {

using namespace pcscreen;
using Clock = std::chrono::steady_clock;

// The floor runs `floor_batch` times for each run of the case's batch, so that both batches are
// long against the browser's coarse clock (performance.now counts in 0.1 ms steps).
template <typename Case, typename Floor>
double paired(int rounds, int batch, int floor_batch, double* out, Case&& run_case,
              Floor&& run_floor) {
  std::chrono::duration<double> case_time{0};
  std::chrono::duration<double> floor_time{0};
  for (int round = 0; round < rounds; ++round) {
    const auto t0 = Clock::now();
    for (int k = 0; k < batch; ++k)
      run_case();
    const auto t1 = Clock::now();
    for (int k = 0; k < floor_batch; ++k)
      run_floor();
    const auto t2 = Clock::now();
    case_time += t1 - t0;
    floor_time += t2 - t1;
  }
  out[0] = 1e9 * case_time.count() / (static_cast<double>(rounds) * batch);
  out[1] = 1e9 * floor_time.count() / (static_cast<double>(rounds) * floor_batch);
  return out[0] / out[1];
}

// Keeps the compiler from dropping work whose result nobody reads. The floors are the plain
// memcpy and memset a program compiles to (called through a pointer instead, they reach the
// C library's generic loop, many times slower, which would flatter every ratio).
volatile std::uint8_t sink;

}  // namespace

extern "C" {

// An 80 x 25 text frame (720 x 400) painted whole, beside a memcpy of its RGB bytes.
EMSCRIPTEN_KEEPALIVE double pcscreen_bench_text_frame(int rounds, double* out) {
  pc::Machine machine(
      frontend::test_card_machine(pc::Adapter::kVgaColour, 25, frontend::TestCardKind::kText));
  frontend::draw_test_card(machine, frontend::TestCardKind::kText);
  frontend::Renderer renderer;
  renderer.render(frontend::display_hardware_of(machine));
  const std::size_t bytes = renderer.picture().image.bytes().size();
  std::vector<std::uint8_t> source(bytes, 0x5A);
  std::vector<std::uint8_t> target(bytes, 0);
  return paired(
      rounds, 40, 400, out,
      [&] {
        renderer.invalidate();
        sink = renderer.render(frontend::display_hardware_of(machine)).image.row(399)[0];
      },
      [&] {
        std::memcpy(target.data(), source.data(), source.size());
        sink = target[bytes / 2];
        ++source[bytes / 3];
      });
}

// The full repaint in mode 12h: a whole-screen FN_FILL_RECT with a new attribute, beside a
// memset of the 153,600 plane bytes.
EMSCRIPTEN_KEEPALIVE double pcscreen_bench_graphics_repaint(int rounds, double* out) {
  host::Session session(pc::MachineConfig::profile(pc::Adapter::kVgaColour));
  session.client().init("G");
  std::vector<std::uint8_t> planes(4 * 38'400);
  std::uint8_t attribute = 0x1F;
  std::uint8_t fill = 0;
  return paired(
      rounds, 8, 400, out,
      [&] {
        attribute = attribute == 0x1F ? 0x2E : 0x1F;
        session.client().fill_rect(0, 0, 80, 25, 'A', static_cast<std::uint16_t>(attribute << 8));
      },
      [&] {
        std::memset(planes.data(), ++fill, planes.size());
        sink = planes[planes.size() / 2];
      });
}

}  // extern "C"
