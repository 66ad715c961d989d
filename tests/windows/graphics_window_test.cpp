// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "screen/presentation.hpp"
#include "state/screen_info.hpp"
#include "windows/window_session.hpp"

namespace pcscreen::windows {
namespace {

using testing::Layout;
using testing::WindowSession;

constexpr int kCellLines = 19;  // 25 rows on the VGA

host::HostConfig chunks_of(std::uint16_t bytes) {
  host::HostConfig config;
  config.chunk_bytes = bytes;
  return config;
}

// A graphics window at column 10, row 5, 30 x 12, shown: its area is white.
FarPtr show_base(WindowSession& s, std::uint16_t planes = 4) {
  const FarPtr base = s.open(10, 5, 30, 12, planes);
  s.client.swap_window(base);
  return base;
}

// --- measuring over a graphics window ---

struct ChunkCase {
  std::uint16_t base_planes, width, height, chunk_bytes;
  std::uint16_t rows_per_chunk, chunk_count;
  std::uint32_t size;
};

class MeasureOverGraphics : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(MeasureOverGraphics, PlansWholeRowsPerHandleBlock) {
  const ChunkCase& c = GetParam();
  WindowSession s(chunks_of(c.chunk_bytes));
  s.start();
  s.open(10, 5, 30, 12, c.base_planes);
  ASSERT_TRUE(screen::graphics_active(s.state()));
  EXPECT_EQ(s.client.measure_window(0, 0, c.width, c.height, 1), c.size);
  const WindowPlan& plan = s.state().windows.plan;
  EXPECT_EQ(plan.state, WS_PIXELS_SAVED);
  EXPECT_EQ(plan.rows_per_chunk, c.rows_per_chunk);
  EXPECT_EQ(plan.chunk_count, c.chunk_count);
}

// Rows of 40 cells over 4 planes take 40 x 19 x 4 = 3040 bytes, over one plane 760.
INSTANTIATE_TEST_SUITE_P(Chunks, MeasureOverGraphics,
                         ::testing::Values(ChunkCase{4, 40, 10, 16384, 5, 2, 830},
                                           ChunkCase{4, 80, 25, 16384, 2, 13, 4052},
                                           ChunkCase{1, 40, 10, 16384, 21, 1, 828},
                                           ChunkCase{4, 40, 5, 3040, 1, 5, 436},
                                           ChunkCase{2, 40, 10, 8192, 5, 2, 830}));

// Pixels are planned only over a graphics window while graphics is active.
class MeasureWithoutChunks : public ::testing::TestWithParam<bool> {};

TEST_P(MeasureWithoutChunks, PlansCellsOnly) {
  const bool chain_without_graphics = GetParam();
  WindowSession s;
  if (chain_without_graphics) {
    s.start();
    show_base(s, 4);
    s.client.leave_graphics();
    ASSERT_FALSE(s.state().current_window.is_null());
  } else {
    ASSERT_EQ(s.client.init("G"), 0);  // graphics from start-up, no graphics window
    ASSERT_TRUE(s.state().current_window.is_null());
  }
  ASSERT_EQ(screen::graphics_active(s.state()), !chain_without_graphics);
  EXPECT_EQ(s.client.measure_window(0, 0, 40, 10, 0), 826u);
  EXPECT_EQ(s.state().windows.plan.state, WS_CELLS_ONLY);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeasureWithoutChunks, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param_info) {
                           return std::string(param_info.param ? "chain_in_text"
                                                               : "graphics_without_chain");
                         });

TEST(MeasureOverGraphics, BlockTooSmallForOneRowPlansNoChunks) {
  WindowSession s(chunks_of(3039));
  s.start();
  s.open(10, 5, 30, 12, 4);
  EXPECT_EQ(s.client.measure_window(0, 0, 40, 10, 0), 826u);
  EXPECT_EQ(s.state().windows.plan.rows_per_chunk, 0);
  EXPECT_EQ(s.state().windows.plan.chunk_count, 0);
  // Opened, the window cannot keep the pixels under it.
  const FarPtr record = s.block(826);
  s.client.open_window(record, 0x1700);
  EXPECT_EQ(s.word(record, Layout::kState), WS_PIXELS_LOST);
  EXPECT_EQ(s.host.calls().handle_alloc, 0u);
  s.client.swap_window(record);
  EXPECT_TRUE(s.client.image_lost());
}

TEST(ChainPlanes, LargestPlanesOfTheChainGoBelowTheNextWindow) {
  WindowSession s;
  s.start();
  const FarPtr a = s.open(0, 0, 30, 10, 4);
  EXPECT_EQ(s.byte(a, Layout::kPlanesBelow), 0);
  const FarPtr b = s.open(5, 5, 30, 10, 1);
  EXPECT_EQ(s.byte(b, Layout::kPlanesBelow), 4);
  const FarPtr c = s.open(10, 8, 10, 4, 0);
  EXPECT_EQ(s.byte(c, Layout::kPlanesBelow), 4);  // 1-plane window above a 4-plane one
  EXPECT_EQ(s.state().current_window, b);
  EXPECT_EQ(s.far(b, Layout::kPrev), a);
  EXPECT_TRUE(s.far(a, Layout::kPrev).is_null());
}

// --- open, chain and close ---

TEST(OpenWindow, TextWindowInGraphicsGetsTheDirectMappersCells) {
  WindowSession s;
  s.start();
  show_base(s, 4);
  const FarPtr text = s.open(0, 0, 3, 2, 0, 0x1F00);
  for (std::uint32_t k = 0; k < 6; ++k)
    EXPECT_EQ(s.word(text, static_cast<std::uint16_t>(Layout::kSaveArea + 2 * k)), 0x1F20);
}

TEST(GraphicsWindow, OpeningEntersGraphicsAndClosingTheLastLeavesIt) {
  WindowSession s;
  s.start();
  const FarPtr a = s.open(10, 5, 30, 12, 4, 0x1F00);
  EXPECT_TRUE(screen::graphics_active(s.state()));
  EXPECT_EQ(s.state().current_window, a);
  for (std::uint32_t k = 0; k < 30 * 12; ++k)
    ASSERT_EQ(s.word(a, static_cast<std::uint16_t>(Layout::kSaveArea + 2 * k)), 0x0000);
  const FarPtr text = s.open(0, 0, 5, 2, 0);
  s.client.close_window(text);
  EXPECT_EQ(s.state().current_window, a);
  EXPECT_TRUE(screen::graphics_active(s.state()));
  s.client.close_window(a);
  EXPECT_TRUE(s.state().current_window.is_null());
  EXPECT_FALSE(screen::graphics_active(s.state()));
}

TEST(GraphicsWindow, FirstSwapEndsDeferralAndPaintsTheAreaWhite) {
  WindowSession s;
  s.start();
  const FarPtr a = s.open(10, 5, 30, 12, 4);
  s.client.begin_update();
  s.client.write_text(0, 0, "X", 0x1F00);
  s.client.swap_window(a);
  EXPECT_EQ(s.state().screen.update_depth, 0);
  EXPECT_NE(s.vga().pixel(3, 5), 1);  // the X is drawn: some pixel of its cell is not blue
  for (int x : {80, 200, 319})
    for (int y : {5 * kCellLines, 11 * kCellLines, 17 * kCellLines - 1})
      EXPECT_EQ(s.vga().pixel(x, y), 15) << x << "," << y;
  EXPECT_NE(s.vga().pixel(79, 5 * kCellLines), 15);
  EXPECT_NE(s.vga().pixel(320, 5 * kCellLines), 15);
  EXPECT_NE(s.vga().pixel(80, 17 * kCellLines), 15);
}

// A window opened above a graphics window keeps the pixels under it in handle blocks: the
// swap that hides it puts the image beneath back, every handle is returned, and the host saw
// no breach of its rules.
TEST(GraphicsWindow, WindowAboveAGraphicsWindowPutsItsImageBack) {
  WindowSession s(chunks_of(4096));
  s.start();
  show_base(s, 1);
  std::vector<std::uint8_t> pattern(28 * 10 * kCellLines);
  for (std::size_t i = 0; i < pattern.size(); ++i)
    pattern[i] = static_cast<std::uint8_t>(i * 7 + 3);
  const FarPtr pixels = s.host.program_alloc(static_cast<std::uint32_t>(pattern.size()));
  for (std::size_t i = 0; i < pattern.size(); ++i)
    s.machine.memory().write8(pixels.plus(static_cast<std::uint32_t>(i)).linear(), pattern[i]);
  s.client.draw_image(0, 0, 28, 100, pixels);
  const auto image = s.planes();

  const FarPtr b = s.open(20, 8, 30, 10, 0, 0x4E00);
  EXPECT_EQ(s.word(b, Layout::kState), WS_PIXELS_SAVED);
  const std::uint16_t chunks = s.word(b, Layout::kChunkCount);
  EXPECT_EQ(chunks, 2);  // 30 x 19 bytes a row: 7 rows per 4096-byte block
  EXPECT_EQ(s.host.live_handles(), chunks);
  for (int round = 0; round < 3; ++round) {
    s.client.swap_window(b);
    EXPECT_NE(s.planes(), image);
    s.client.swap_window(b);
    EXPECT_EQ(s.planes(), image) << "round " << round;
    EXPECT_EQ(s.host.live_handles(), chunks);
  }
  EXPECT_FALSE(s.client.image_lost());
  s.client.close_window(b);
  EXPECT_EQ(s.host.live_handles(), 0u);
  EXPECT_TRUE(s.host_clean());
}

TEST(GraphicsWindow, GraphicsWindowAboveAGraphicsWindowSavesBeforePaintingWhite) {
  WindowSession s;
  s.start();
  show_base(s, 4);
  s.client.fill_rect(0, 0, 80, 25, ' ', 0x0000);  // transparent cells keep the pixels
  // Every plane different, so that the 1-plane window above must keep all four of A's.
  std::vector<std::uint8_t> colours(28 * kCellLines * 10 * 4);
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = static_cast<std::uint8_t>(i * 13 + i / 28);
  const FarPtr pixels = s.host.program_alloc(static_cast<std::uint32_t>(colours.size()));
  for (std::size_t i = 0; i < colours.size(); ++i)
    s.machine.memory().write8(pixels.plus(static_cast<std::uint32_t>(i)).linear(), colours[i]);
  s.client.draw_image(0, 0, 28, 100, pixels);
  const auto image = s.planes();
  const FarPtr b = s.open(15, 7, 20, 6, 1);
  EXPECT_EQ(s.state().current_window, b);
  EXPECT_EQ(s.byte(b, Layout::kPlanesBelow), 4);
  s.client.swap_window(b);
  EXPECT_EQ(s.vga().pixel(16 * 8, 8 * kCellLines), 15);
  s.client.swap_window(b);
  EXPECT_EQ(s.planes(), image);
  s.client.close_window(b);
  EXPECT_EQ(s.state().current_window, s.far(b, Layout::kPrev));
  EXPECT_EQ(s.host.live_handles(), 0u);
  EXPECT_TRUE(s.host_clean());
}

TEST(GraphicsWindow, TheHostSeesOneLockAtATimeWithTheRightDirtyFlags) {
  WindowSession s(chunks_of(4096));
  s.host.clear_errors();
  s.start();
  show_base(s, 1);
  const FarPtr b = s.open(20, 8, 30, 10, 0);
  const auto calls = s.host.calls();
  s.client.swap_window(b);  // first swap: lock and unlock (dirty 1) per chunk
  EXPECT_EQ(s.host.calls().handle_lock - calls.handle_lock, 2u);
  EXPECT_EQ(s.host.calls().handle_unlock - calls.handle_unlock, 2u);
  EXPECT_EQ(s.host.calls().handle_alloc, calls.handle_alloc);
  EXPECT_EQ(s.host.last_dirty(), 1);
  const auto shown = s.host.calls();
  s.client.swap_window(b);  // exchange: alloc, lock/unlock new (1), lock/unlock old (0), free
  EXPECT_EQ(s.host.calls().handle_alloc - shown.handle_alloc, 2u);
  EXPECT_EQ(s.host.calls().handle_lock - shown.handle_lock, 4u);
  EXPECT_EQ(s.host.calls().handle_free - shown.handle_free, 2u);
  EXPECT_EQ(s.host.last_dirty(), 0);
  EXPECT_TRUE(s.host_clean());
  s.client.close_window(b);
  EXPECT_EQ(s.host.live_handles(), 0u);
}

// The order of the host calls, chunk by chunk from the top: a first swap only fills the
// blocks taken at open; an exchange keeps the screen's pixels in a fresh block before it
// draws the old one back and gives it up.
TEST(GraphicsWindow, TheHostSeesTheExchangeInItsOrder) {
  WindowSession s(chunks_of(4096));
  s.start();
  show_base(s, 1);
  const FarPtr b = s.open(20, 8, 30, 10, 0);
  ASSERT_EQ(s.word(b, Layout::kChunkCount), 2);
  const std::string h0 = std::to_string(s.handle(b, 0));
  const std::string h1 = std::to_string(s.handle(b, 1));
  s.handle_calls();

  s.client.swap_window(b);
  EXPECT_EQ(s.handle_calls(), (std::vector<std::string>{"lock " + h0, "unlock dirty=1",
                                                        "lock " + h1, "unlock dirty=1"}));
  EXPECT_EQ(std::to_string(s.handle(b, 0)), h0);
  EXPECT_EQ(std::to_string(s.handle(b, 1)), h1);

  s.client.swap_window(b);
  const std::string n0 = std::to_string(s.handle(b, 0));
  const std::string n1 = std::to_string(s.handle(b, 1));
  EXPECT_EQ(s.handle_calls(), (std::vector<std::string>{
                                  "alloc -> " + n0, "lock " + n0, "unlock dirty=1", "lock " + h0,
                                  "unlock dirty=0", "free " + h0, "alloc -> " + n1, "lock " + n1,
                                  "unlock dirty=1", "lock " + h1, "unlock dirty=0", "free " + h1}));
  EXPECT_NE(n0, h0);
  EXPECT_NE(n1, h1);
  EXPECT_TRUE(s.host_clean());
}

// --- failures of the host's handle memory ---

TEST(HandleFailure, RefusedHandleAtOpenReturnsTheOthersAndLosesThePixels) {
  WindowSession s(chunks_of(3040));  // 40 cells of 4 planes: one row per block
  s.start();
  show_base(s, 4);
  s.client.measure_window(20, 8, 40, 5, 0);
  ASSERT_EQ(s.state().windows.plan.chunk_count, 5);
  const FarPtr b = s.block(436);
  s.host.fail_handle_alloc_from(3);
  s.handle_calls();
  s.client.open_window(b, 0x1700);
  const auto calls = s.handle_calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[2], "alloc -> 65535");
  // The handles already had go back last first.
  EXPECT_EQ(calls[3], "free " + calls[1].substr(std::string("alloc -> ").size()));
  EXPECT_EQ(calls[4], "free " + calls[0].substr(std::string("alloc -> ").size()));
  EXPECT_EQ(s.word(b, Layout::kState), WS_PIXELS_LOST);
  EXPECT_EQ(s.host.calls().handle_alloc, 3u);
  EXPECT_EQ(s.host.calls().handle_free, 2u);
  EXPECT_EQ(s.handle(b, 2), 0xFFFF);
  EXPECT_EQ(s.host.live_handles(), 0u);
  s.host.clear_failures();

  EXPECT_FALSE(s.client.image_lost());
  s.client.swap_window(b);
  EXPECT_TRUE(s.client.image_lost());
  EXPECT_TRUE(s.client.image_lost());  // reading does not clear it
  const FarPtr pixels = s.host.program_alloc(28 * 4);
  s.client.draw_image(0, 0, 28, 1, pixels);
  EXPECT_FALSE(s.client.image_lost());
  s.client.swap_window(b);  // the hide raises it too
  EXPECT_TRUE(s.client.image_lost());
  s.client.close_window(b);
  EXPECT_EQ(s.host.calls().handle_free, 2u);
  EXPECT_TRUE(s.host_clean());
}

TEST(HandleFailure, NoHandlesLeftDuringAnExchangeLosesThatChunkOnly) {
  WindowSession s(chunks_of(4096));
  s.start();
  show_base(s, 1);
  const FarPtr b = s.open(20, 8, 30, 10, 0);
  s.client.swap_window(b);
  s.host.fail_handle_alloc_from(1);
  s.client.swap_window(b);  // hiding: the window's cells cannot be kept as pixels
  EXPECT_FALSE(s.client.image_lost());
  EXPECT_EQ(s.handle(b, 0), 0xFFFF);
  EXPECT_EQ(s.handle(b, 1), 0xFFFF);
  EXPECT_EQ(s.host.live_handles(), 0u);
  s.host.clear_failures();
  s.client.swap_window(b);  // showing again: nothing to draw back, so the image is lost
  EXPECT_TRUE(s.client.image_lost());
  EXPECT_EQ(s.host.live_handles(), 2u);
  s.client.close_window(b);
  EXPECT_EQ(s.host.live_handles(), 0u);
  EXPECT_TRUE(s.host_clean());
}

// A lock that gives null is never written or read through (0000:0000 is the vector table);
// the chunk's handle goes back and the chunk counts as lost.
struct NullLockCase {
  const char* name;
  int swaps_before;    // swaps made before the failing lock
  bool no_new_handle;  // the exchange gets no fresh handle, so the old block's lock fails
};

class NullLock : public ::testing::TestWithParam<NullLockCase> {};

TEST_P(NullLock, NothingGoesThroughTheNullPointer) {
  WindowSession s(chunks_of(4096));
  s.start();
  show_base(s, 1);
  const FarPtr b = s.open(20, 8, 30, 10, 0);
  for (int i = 0; i < GetParam().swaps_before; ++i)
    s.client.swap_window(b);
  const auto table = s.vector_table();
  if (GetParam().no_new_handle) s.host.fail_handle_alloc_from(1);
  s.host.fail_next_handle_lock();
  s.client.swap_window(b);
  s.host.clear_failures();
  EXPECT_EQ(s.vector_table(), table);
  EXPECT_EQ(s.handle(b, 0), 0xFFFF);
  EXPECT_TRUE(s.host_clean());
  // The swap that should draw chunk 0 back finds nothing and says so.
  s.client.swap_window(b);
  EXPECT_TRUE(s.client.image_lost());
  s.client.close_window(b);
  EXPECT_EQ(s.host.live_handles(), 0u);
  EXPECT_TRUE(s.host_clean());
}

INSTANTIATE_TEST_SUITE_P(Locks, NullLock,
                         ::testing::Values(NullLockCase{"first_swap", 0, false},
                                           NullLockCase{"exchange_new_block", 1, false},
                                           NullLockCase{"exchange_after_show_and_hide", 2, false},
                                           NullLockCase{"exchange_old_block", 1, true}),
                         [](const ::testing::TestParamInfo<NullLockCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

// --- FN_DRAW_IMAGE ---

struct DrawCase {
  std::uint16_t col_offset, row_offset, row_limit;
  int first_col, first_row, rows;
};

class DrawImage : public ::testing::TestWithParam<DrawCase> {};

// Window at column 10, row 5, 30 x 12; buffer lines of 28 bytes, byte k of each line k + 1.
TEST_P(DrawImage, DrawsIntoTheInteriorFromTheGivenOffsets) {
  const DrawCase& c = GetParam();
  WindowSession s;
  s.start();
  show_base(s, 1);
  const FarPtr pixels = s.host.program_alloc(28 * 10 * kCellLines + 28);
  for (std::uint32_t i = 0; i < 28 * 10 * kCellLines + 28; ++i)
    s.machine.memory().write8(pixels.plus(i).linear(), static_cast<std::uint8_t>(i % 28 + 1));
  const auto table = s.vector_table();
  const int top = c.first_row * kCellLines;
  const unsigned past_right = s.image_byte(c.first_col + 28, top);  // 28 bytes wide, no more
  s.client.draw_image(c.col_offset, c.row_offset, 28, c.row_limit, pixels);
  EXPECT_EQ(s.vector_table(), table);
  EXPECT_EQ(s.image_byte(c.first_col + 28, top), past_right);
  const int bottom = (c.first_row + c.rows) * kCellLines;  // first line not drawn
  for (int line : {top, bottom - 1}) {
    for (int j = 0; j < 28; ++j) {
      EXPECT_EQ(s.image_byte(c.first_col + j, line), unsigned((c.col_offset + j) % 28 + 1))
          << "column " << c.first_col + j << " line " << line;
    }
  }
  EXPECT_EQ(s.image_byte(c.first_col - 1, top), 0xFFu);  // the window's white, untouched
  EXPECT_EQ(s.image_byte(c.first_col, top - 1), 0xFFu);
  EXPECT_EQ(s.image_byte(c.first_col, bottom), 0xFFu);
}

INSTANTIATE_TEST_SUITE_P(Offsets, DrawImage,
                         ::testing::Values(DrawCase{0, 0, 100, 11, 6, 10},
                                           DrawCase{0, 4, 100, 11, 10, 6},
                                           DrawCase{3, 0, 100, 14, 6, 10},
                                           DrawCase{0, 0, 3, 11, 6, 3},
                                           DrawCase{0, 9, 100, 11, 15, 1}));

struct EmptyDrawCase {
  std::uint16_t row_offset, row_limit;
};

class DrawNothing : public ::testing::TestWithParam<EmptyDrawCase> {};

// No rows left in the interior, or none asked for: nothing drawn, not even below the window,
// and the image still counts as drawn.
TEST_P(DrawNothing, LeavesThePixelsAndClearsTheFlag) {
  WindowSession s(chunks_of(3039));
  s.start();
  show_base(s, 4);
  const FarPtr lost = s.open(0, 0, 40, 2, 0);  // cannot keep pixels: every swap loses them
  s.client.swap_window(lost);
  s.client.swap_window(lost);
  ASSERT_TRUE(s.client.image_lost());
  const auto before = s.planes();
  const FarPtr pixels = s.host.program_alloc(28 * 40 * kCellLines);
  s.client.draw_image(0, GetParam().row_offset, 28, GetParam().row_limit, pixels);
  EXPECT_EQ(s.planes(), before);
  EXPECT_FALSE(s.client.image_lost());
}

INSTANTIATE_TEST_SUITE_P(Rows, DrawNothing,
                         ::testing::Values(EmptyDrawCase{0, 0}, EmptyDrawCase{10, 5},
                                           EmptyDrawCase{11, 40}, EmptyDrawCase{0xFFFF, 5}));

// Without a current graphics window, or with graphics left, no image is drawn and a lost
// image stays lost.
class DrawWithoutGraphicsWindow : public ::testing::TestWithParam<bool> {};

TEST_P(DrawWithoutGraphicsWindow, LeavesImageLostRaised) {
  const bool close_base = GetParam();
  WindowSession s(chunks_of(3039));
  s.start();
  const FarPtr base = show_base(s, 4);
  const FarPtr lost = s.open(0, 0, 40, 2, 0);  // cannot keep pixels
  s.client.swap_window(lost);
  ASSERT_TRUE(s.client.image_lost());
  s.client.swap_window(lost);
  s.client.close_window(lost);
  if (close_base) {
    s.client.swap_window(base);
    s.client.close_window(base);
    ASSERT_TRUE(s.state().current_window.is_null());
  } else {
    s.client.leave_graphics();
    ASSERT_FALSE(screen::graphics_active(s.state()));
  }
  const FarPtr pixels = s.host.program_alloc(28 * 10 * kCellLines);
  EXPECT_EQ(s.client.draw_image(0, 0, 28, 10, pixels), 0);
  EXPECT_TRUE(s.client.image_lost());
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawWithoutGraphicsWindow, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param_info) {
                           return std::string(param_info.param ? "no_current_window"
                                                               : "graphics_left");
                         });

TEST(DrawImage, WindowNarrowerThanThreeCellsDrawsNothing) {
  WindowSession s;
  s.start();
  const FarPtr a = s.open(10, 5, 2, 6, 1);
  s.client.swap_window(a);
  const auto before = s.planes();
  const FarPtr pixels = s.host.program_alloc(512);
  s.client.draw_image(0, 0, 2, 4, pixels);
  EXPECT_EQ(s.planes(), before);
}

// --- graphics left and back ---

TEST(GraphicsWindow, SwapAfterLeavingGraphicsComesBackToGraphics) {
  WindowSession s;
  s.start();
  const FarPtr a = show_base(s, 4);
  s.client.leave_graphics();
  ASSERT_FALSE(screen::graphics_active(s.state()));
  s.client.swap_window(a);
  EXPECT_TRUE(screen::graphics_active(s.state()));
  s.client.close_window(a);
  EXPECT_FALSE(screen::graphics_active(s.state()));
}

TEST(GraphicsWindow, WindowWithPlanesWithoutGraphicsStaysOffTheChain) {
  WindowSession s;
  s.start();
  // A display kind that offers no graphics: the window is kept by its cells alone.
  s.machine.memory().write16(
      s.state().info.address().plus(display::ScreenInfo::kGraphicsKind).linear(), 0);
  const FarPtr a = s.open(10, 5, 30, 12, 4);
  EXPECT_TRUE(s.state().current_window.is_null());
  EXPECT_EQ(s.byte(a, Layout::kPrev), testing::kRecordFill);
  const auto shadow = s.shadow();
  s.client.swap_window(a);
  EXPECT_EQ(s.shadow_cell(10, 5), 0x0000);
  EXPECT_FALSE(screen::graphics_active(s.state()));
  s.client.swap_window(a);
  EXPECT_EQ(s.shadow(), shadow);
  const auto calls = s.host.calls();
  s.client.close_window(a);
  EXPECT_TRUE(s.state().current_window.is_null());
  EXPECT_EQ(s.host.calls().handle_free, calls.handle_free);
}

// A window measured with chunks but opened after the graphics window below it closed has
// nothing under it to keep: it opens with cells only and takes no handle.
TEST(GraphicsWindow, PlanWithChunksOpenedOverAnEmptyChainKeepsCellsOnly) {
  WindowSession s;
  s.start();
  const FarPtr a = show_base(s, 4);
  s.client.measure_window(20, 8, 30, 10, 0);
  ASSERT_EQ(s.state().windows.plan.state, WS_PIXELS_SAVED);
  s.client.swap_window(a);
  s.client.close_window(a);
  const FarPtr b = s.block(30 * 10 * 2 + 26 + 4);
  s.client.open_window(b, 0x1700);
  EXPECT_EQ(s.word(b, Layout::kState), WS_CELLS_ONLY);
  EXPECT_EQ(s.byte(b, Layout::kPlanesBelow), 0);
  EXPECT_EQ(s.host.calls().handle_alloc, 0u);
  s.client.swap_window(b);
  s.client.swap_window(b);
  s.client.close_window(b);
  EXPECT_TRUE(s.host_clean());
}

TEST(GraphicsWindow, ClosingOutOfOrderBridgesTheChain) {
  WindowSession s;
  s.start();
  const FarPtr a = s.open(0, 0, 10, 5, 4);
  const FarPtr b = s.open(5, 5, 10, 5, 2);
  const FarPtr c = s.open(10, 10, 10, 5, 1);
  s.client.close_window(b);
  EXPECT_EQ(s.state().current_window, c);
  EXPECT_EQ(s.far(c, Layout::kPrev), a);
  s.client.close_window(c);
  EXPECT_EQ(s.state().current_window, a);
  EXPECT_TRUE(screen::graphics_active(s.state()));
  s.client.close_window(a);
  EXPECT_FALSE(screen::graphics_active(s.state()));
}

}  // namespace
}  // namespace pcscreen::windows
