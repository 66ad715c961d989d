// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screen/text_session.hpp"

// A drawing call whose width, height or count is not positive names no cells: it changes no
// cell, draws nothing and does not widen the rectangle the next refresh draws.
namespace pcscreen::screen::testing {
namespace {

struct EmptyCall {
  const char* what;
  std::function<void(host::Client&)> call;
};

class EmptyRectangle : public ::testing::TestWithParam<EmptyCall> {};

// A screen in which every cell differs from its neighbours, so any moved or filled cell shows.
void draw_pattern(TextSession& s) {
  for (std::uint16_t row = 0; row < 25; ++row) {
    std::string line;
    for (int col = 0; col < 80; ++col)
      line.push_back(static_cast<char>('!' + (row * 7 + col) % 90));
    s.client.write_text(0, row, line, static_cast<std::uint16_t>((row % 7 + 1) << 8));
  }
}

TEST_P(EmptyRectangle, ChangesNoCellAndDrawsNothing) {
  TextSession s;
  s.start();
  draw_pattern(s);
  const std::vector<std::uint16_t> shadow = s.shadow();
  const std::vector<std::uint16_t> video = s.cells_at(s.state().life.video_buffer, 2000);
  s.take_writer_calls();
  GetParam().call(s.client);
  EXPECT_TRUE(s.shadow() == shadow);
  EXPECT_TRUE(s.cells_at(s.state().life.video_buffer, 2000) == video);
  EXPECT_TRUE(s.take_writer_calls().empty());
}

// Without a mirror every refresh writes its whole pending rectangle, so the rectangle shows.
TEST_P(EmptyRectangle, DoesNotWidenThePendingRectangle) {
  TextSession s;
  s.host.fail_alloc_call(2);
  ASSERT_EQ(s.client.init(""), 1);
  ASSERT_TRUE(s.state().life.mirror.is_null());
  s.state().screen.record_writer_calls = true;
  s.client.begin_update();
  s.client.write_text(2, 3, "A", 0x0700);
  GetParam().call(s.client);
  s.client.end_update();
  EXPECT_EQ(s.take_writer_calls(), (std::vector<WriterCall>{{2, 3, 1, 1}}));
  // Alone it leaves nothing pending.
  GetParam().call(s.client);
  EXPECT_TRUE(s.take_writer_calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, EmptyRectangle,
    ::testing::Values(
        EmptyCall{"write_no_characters", [](host::Client& c) { c.write_text(70, 20, "", 0x0700); }},
        EmptyCall{"write_a_negative_count",
                  [](host::Client& c) { c.write_text(70, 20, 0xFFFF, FarPtr{}, 0x0700); }},
        EmptyCall{"fill_width_0", [](host::Client& c) { c.fill_rect(70, 20, 0, 3, '#', 0x1F00); }},
        EmptyCall{"fill_height_0", [](host::Client& c) { c.fill_rect(70, 20, 5, 0, '#', 0x1F00); }},
        EmptyCall{"fill_negative_width",
                  [](host::Client& c) { c.fill_rect(70, 20, 0xFFFE, 3, '#', 0x1F00); }},
        EmptyCall{"scroll_up_height_0",
                  [](host::Client& c) { c.scroll_up(70, 20, 5, 0, '-', 0x0700); }},
        EmptyCall{"scroll_up_width_0",
                  [](host::Client& c) { c.scroll_up(70, 20, 0, 4, '-', 0x0700); }},
        EmptyCall{"scroll_down_height_0",
                  [](host::Client& c) { c.scroll_down(70, 20, 5, 0, '-', 0x0700); }},
        EmptyCall{"scroll_down_width_0",
                  [](host::Client& c) { c.scroll_down(70, 20, 0, 4, '-', 0x0700); }},
        EmptyCall{"scroll_down_negative_height",
                  [](host::Client& c) { c.scroll_down(70, 20, 5, 0xFFFF, '-', 0x0700); }},
        EmptyCall{"recolour_width_0",
                  [](host::Client& c) { c.set_rect_attr(70, 20, 0, 2, 0x4E00); }},
        EmptyCall{"recolour_height_0",
                  [](host::Client& c) { c.set_rect_attr(70, 20, 3, 0, 0x4E00); }}),
    [](const ::testing::TestParamInfo<EmptyCall>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace pcscreen::screen::testing
