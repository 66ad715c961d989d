// SPDX-License-Identifier: MIT
// The terminal's graphics views against libchafa on the same frames, in one run: the editor
// in its graphics view and the planar test card, each as a 640 x 480 picture, at 100 x 30 and
// 160 x 50 cells, with the quadrant symbol set (space, full, half and quadrant blocks) and
// 24-bit colour on both sides.
// - chafa: the picture goes into a canvas of that size (one thread) and is printed. chafa
//   keeps no picture of what the terminal shows, so a frame with one changed cell costs a
//   whole print again.
// - blocks: TerminalEncoder's `blocks` view, the picture split into the cells and each cell's
//   symbol chosen exactly.
// - text: the recovered-text view, one terminal cell for each character cell (80 x 25 or
//   80 x 30 of the larger terminal), pictures among it as blocks.
// - kitty: the kitty graphics view with cells of 10 x 20 pixels, for scale (a change sends
//   the whole image again).
// Each iteration is one full frame (the PC's picture read and rendered too, on our side;
// chafa is handed the rendered picture). The counters: bytes of a full frame, bytes of the
// frame after one character cell of the screen changed (its 8 x 16 dots inverted), and, for
// chafa and blocks, the squared RGB error per dot of the cells they chose against the picture.
#include <benchmark/benchmark.h>
#include <chafa.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "apps/edit/edit_app.hpp"
#include "frontend/cli/test_card.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "frontend/terminal/output/block_picture.hpp"
#include "frontend/terminal/output/terminal_encoder.hpp"
#include "host/session.hpp"
#include "live/key_script.hpp"
#include "live/script_player.hpp"
#include "pc/video/vga.hpp"

namespace {

using namespace pcscreen;
using frontend::Rgb;
using frontend::RgbImage;
using frontend::terminal::BlockSymbols;
using frontend::terminal::ColourDepth;
using frontend::terminal::GraphicsView;
using frontend::terminal::TerminalCaps;
using frontend::terminal::TerminalEncoder;

// A PC showing one of the frames; the editor's session keeps its application alive.
struct Frame {
  std::unique_ptr<host::Session> session;
  std::unique_ptr<apps::edit::EditorApp> editor;
};

Frame editor_frame() {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "pcscreen_chafa_bench_notes.txt";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (int line = 1; line <= 40; ++line)
      out << "Line " << line << " of the notes, in the editor's graphics view.\n";
  }
  pc::MachineConfig config = pc::MachineConfig::profile(pc::Adapter::kVgaColour);
  config.mouse_buttons = 3;
  Frame frame;
  frame.session = std::make_unique<host::Session>(config);
  frame.editor =
      std::make_unique<apps::edit::EditorApp>(apps::edit::EditOptions{file.string(), "G"});
  live::run_headless(*frame.session, std::ref(*frame.editor),
                     live::parse_key_script("key Alt+F\n"));
  std::filesystem::remove(file);
  return frame;
}

Frame card_frame() {
  Frame frame;
  frame.session = std::make_unique<host::Session>(
      frontend::test_card_machine(pc::Adapter::kVgaColour, 25, frontend::TestCardKind::kPlanar));
  frontend::draw_test_card(frame.session->machine(), frontend::TestCardKind::kPlanar);
  return frame;
}

Frame frame_named(int which) {
  return which == 0 ? editor_frame() : card_frame();
}

RgbImage picture_of(pc::Machine& machine) {
  return frontend::render_display(frontend::display_hardware_of(machine),
                                  frontend::RenderOptions{.cursor = false})
      .image;
}

// Inverts the dots of one character cell, 8 x 16 dots at (col, row) of the 80 x 30 grid.
void change_one_cell(pc::Machine& machine, int col, int row) {
  pc::Vga& vga = *machine.vga();
  for (int line = 0; line < 16; ++line) {
    const auto offset = static_cast<std::uint16_t>((row * 16 + line) * 80 + col);
    vga.set_planes_at(offset, ~vga.planes_at(offset) & 0x0F0F0F0Fu);
  }
}

// The squared RGB error per dot of a cell grid drawn as `symbol` in `fg` over `bg`, the
// symbol's regions being `pattern_of` it, against the picture split into equal spans.
template <typename CellAt>
double error_per_dot(const RgbImage& picture, int cols, int rows, BlockSymbols symbols,
                     CellAt cell_at) {
  const std::vector<int> xs = frontend::terminal::equal_spans(picture.width(), cols);
  const std::vector<int> ys = frontend::terminal::equal_spans(picture.height(), rows);
  const int across = frontend::terminal::regions_across(symbols);
  const int down = frontend::terminal::regions_down(symbols);
  double error = 0;
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
      const auto [pattern, fg, bg] = cell_at(col, row);
      const int x0 = xs[static_cast<std::size_t>(col)];
      const int width = xs[static_cast<std::size_t>(col) + 1] - x0;
      const int y0 = ys[static_cast<std::size_t>(row)];
      const int height = ys[static_cast<std::size_t>(row) + 1] - y0;
      for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x) {
          const int k = (y - y0) * down / height * across + (x - x0) * across / width;
          const Rgb want = ((pattern >> k) & 1u) != 0 ? fg : bg;
          const Rgb dot = picture.at(x, y);
          const double dr = dot.r - want.r, dg = dot.g - want.g, db = dot.b - want.b;
          error += dr * dr + dg * dg + db * db;
        }
      }
    }
  }
  return error / (double(picture.width()) * picture.height());
}

struct Pattern {
  unsigned pattern;
  Rgb fg;
  Rgb bg;
};

// The quadrant pattern of a character (the full block all four), or none.
int quadrant_pattern(gunichar symbol) {
  if (symbol == 0x2588) return 15;
  for (unsigned pattern = 0; pattern < 16; ++pattern) {
    if (frontend::terminal::block_symbol(BlockSymbols::kQuadrants, pattern) == symbol) {
      return static_cast<int>(pattern);
    }
  }
  return -1;
}

Rgb rgb_of(gint packed) {
  return Rgb{static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
             static_cast<std::uint8_t>(packed)};
}

class ChafaCanvas {
 public:
  ChafaCanvas(int cols, int rows) {
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(
        symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                              CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD));
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, cols, rows);
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_symbol_map(config, symbols);
    canvas_ = chafa_canvas_new(config);
    chafa_canvas_config_unref(config);
    chafa_symbol_map_unref(symbols);
  }
  ~ChafaCanvas() { chafa_canvas_unref(canvas_); }
  ChafaCanvas(const ChafaCanvas&) = delete;
  ChafaCanvas& operator=(const ChafaCanvas&) = delete;

  std::size_t print(const RgbImage& picture) {
    chafa_canvas_draw_all_pixels(canvas_, CHAFA_PIXEL_RGB8, picture.row(0), picture.width(),
                                 picture.height(), picture.width() * 3);
    GString* out = chafa_canvas_print(canvas_, nullptr);
    const std::size_t bytes = out->len;
    g_string_free(out, TRUE);
    return bytes;
  }

  Pattern cell(int col, int row) {
    const int pattern = quadrant_pattern(chafa_canvas_get_char_at(canvas_, col, row));
    gint fg = 0;
    gint bg = 0;
    chafa_canvas_get_colors_at(canvas_, col, row, &fg, &bg);
    // A character outside the set (never expected) counts as the background alone.
    return Pattern{static_cast<unsigned>(pattern < 0 ? 0 : pattern), rgb_of(fg), rgb_of(bg)};
  }

 private:
  ::ChafaCanvas* canvas_ = nullptr;
};

void chafa_frames(benchmark::State& state) {
  chafa_set_n_threads(1);
  const int cols = static_cast<int>(state.range(1));
  const int rows = static_cast<int>(state.range(2));
  Frame frame = frame_named(static_cast<int>(state.range(0)));
  const RgbImage picture = picture_of(frame.session->machine());
  ChafaCanvas canvas(cols, rows);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = canvas.print(picture);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_full"] = static_cast<double>(bytes);
  state.counters["error_per_dot"] = error_per_dot(picture, cols, rows, BlockSymbols::kQuadrants,
                                                  [&](int c, int r) { return canvas.cell(c, r); });
  change_one_cell(frame.session->machine(), 40, 12);
  state.counters["bytes_one_cell"] =
      static_cast<double>(canvas.print(picture_of(frame.session->machine())));
}

void encoder_frames(benchmark::State& state, GraphicsView view) {
  const int cols = static_cast<int>(state.range(1));
  const int rows = static_cast<int>(state.range(2));
  Frame frame = frame_named(static_cast<int>(state.range(0)));
  pc::Machine& machine = frame.session->machine();
  TerminalEncoder encoder(TerminalCaps{.colours = ColourDepth::kTrueColour,
                                       .cols = cols,
                                       .rows = rows,
                                       .repeat_any_character = true,
                                       .graphics = view,
                                       .cell_width = 10,
                                       .cell_height = 20});
  std::size_t bytes = 0;
  for (auto _ : state) {
    encoder.invalidate();
    bytes = encoder.update(machine).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes_full"] = static_cast<double>(bytes);
  if (view == GraphicsView::kText) {
    // Whether a character grid was found: without one the view falls back to blocks.
    frontend::terminal::RecoveredText recovered(ColourDepth::kTrueColour, BlockSymbols::kQuadrants);
    frontend::terminal::TextSnapshot text;
    state.counters["grid_found"] = recovered.read(machine, text) ? 1 : 0;
    state.counters["grid_rows"] = text.grid.rows;
  }
  if (view == GraphicsView::kBlocks) {
    const RgbImage picture = picture_of(machine);
    frontend::terminal::BlockPicture blocks(ColourDepth::kTrueColour, BlockSymbols::kQuadrants);
    state.counters["error_per_dot"] =
        error_per_dot(picture, cols, rows, BlockSymbols::kQuadrants, [&](int c, int r) {
          const std::vector<int> xs = frontend::terminal::equal_spans(picture.width(), cols);
          const std::vector<int> ys = frontend::terminal::equal_spans(picture.height(), rows);
          frontend::terminal::RegionSums sums;
          const int x0 = xs[static_cast<std::size_t>(c)];
          const int y0 = ys[static_cast<std::size_t>(r)];
          const int w = xs[static_cast<std::size_t>(c) + 1] - x0;
          const int h = ys[static_cast<std::size_t>(r) + 1] - y0;
          for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x)
              sums.add((y - y0) * 2 / h * 2 + (x - x0) * 2 / w, picture.row(y) + 3 * x);
          }
          const frontend::terminal::BlockCell cell =
              frontend::terminal::choose_block(sums, BlockSymbols::kQuadrants);
          return Pattern{static_cast<unsigned>(std::max(quadrant_pattern(cell.symbol), 0)), cell.fg,
                         cell.bg};
        });
  }
  change_one_cell(machine, 40, 12);
  state.counters["bytes_one_cell"] = static_cast<double>(encoder.update(machine).size());
}

void blocks_frames(benchmark::State& state) {
  encoder_frames(state, GraphicsView::kBlocks);
}
void text_frames(benchmark::State& state) {
  encoder_frames(state, GraphicsView::kText);
}
void kitty_frames(benchmark::State& state) {
  encoder_frames(state, GraphicsView::kKitty);
}

// Frame 0 the editor, 1 the test card; then the terminal's columns and rows.
void sizes(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"frame", "cols", "rows"});
  for (const int frame : {0, 1}) {
    bench->Args({frame, 100, 30});
    bench->Args({frame, 160, 50});
  }
  bench->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
}

BENCHMARK(chafa_frames)->Apply(sizes);
BENCHMARK(blocks_frames)->Apply(sizes);
BENCHMARK(text_frames)->Apply(sizes);
BENCHMARK(kitty_frames)->Apply(sizes);

}  // namespace
