// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "driver/function_table.hpp"
#include "host/session.hpp"
#include "pcscreen/function_codes.hpp"
#include "state/arg_cursor.hpp"

namespace pcscreen::driver {
namespace {

// Each code with its arguments as the host passes them ('w' a word, 'p' a far pointer), and
// the bytes its handler takes: all of them, except the mouse functions, which take none while
// no mouse is present.
struct WalkCase {
  std::int16_t code;
  std::string_view kinds;
  std::size_t bytes_taken;
};

void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << "code " << c.code << " (" << c.kinds << ")";
}

class ArgumentWalk : public ::testing::TestWithParam<WalkCase> {};

// The handler is run on a started driver with a frame of its own arguments followed by marker
// words; the cursor shows how far it read. Pointer arguments aim at zeroed host memory.
TEST_P(ArgumentWalk, EachHandlerTakesExactlyItsOwnArguments) {
  const WalkCase& c = GetParam();
  host::Session session;
  ASSERT_EQ(session.client().init(""), 0);
  session.machine().keyboard().store_key(0x1C0D);  // FN_GET_KEY finds a key waiting
  const FarPtr zeros = session.host().program_alloc(512);
  for (std::uint32_t i = 0; i < 512; ++i)
    session.machine().memory().write8(zeros.plus(i).linear(), 0);

  std::vector<std::uint16_t> frame{static_cast<std::uint16_t>(c.code)};
  for (char kind : c.kinds) {
    if (kind == 'p') {
      frame.push_back(zeros.offset);
      frame.push_back(zeros.segment);
    } else {
      frame.push_back(0);
    }
  }
  frame.insert(frame.end(), {0xBEEF, 0xBEEF, 0xBEEF, 0xBEEF});

  ArgCursor args(frame);
  function_table()[static_cast<std::size_t>(c.code - FN_TERMINATE)](session.driver().state(), args);
  EXPECT_EQ(args.consumed_bytes(), c.bytes_taken);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCode, ArgumentWalk,
    ::testing::Values(WalkCase{FN_TERMINATE, "", 0}, WalkCase{FN_SUSPEND, "", 0},
                      WalkCase{FN_INIT, "ppp", 12}, WalkCase{FN_GET_SCREEN_INFO, "p", 4},
                      WalkCase{FN_SET_CURSOR, "ww", 4}, WalkCase{FN_HIDE_CURSOR, "", 0},
                      WalkCase{FN_BEGIN_UPDATE, "", 0}, WalkCase{FN_END_UPDATE, "", 0},
                      WalkCase{FN_FLUSH, "", 0}, WalkCase{FN_WRITE_TEXT, "wwwpw", 12},
                      WalkCase{FN_READ_TEXT, "wwwp", 10}, WalkCase{FN_FILL_RECT, "wwwwww", 12},
                      WalkCase{FN_SCROLL_UP, "wwwwww", 12}, WalkCase{FN_SCROLL_DOWN, "wwwwww", 12},
                      WalkCase{FN_SET_RECT_ATTR, "wwwww", 10},
                      WalkCase{FN_MEASURE_WINDOW, "wwwwwp", 14}, WalkCase{FN_OPEN_WINDOW, "pw", 6},
                      WalkCase{FN_SWAP_WINDOW, "p", 4}, WalkCase{FN_CLOSE_WINDOW, "p", 4},
                      WalkCase{FN_BEEP, "", 0}, WalkCase{FN_GET_KEY, "p", 4},
                      WalkCase{FN_KEY_READY, "p", 4}, WalkCase{FN_FLUSH_KEYS, "", 0},
                      WalkCase{FN_MOUSE_STATE, "p", 0}, WalkCase{FN_MOUSE_CLICK, "p", 0},
                      WalkCase{FN_MOUSE_MOVE, "ww", 0}, WalkCase{FN_MOUSE_SHAPE, "p", 0},
                      WalkCase{FN_INVALIDATE, "", 0}, WalkCase{FN_DRAW_IMAGE, "wwwwp", 12},
                      WalkCase{FN_IMAGE_LOST, "p", 4}, WalkCase{FN_ATTRS_DIFFER, "pww", 8},
                      WalkCase{FN_ATTR_VISIBLE, "pw", 6}, WalkCase{FN_ADJUST_ATTR, "p", 4},
                      WalkCase{FN_SAVE_REGION, "wwwwp", 12}, WalkCase{FN_RESTORE_REGION, "pww", 8},
                      WalkCase{FN_XOR_BAND, "wwww", 8}, WalkCase{FN_LEAVE_GRAPHICS, "", 0},
                      WalkCase{FN_GET_COLOR, "wp", 6}, WalkCase{FN_SET_COLOR, "wp", 6}),
    [](const auto& test) {
      const int code = test.param.code;
      return code < 0 ? "minus_" + std::to_string(-code) : "code_" + std::to_string(code);
    });

}  // namespace
}  // namespace pcscreen::driver
