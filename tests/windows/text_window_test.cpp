// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "pcscreen/function_codes.hpp"
#include "platform/driver_data.hpp"
#include "windows/window_session.hpp"

namespace pcscreen::windows {
namespace {

using testing::kRecordFill;
using testing::Layout;
using testing::WindowSession;

// --- the record layout ---

TEST(WindowRecordLayout, FieldsLieAtTheirByteOffsets) {
  EXPECT_EQ(Layout::kState, 0x00);
  EXPECT_EQ(Layout::kSaveBytes, 0x02);
  EXPECT_EQ(Layout::kCol, 0x04);
  EXPECT_EQ(Layout::kRow, 0x06);
  EXPECT_EQ(Layout::kWidth, 0x08);
  EXPECT_EQ(Layout::kHeight, 0x0A);
  EXPECT_EQ(Layout::kPlanes, 0x0C);
  EXPECT_EQ(Layout::kPlanesBelow, 0x0D);
  EXPECT_EQ(Layout::kFirstSwap, 0x0E);
  EXPECT_EQ(Layout::kFgNotAboveBg, 0x0F);
  EXPECT_EQ(Layout::kChunkCount, 0x10);
  EXPECT_EQ(Layout::kRowsPerChunk, 0x12);
  EXPECT_EQ(Layout::kPrev, 0x14);
  EXPECT_EQ(Layout::kSaveArea, 0x18);
  EXPECT_EQ(WS_CELLS_ONLY, 1);
  EXPECT_EQ(WS_PIXELS_SAVED, 3);
  EXPECT_EQ(WS_PIXELS_LOST, 4);
}

TEST(OpenWindow, WritesTheHeaderAndLeavesTheOtherBytesAsTheHostHadThem) {
  WindowSession s;
  s.start();
  const FarPtr record = s.open(3, 4, 20, 5, 0, 0x7000);
  EXPECT_EQ(s.word(record, Layout::kState), WS_CELLS_ONLY);
  EXPECT_EQ(s.word(record, Layout::kSaveBytes), 200);
  EXPECT_EQ(s.word(record, Layout::kCol), 3);
  EXPECT_EQ(s.word(record, Layout::kRow), 4);
  EXPECT_EQ(s.word(record, Layout::kWidth), 20);
  EXPECT_EQ(s.word(record, Layout::kHeight), 5);
  EXPECT_EQ(s.byte(record, Layout::kPlanes), 0);
  EXPECT_EQ(s.byte(record, Layout::kPlanesBelow), 0);
  EXPECT_EQ(s.byte(record, Layout::kFirstSwap), 1);
  EXPECT_EQ(s.byte(record, Layout::kFgNotAboveBg), 1);
  // No chunks planned and no chain joined: chunk fields, prev and the trailer stay the host's.
  for (std::uint16_t offset = Layout::kChunkCount; offset < Layout::kSaveArea; ++offset)
    EXPECT_EQ(s.byte(record, offset), kRecordFill) << "offset " << offset;
  EXPECT_EQ(s.byte(record, Layout::kSaveArea + 200), kRecordFill);
  EXPECT_EQ(s.byte(record, Layout::kSaveArea + 201), kRecordFill);
  EXPECT_TRUE(s.state().current_window.is_null());
}

// --- measuring ---

struct MeasureCase {
  std::uint16_t width, height, planes;
  std::uint32_t size;
};

class MeasureInText : public ::testing::TestWithParam<MeasureCase> {};

// Without a graphics window no chunks are planned, planes or not: 26 + width x height x 2,
// as a 32-bit value whose high word is 0; no cells at all gives 26.
TEST_P(MeasureInText, ReportsHeaderSaveAreaAndTrailer) {
  const MeasureCase& c = GetParam();
  WindowSession s;
  s.start();
  EXPECT_EQ(s.client.measure_window(1, 1, c.width, c.height, c.planes), c.size);
  EXPECT_EQ(s.client.status(), 0);
  EXPECT_EQ(s.state().windows.plan.state, WS_CELLS_ONLY);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MeasureInText,
                         ::testing::Values(MeasureCase{20, 5, 0, 226}, MeasureCase{20, 5, 4, 226},
                                           MeasureCase{1, 1, 0, 28}, MeasureCase{80, 25, 0, 4026},
                                           MeasureCase{0, 5, 0, 26}, MeasureCase{5, 0, 0, 26},
                                           MeasureCase{0xFFFF, 5, 0, 26},
                                           MeasureCase{5, 0x8000, 0, 26}));

TEST(MeasureWindow, EmptyGeometryKeepsThePreviousFigures) {
  WindowSession s;
  s.start();
  s.client.measure_window(0, 0, 20, 5, 0);
  s.client.measure_window(7, 8, 0, 3, 2);
  const WindowPlan& plan = s.state().windows.plan;
  EXPECT_EQ(plan.col, 7);
  EXPECT_EQ(plan.width, 0);
  EXPECT_EQ(plan.height, 3);
  EXPECT_EQ(plan.planes, 2);
  EXPECT_EQ(plan.save_bytes, 200);
}

// --- the attribute of the open ---

struct AttributeCase {
  std::uint16_t attribute;
  std::uint8_t fg_not_above_bg;
};

class OpenAttribute : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(OpenAttribute, ComparesForegroundWithBackground) {
  WindowSession s;
  s.start();
  const FarPtr record = s.open(0, 0, 2, 2, 0, GetParam().attribute);
  EXPECT_EQ(s.byte(record, Layout::kFgNotAboveBg), GetParam().fg_not_above_bg);
}

INSTANTIATE_TEST_SUITE_P(Attributes, OpenAttribute,
                         ::testing::Values(AttributeCase{0x7000, 1}, AttributeCase{0x0700, 0},
                                           AttributeCase{0x7700, 1}, AttributeCase{0x1F00, 0},
                                           AttributeCase{0xF000, 1}));

TEST(OpenWindow, TextWindowCellsAreSpacesOfTheMappedAttribute) {
  WindowSession s;
  s.start();
  const FarPtr record = s.open(0, 0, 4, 3, 0, 0x1F00);
  for (std::uint32_t k = 0; k < 12; ++k)
    EXPECT_EQ(s.word(record, static_cast<std::uint16_t>(Layout::kSaveArea + 2 * k)), 0x1F20);
}

TEST(OpenWindow, WindowWithoutCellsStoresNone) {
  WindowSession s;
  s.start();
  s.client.measure_window(0, 0, 20, 5, 0);  // an earlier plan with a save area
  s.client.measure_window(2, 2, 0, 5, 0);
  const FarPtr record = s.block(26 + 4);
  s.client.open_window(record, 0x1700);
  EXPECT_EQ(s.word(record, Layout::kSaveBytes), 0);
  for (std::uint16_t offset = Layout::kSaveArea; offset < 26 + 4; ++offset)
    EXPECT_EQ(s.byte(record, offset), kRecordFill);
  const auto before = s.shadow();
  s.client.swap_window(record);
  EXPECT_EQ(s.shadow(), before);
}

// --- swapping ---

// A screen with something on every row, so that every cell a swap moves shows.
void fill_screen(WindowSession& s) {
  for (std::uint16_t row = 0; row < 25; ++row) {
    std::string text;
    for (int col = 0; col < 80; ++col)
      text.push_back(static_cast<char>('A' + (row + col) % 26));
    s.client.write_text(0, row, text, static_cast<std::uint16_t>(0x0100 * (1 + row % 7)));
  }
}

struct SwapCase {
  const char* name;
  std::uint16_t col, row, width, height;
};

class TextSwap : public ::testing::TestWithParam<SwapCase> {};

// The first swap shows the window's cells, the second brings back the screen exactly, the
// third shows the window again as it was hidden.
TEST_P(TextSwap, TwoSwapsRestoreTheScreenExactly) {
  const SwapCase& c = GetParam();
  WindowSession s;
  s.start();
  fill_screen(s);
  const auto shadow_before = s.shadow();
  const auto screen_before = s.text_screen();
  const FarPtr record = s.open(c.col, c.row, c.width, c.height, 0, 0x1F00);

  s.client.swap_window(record);
  EXPECT_EQ(s.client.status(), 0);
  EXPECT_EQ(s.shadow_cell(c.col, c.row), 0x1F20);
  EXPECT_EQ(s.machine.text_cell(c.col, c.row), 0x1F20);
  s.client.write_text(c.col, c.row, "W", 0x1F00);
  const auto shown = s.text_screen();

  s.client.swap_window(record);
  EXPECT_EQ(s.shadow(), shadow_before);
  EXPECT_EQ(s.text_screen(), screen_before);

  s.client.swap_window(record);
  EXPECT_EQ(s.text_screen(), shown);
  s.client.swap_window(record);
  EXPECT_EQ(s.text_screen(), screen_before);
  s.client.close_window(record);
  EXPECT_EQ(s.text_screen(), screen_before);
  EXPECT_TRUE(s.host_clean());
  EXPECT_EQ(s.host.live_handles(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TextSwap,
    ::testing::Values(SwapCase{"small", 10, 5, 20, 5}, SwapCase{"one_cell", 0, 0, 1, 1},
                      SwapCase{"whole_screen", 0, 0, 80, 25},
                      SwapCase{"bottom_right", 70, 20, 10, 5},
                      // Rows past the image are left out; the rows inside still round-trip.
                      SwapCase{"past_the_last_row", 5, 23, 10, 4}),
    [](const ::testing::TestParamInfo<SwapCase>& param_info) {
      return std::string(param_info.param.name);
    });

TEST(TextSwap, NestedWindowsComeOffInReverseOrder) {
  WindowSession s;
  s.start();
  fill_screen(s);
  const auto bare = s.text_screen();
  const FarPtr a = s.open(5, 5, 30, 10, 0, 0x1F00);
  s.client.swap_window(a);
  const auto with_a = s.text_screen();
  const FarPtr b = s.open(20, 8, 30, 10, 0, 0x4E00);
  s.client.swap_window(b);
  EXPECT_EQ(s.machine.text_cell(20, 8), 0x4E20);
  EXPECT_EQ(s.machine.text_cell(19, 8), 0x1F20);
  s.client.swap_window(b);
  EXPECT_EQ(s.text_screen(), with_a);
  s.client.close_window(b);
  s.client.swap_window(a);
  EXPECT_EQ(s.text_screen(), bare);
  s.client.close_window(a);
}

// A window wider than the row swap buffer's 134 cells is exchanged in pieces: nothing past the
// buffer in the driver's data segment changes, and the cells still round-trip.
TEST(TextSwap, WindowWiderThanTheSwapBufferStaysInsideIt) {
  WindowSession s;
  s.start();
  fill_screen(s);
  const auto before = s.shadow();
  const std::uint32_t data = FarPtr{0, s.state().data.segment}.linear();
  std::vector<std::uint8_t> past_buffer;
  const std::uint32_t end =
      platform::DriverDataLayout::kRowSwapBuffer + platform::DriverDataLayout::kRowSwapBufferSize;
  for (std::uint32_t i = end; i < end + 256; ++i)
    past_buffer.push_back(s.machine.memory().read8(data + i));

  // One row of 300 cells runs on over four image rows (rows of a taller window would overlap).
  const FarPtr record = s.open(0, 2, 300, 1, 0, 0x1F00);
  s.client.swap_window(record);
  EXPECT_EQ(s.shadow_cell(0, 2), 0x1F20);
  EXPECT_EQ(s.shadow_cell(59, 5), 0x1F20);  // cell 299 of the window's first row
  s.client.swap_window(record);
  EXPECT_EQ(s.shadow(), before);
  for (std::uint32_t i = 0; i < past_buffer.size(); ++i)
    EXPECT_EQ(s.machine.memory().read8(data + end + i), past_buffer[i]) << "byte " << i;
}

// Each row goes through the driver's row swap buffer: after a swap it holds the screen cells
// of the window's last row as they were before the swap.
TEST(TextSwap, RowsPassThroughTheRowSwapBuffer) {
  WindowSession s;
  s.start();
  fill_screen(s);
  const std::uint16_t col = 7, row = 3, width = 12, height = 4;
  std::vector<std::uint16_t> last_row;
  for (std::uint16_t k = 0; k < width; ++k)
    last_row.push_back(s.shadow_cell(col + k, row + height - 1));
  const FarPtr record = s.open(col, row, width, height, 0, 0x1F00);
  s.client.swap_window(record);
  const FarPtr buffer{platform::DriverDataLayout::kRowSwapBuffer, s.state().data.segment};
  for (std::uint16_t k = 0; k < width; ++k)
    EXPECT_EQ(s.word(buffer, static_cast<std::uint16_t>(2 * k)), last_row[k]) << "cell " << k;
}

// Only a graphics window's first swap ends the host's deferral: a text window's swap adds
// its rectangle to the pending updates and draws nothing yet.
TEST(TextSwap, TextWindowSwapKeepsTheDeferral) {
  WindowSession s;
  s.start();
  const auto before = s.text_screen();
  const FarPtr record = s.open(10, 5, 20, 5, 0, 0x1F00);
  s.client.begin_update();
  s.client.write_text(0, 0, "X", 0x1F00);
  s.client.swap_window(record);
  EXPECT_EQ(s.state().screen.update_depth, 1);
  EXPECT_EQ(s.text_screen(), before);
  s.client.end_update();
  EXPECT_EQ(s.machine.text_cell(10, 5), 0x1F20);
  EXPECT_EQ(s.machine.text_cell(0, 0), 0x1F58);
}

TEST(TextSwap, NullRecordsAreNeverFollowed) {
  WindowSession s;
  s.start();
  const auto table = s.vector_table();
  const auto before = s.shadow();
  s.client.measure_window(0, 0, 10, 10, 0);
  EXPECT_EQ(s.client.open_window(FarPtr{}, 0x1700), 0);
  EXPECT_EQ(s.client.swap_window(FarPtr{}), 0);
  EXPECT_EQ(s.client.close_window(FarPtr{}), 0);
  EXPECT_EQ(s.vector_table(), table);
  EXPECT_EQ(s.shadow(), before);
}

TEST(TextWindows, NullResultPointersAreNotWrittenThrough) {
  WindowSession s;
  s.start();
  const auto table = s.vector_table();
  const std::vector<std::uint16_t> measure{FN_MEASURE_WINDOW, 1, 2, 20, 5, 0, 0, 0};
  EXPECT_EQ(s.client.call(measure), 0);
  EXPECT_EQ(s.state().windows.plan.width, 20);
  EXPECT_EQ(s.state().windows.plan.save_bytes, 200);
  const std::vector<std::uint16_t> lost{FN_IMAGE_LOST, 0, 0};
  EXPECT_EQ(s.client.call(lost), 0);
  EXPECT_EQ(s.vector_table(), table);
}

TEST(TextWindows, CloseOfATextWindowTouchesNeitherScreenNorChain) {
  WindowSession s;
  s.start();
  const FarPtr record = s.open(2, 2, 10, 4, 0);
  s.client.swap_window(record);
  const auto shown = s.text_screen();
  s.client.close_window(record);
  EXPECT_EQ(s.text_screen(), shown);
  EXPECT_TRUE(s.state().current_window.is_null());
  EXPECT_EQ(s.host.calls().handle_alloc + s.host.calls().handle_free, 0u);
}

TEST(ImageLost, IsZeroWithoutAnyLostWindowAndDrawImageWithoutWindowDoesNothing) {
  WindowSession s;
  s.start();
  EXPECT_FALSE(s.client.image_lost());
  const auto table = s.vector_table();
  EXPECT_EQ(s.client.draw_image(0, 0, 10, 10, FarPtr{}), 0);
  EXPECT_FALSE(s.client.image_lost());
  EXPECT_EQ(s.vector_table(), table);
}

}  // namespace
}  // namespace pcscreen::windows
