// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "screen/text_session.hpp"

namespace pcscreen::screen::testing {
namespace {

// Two sessions run the same calls. In the second the images lie where the door refuses direct
// views of them (each runs past the end of its segment and wraps to its start, as 16-bit
// offsets do), so the refresh and the cell operations go through the door's byte transfers.
// Both must draw the same runs and show the same screen. Image row 23 crosses the end of the
// segment, so even a single row is refused a direct view there.
class SpanFallback : public ::testing::Test {
 protected:
  static constexpr FarPtr kWrappingShadow{0xF140, 0x9000};
  static constexpr FarPtr kWrappingMirror{0xF140, 0x8000};

  void SetUp() override {
    direct.start();
    wrapped.start();
    host_shadow = wrapped.state().life.shadow;
    host_mirror = wrapped.state().life.mirror;
    wrapped.state().life.shadow = kWrappingShadow;
    wrapped.state().life.mirror = kWrappingMirror;
    for (std::uint32_t i = 0; i < 2000; ++i) {
      wrapped.machine.memory().write16(kWrappingMirror.plus(i * 2).linear(), 0);
    }
    ASSERT_TRUE(wrapped.state().pc.door.ram_span(kWrappingShadow, 4000).empty());
    ASSERT_TRUE(wrapped.state().pc.door.ram_span(kWrappingMirror, 4000).empty());
  }
  void TearDown() override {
    // The host's own blocks go back to it.
    wrapped.state().life.shadow = host_shadow;
    wrapped.state().life.mirror = host_mirror;
  }

  void both(const std::string& what, const std::function<void(host::Client&)>& call) {
    SCOPED_TRACE(what);
    call(direct.client);
    call(wrapped.client);
    EXPECT_EQ(wrapped.take_writer_calls(), direct.take_writer_calls());
    EXPECT_EQ(wrapped.shadow(), direct.shadow());
    EXPECT_EQ(wrapped.mirror(), direct.mirror());
    EXPECT_TRUE(wrapped.video_shows_shadow());
    EXPECT_EQ(wrapped.client.read_text(0, 24, 80), direct.client.read_text(0, 24, 80));
  }

  TextSession direct, wrapped;
  FarPtr host_shadow{}, host_mirror{};
};

TEST_F(SpanFallback, ByteTransfersGiveTheSameRunsAndScreen) {
  both("fill", [](host::Client& c) { c.fill_rect(0, 0, 80, 25, '.', 0x0700); });
  both("text across the wrap", [](host::Client& c) { c.write_text(40, 23, "wrapping", 0x1F00); });
  both("runs", [](host::Client& c) { c.write_text(0, 24, "a b  c", 0x0700); });
  both("unchanged", [](host::Client& c) { c.write_text(0, 24, "a b  c", 0x0700); });
  both("scroll", [](host::Client& c) { c.scroll_up(0, 20, 80, 5, '-', 0x0700); });
  both("recolour", [](host::Client& c) { c.set_rect_attr(70, 22, 10, 3, 0x4E00); });
  both("deferred", [](host::Client& c) {
    c.begin_update();
    c.write_text(1, 1, "x", 0x0700);
    c.write_text(78, 24, "yz", 0x0700);
    c.end_update();
  });
  both("invalidate", [](host::Client& c) {
    c.invalidate();
    c.flush();
  });
  both("region", [](host::Client& c) {
    const FarPtr block = c.save_region(70, 22, 10, 3);
    c.restore_region(block, 0, 0);
  });
}

}  // namespace
}  // namespace pcscreen::screen::testing
