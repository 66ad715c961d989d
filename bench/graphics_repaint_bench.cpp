// SPDX-License-Identifier: MIT
// The full repaint in the graphics mode: a whole-screen FN_FILL_RECT with a new attribute on an
// 80 x 25 screen in mode 12h, beside a memset of the 153,600 plane bytes (four planes of 38,400)
// in the same run (docs/PERFORMANCE.md has the goal). Every glyph line costs the emulated VGA two
// port writes (the bit mask) and one memory write in write mode 2; the label names the path of
// the VGA's stores of a row's glyph lines.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "floor_pairing.hpp"
#include "host/session.hpp"
#include "pc/video/vga_planes.hpp"

namespace {

using namespace pcscreen;

constexpr std::size_t kPlaneBytes = 4 * 38'400;

struct GraphicsScreen {
  GraphicsScreen()
      : session(pc::MachineConfig::profile(pc::Adapter::kVgaColour)), planes(kPlaneBytes) {
    session.client().init("G");
  }
  void repaint() {
    // Alternating attributes, so that every cell changes and is painted again.
    attribute = attribute == 0x1F ? 0x2E : 0x1F;
    session.client().fill_rect(0, 0, 80, 25, 'A', static_cast<std::uint16_t>(attribute << 8));
    benchmark::ClobberMemory();
  }
  void clear_planes() {
    std::memset(planes.data(), ++fill, planes.size());
    benchmark::ClobberMemory();
  }

  host::Session session;
  std::vector<std::uint8_t> planes;
  std::uint8_t attribute = 0x1F;
  std::uint8_t fill = 0;
};

void BM_GraphicsRepaintVsMemset(benchmark::State& state) {
  GraphicsScreen screen;
  bench::paired_with_floor(
      state, 4, [&] { screen.repaint(); }, [&] { screen.clear_planes(); });
  bench::label_path(state, pc::VgaPlanes::block_store_path());
}
BENCHMARK(BM_GraphicsRepaintVsMemset)->UseManualTime();

}  // namespace
