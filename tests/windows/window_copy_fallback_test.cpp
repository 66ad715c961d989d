// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "windows/window_session.hpp"

// A window's cells move between the shadow image, the row swap buffer and the record's save
// area in block copies, directly where the door grants a view of both sides and through its
// byte transfers otherwise. Here one side at a time lies where a view is refused (it runs past
// the end of its segment and wraps to its start, as 16-bit offsets do): the swaps must give
// what the same swaps give with both sides direct.
namespace pcscreen::windows::testing {
namespace {

constexpr std::uint16_t kCol = 40, kRow = 20, kWidth = 10, kHeight = 5;

struct Placement {
  const char* what;
  bool wrap_shadow;  // the window's cells of image row 23 cross the end of the shadow's segment
  bool wrap_record;  // row 1 of the save area crosses the end of the record's segment
};

class WindowCopyFallback : public ::testing::TestWithParam<Placement> {};

// The record's bytes, read the way the driver addresses them.
std::vector<std::uint8_t> record_bytes(WindowSession& s, FarPtr record, std::uint32_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::uint32_t i = 0; i < size; ++i)
    bytes[i] = s.machine.memory().read8(record.plus(static_cast<std::uint16_t>(i)).linear());
  return bytes;
}

void draw_pattern(host::Client& c) {
  for (std::uint16_t row = 0; row < 25; ++row) {
    std::string line;
    for (int col = 0; col < 80; ++col)
      line.push_back(static_cast<char>('0' + (row * 3 + col) % 64));
    c.write_text(0, row, line, static_cast<std::uint16_t>((row % 6 + 1) << 8));
  }
}

TEST_P(WindowCopyFallback, SwapsGiveWhatDirectCopiesGive) {
  const Placement& p = GetParam();
  WindowSession direct, other;
  direct.start();
  other.start();
  const FarPtr host_shadow = other.state().life.shadow;
  if (p.wrap_shadow) {
    constexpr FarPtr kWrappingShadow{0xF140, 0x9000};
    for (std::uint32_t i = 0; i < 2000; ++i) {
      other.machine.memory().write16(
          kWrappingShadow.plus(static_cast<std::uint16_t>(i * 2)).linear(),
          direct.machine.memory().read16(direct.state().life.shadow.plus(i * 2).linear()));
    }
    other.state().life.shadow = kWrappingShadow;
    ASSERT_TRUE(other.state()
                    .pc.door.ram_span(kWrappingShadow.plus((23 * 80 + kCol) * 2), 2 * kWidth)
                    .empty());
  }

  const std::uint32_t size = direct.client.measure_window(kCol, kRow, kWidth, kHeight, 0);
  ASSERT_EQ(other.client.measure_window(kCol, kRow, kWidth, kHeight, 0), size);
  const FarPtr direct_record = direct.block(size);
  FarPtr other_record = other.block(size);
  if (p.wrap_record) {
    other_record = FarPtr{0xFFC4, 0x9000};
    for (std::uint32_t i = 0; i < size; ++i)
      other.machine.memory().write8(other_record.plus(static_cast<std::uint16_t>(i)).linear(),
                                    kRecordFill);
    ASSERT_TRUE(other.state()
                    .pc.door.ram_span(other_record.plus(Layout::kSaveArea + 2 * kWidth), 2 * kWidth)
                    .empty());
  }

  auto both = [&](const char* step, auto call) {
    SCOPED_TRACE(step);
    call(direct.client, direct_record);
    call(other.client, other_record);
    EXPECT_EQ(other.shadow(), direct.shadow());
    EXPECT_EQ(record_bytes(other, other_record, size), record_bytes(direct, direct_record, size));
    EXPECT_EQ(other.text_screen(), direct.text_screen());
  };
  both("pattern", [](host::Client& c, FarPtr) { draw_pattern(c); });
  both("open", [](host::Client& c, FarPtr r) { c.open_window(r, 0x7000); });
  both("first swap", [](host::Client& c, FarPtr r) { c.swap_window(r); });
  both("draw in the window",
       [](host::Client& c, FarPtr) { c.write_text(kCol, kRow + 3, "window row", 0x7100); });
  both("swap back", [](host::Client& c, FarPtr r) { c.swap_window(r); });
  both("swap in again", [](host::Client& c, FarPtr r) { c.swap_window(r); });
  both("close", [](host::Client& c, FarPtr r) {
    c.swap_window(r);
    c.close_window(r);
  });
  other.state().life.shadow = host_shadow;  // the host takes its own block back
}

INSTANTIATE_TEST_SUITE_P(OneSideRefused, WindowCopyFallback,
                         ::testing::Values(Placement{"shadow_wraps", true, false},
                                           Placement{"record_wraps", false, true}),
                         [](const ::testing::TestParamInfo<Placement>& p) {
                           return std::string(p.param.what);
                         });

}  // namespace
}  // namespace pcscreen::windows::testing
