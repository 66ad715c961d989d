// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "screen/text_session.hpp"
#include "screen/text_writer.hpp"

// The text writer's bound at the end of the video buffer: the buffer holds `columns` x `rows`
// cells of the presentation, at most the 32 KiB text window, in rows of `columns` cells. Image
// cells whose place lies past it are not drawn, whatever the host wrote into ScreenInfo.
namespace pcscreen::screen::testing {
namespace {

constexpr std::uint16_t kUntouched = 0xEEEE;
constexpr std::uint32_t kImageCols = 80;
constexpr std::uint32_t kImageRows = 25;
constexpr std::uint32_t kWindowCells = 0x4000;

std::uint16_t image_cell(std::uint32_t index) {
  return static_cast<std::uint16_t>(0x0100 + index);
}

struct Bound {
  const char* what;
  pc::Adapter adapter;
  std::uint16_t columns, rows;            // as the host wrote them into ScreenInfo
  std::uint16_t col, row, width, height;  // the writer's rectangle
  // The image cell video cell t shows afterwards; empty: untouched.
  std::function<std::optional<std::uint32_t>(std::uint32_t t)> shows;
};

class TextWriterBound : public ::testing::TestWithParam<Bound> {};

TEST_P(TextWriterBound, DrawsOnlyIntoTheVideoBuffer) {
  const Bound& c = GetParam();
  TextSession s(pc::MachineConfig::profile(c.adapter));
  s.start();
  ASSERT_EQ(s.max_cols(), kImageCols);
  ASSERT_EQ(s.max_rows(), kImageRows);
  for (std::uint32_t i = 0; i < kImageCols * kImageRows; ++i)
    s.set_shadow_cell(i % kImageCols, i / kImageCols, image_cell(i));
  const std::uint32_t video = s.state().life.video_buffer.linear();
  // The text window, and on a monochrome card the colour window after it, which is RAM too.
  const std::uint32_t watched = video == 0xB0000 ? 2 * kWindowCells : kWindowCells;
  for (std::uint32_t t = 0; t < watched; ++t)
    s.machine.memory().write16(video + 2 * t, kUntouched);
  s.set_info_word(display::ScreenInfo::kColumns, c.columns);
  s.set_info_word(display::ScreenInfo::kRows, c.rows);

  text_writer(s.state(), c.col, c.row, c.width, c.height);

  for (std::uint32_t t = 0; t < watched; ++t) {
    const std::optional<std::uint32_t> source = c.shows(t);
    ASSERT_EQ(s.machine.memory().read16(video + 2 * t), source ? image_cell(*source) : kUntouched)
        << "video cell " << t;
  }
}

using Shown = std::optional<std::uint32_t>;

INSTANTIATE_TEST_SUITE_P(
    Geometries, TextWriterBound,
    ::testing::Values(Bound{"fewer_rows_than_the_image", pc::Adapter::kVgaColour, 80, 10, 0, 0, 80,
                            25,
                            [](std::uint32_t cell) { return cell < 800 ? Shown(cell) : Shown(); }},
                      // Rows of 40 cells: image row r starts at 40 r and its second half is
                      // overwritten by row r + 1; the last row stops at the buffer's 1000th cell.
                      Bound{"narrow_rows_wrap_on", pc::Adapter::kVgaColour, 40, 25, 0, 0, 80, 25,
                            [](std::uint32_t cell) {
                              return cell < 1000 ? Shown((cell / 40) * 80 + cell % 40) : Shown();
                            }},
                      Bound{"a_run_across_video_rows", pc::Adapter::kCga, 64, 20, 0, 0, 2000, 1,
                            [](std::uint32_t cell) { return cell < 1280 ? Shown(cell) : Shown(); }},
                      // The window caps the buffer: row 1 starts 44 cells before its end.
                      Bound{"the_window_caps_the_buffer", pc::Adapter::kMda, 16340, 5, 0, 0, 80, 2,
                            [](std::uint32_t cell) {
                              if (cell < 80) return Shown(cell);
                              if (cell >= 16340 && cell < kWindowCells)
                                return Shown(80 + cell - 16340);
                              return Shown();
                            }},
                      Bound{"a_row_starting_past_the_window", pc::Adapter::kMda, 0x4000, 4, 0, 0,
                            80, 25,
                            [](std::uint32_t cell) { return cell < 80 ? Shown(cell) : Shown(); }},
                      Bound{"no_rows", pc::Adapter::kVgaColour, 80, 0, 0, 0, 80, 25,
                            [](std::uint32_t) { return Shown(); }}),
    [](const ::testing::TestParamInfo<Bound>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace pcscreen::screen::testing
