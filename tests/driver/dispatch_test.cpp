// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "host/client.hpp"
#include "host/driver_loader.hpp"
#include "host/reference_host.hpp"
#include "host/session.hpp"
#include "pc/core/address_space.hpp"
#include "pc/core/machine_core.hpp"
#include "pcscreen/function_codes.hpp"
#include "pcscreen/records.hpp"
#include "state/arg_cursor.hpp"

namespace pcscreen::driver {
namespace {

using host::Client;

// A freshly loaded driver, not started, on a bare machine with the reference host.
class Dispatch : public ::testing::Test {
 protected:
  Dispatch() : host(core), driver(host::load_driver(core)), client(core, host, *driver) {
    core.trace().enable();
  }

  std::vector<std::uint8_t> memory_image() const {
    const auto all = core.memory().const_span(0, pc::AddressSpace::kSize);
    return {all.begin(), all.end()};
  }
  // A far pointer to `size` sentinel bytes in the host program's memory.
  FarPtr sentinel_block(std::uint16_t size) {
    const FarPtr at = host.program_alloc(size);
    for (std::uint16_t i = 0; i < size; ++i)
      core.memory().write8(at.plus(i).linear(), kMark);
    return at;
  }
  bool still_sentinel(FarPtr at, std::uint16_t size) {
    for (std::uint16_t i = 0; i < size; ++i) {
      if (core.memory().read8(at.plus(i).linear()) != kMark) return false;
    }
    return true;
  }

  static constexpr std::uint8_t kMark = 0x6B;
  pc::MachineCore core;
  host::ReferenceHost host;
  std::unique_ptr<Driver> driver;
  Client client;
};

class RejectedCode : public Dispatch, public ::testing::WithParamInterface<std::int16_t> {};

// A rejected code returns -1 and does nothing at all: no door operation (so no virtual time
// passes and nothing is traced), no byte of memory changed, whatever words follow it.
TEST_P(RejectedCode, ReturnsMinusOneAndTouchesNothing) {
  const auto code = static_cast<std::uint16_t>(GetParam());
  const FarPtr out = sentinel_block(16);
  // The words after the code would be visible if any were taken as arguments: a pointer to
  // sentinel bytes, given as every argument of the longest argument lists.
  const std::vector<std::vector<std::uint16_t>> frames{
      {code},
      {code, out.offset, out.segment, out.offset, out.segment, out.offset, out.segment},
      {code, 1, 2, 3, 4, 5, out.offset, out.segment},
  };
  for (const auto& frame : frames) {
    const std::vector<std::uint8_t> before = memory_image();
    const std::uint64_t time = core.clock().now_ns();
    EXPECT_EQ(client.call(frame), -1) << "frame of " << frame.size() << " words";
    EXPECT_EQ(core.clock().now_ns(), time);
    EXPECT_EQ(core.trace().size(), 0u);
    EXPECT_TRUE(memory_image() == before);
    EXPECT_TRUE(still_sentinel(out, 16));
  }
}

INSTANTIATE_TEST_SUITE_P(OutsideMinus2To36, RejectedCode,
                         ::testing::Values<std::int16_t>(-3, 37, -4, 38, -32768, 32767, -1000,
                                                         1000));

// A frame without even a code is refused in the same way: it is not taken as FN_INIT.
TEST_F(Dispatch, AnEmptyFrameReturnsMinusOneAndTouchesNothing) {
  const std::vector<std::uint8_t> before = memory_image();
  EXPECT_EQ(client.call(std::span<const std::uint16_t>{}), -1);
  EXPECT_EQ(core.trace().size(), 0u);
  EXPECT_TRUE(memory_image() == before);
  EXPECT_FALSE(driver->state().life.started);
}

TEST_F(Dispatch, CodesAtBothEndsOfTheRangeAreDispatched) {
  EXPECT_EQ(client.terminate(), 0);                          // -2
  EXPECT_EQ(client.set_color(0, ColourTriple{0, 0, 0}), 0);  // 36
  // The range test is an unsigned one: the code just past each end is refused.
  EXPECT_EQ(client.call(std::vector<std::uint16_t>{static_cast<std::uint16_t>(-3)}), -1);
  EXPECT_EQ(client.call(std::vector<std::uint16_t>{37}), -1);
}

TEST_F(Dispatch, ASuccessfulCallReturnsZeroAfterARejectedOne) {
  ASSERT_EQ(client.call(std::vector<std::uint16_t>{37}), -1);
  client.screen_info();
  EXPECT_EQ(client.status(), 0);
  ASSERT_EQ(client.mouse_move(1, 1), -1);  // no mouse
  EXPECT_EQ(client.beep(), 0);
}

TEST(ArgCursor, ReadsArgumentsInOrderAndZerosPastTheEnd) {
  // The frame is the first three words; the words behind it must never be read.
  const std::array<std::uint16_t, 8> storage{FN_WRITE_TEXT, 7,      0x1234, 0xBEEF,
                                             0xBEEF,        0xBEEF, 0xBEEF, 0xBEEF};
  ArgCursor args(std::span<const std::uint16_t>(storage.data(), 3));
  EXPECT_EQ(args.word(), 7);
  EXPECT_EQ(args.consumed_bytes(), 2u);
  EXPECT_EQ(args.word(), 0x1234);
  EXPECT_EQ(args.word(), 0);
  EXPECT_EQ(args.far_ptr(), FarPtr{});
  EXPECT_EQ(args.consumed_bytes(), 10u);  // 2 bytes a word, 4 a pointer
}

TEST(ArgCursor, APointerIsOffsetThenSegment) {
  const std::array<std::uint16_t, 4> frame{FN_GET_COLOR, 3, 0x0010, 0x2000};
  ArgCursor args(frame);
  EXPECT_EQ(args.signed_word(), 3);
  EXPECT_EQ(args.far_ptr(), (FarPtr{0x0010, 0x2000}));
}

// A short frame whose pointer argument is missing: the driver sees a null pointer, never the
// pointer to sentinel bytes that lies just past the end of the frame.
TEST_F(Dispatch, AShortFrameReadsZerosAndNeverPastItsEnd) {
  const FarPtr out = sentinel_block(16);
  struct Case {
    std::vector<std::uint16_t> whole;  // the frame as it would be complete
    std::size_t passed;                // how many of its words are passed
  };
  const std::vector<Case> cases{
      {{FN_GET_SCREEN_INFO, out.offset, out.segment}, 1},
      {{FN_GET_COLOR, 3, out.offset, out.segment}, 2},
      {{FN_GET_COLOR, 3, out.offset, out.segment}, 3},
  };
  for (const Case& c : cases) {
    client.call(std::span<const std::uint16_t>(c.whole.data(), c.passed));
    EXPECT_EQ(client.status(), 0) << "code " << c.whole[0] << ", " << c.passed << " words";
    EXPECT_TRUE(still_sentinel(out, 16)) << "code " << c.whole[0] << ", " << c.passed << " words";
  }
}

// Without a mouse each mouse function answers -1 and writes nothing through its pointer.
TEST_F(Dispatch, MouseFunctionsWithoutAMouse) {
  const MouseState state = client.mouse_state();
  EXPECT_EQ(client.status(), -1);
  EXPECT_TRUE(client.out_untouched());
  EXPECT_EQ(state, (MouseState{Client::kSentinelWord, Client::kSentinelWord, Client::kSentinelWord,
                               Client::kSentinelWord}));

  const MouseClick click = client.mouse_click();
  EXPECT_EQ(client.status(), -1);
  EXPECT_TRUE(client.out_untouched());
  EXPECT_EQ(click.button, Client::kSentinelWord);

  const FarPtr shape = sentinel_block(68);
  const std::vector<std::uint8_t> before = memory_image();
  EXPECT_EQ(client.mouse_move(10, 5), -1);
  EXPECT_EQ(client.mouse_shape(shape), -1);
  EXPECT_TRUE(memory_image() == before);
}

TEST(DispatchOnAMachine, ASuccessfulCallReturnsZeroAfterAPositiveCount) {
  host::Session session;
  session.host().fail_alloc_call(1);
  ASSERT_EQ(session.client().init(""), 1);  // one screen image could not be had
  session.client().screen_info();
  EXPECT_EQ(session.client().status(), 0);
}

// A started driver has no mouse when the machine has none, or when option M was not given.
struct NoMouseCase {
  const char* name;
  int machine_buttons;
  const char* options;
};

class MouseAbsentAfterInit : public ::testing::TestWithParam<NoMouseCase> {};

TEST_P(MouseAbsentAfterInit, MouseFunctionsAnswerMinusOneAndWriteNothing) {
  pc::MachineConfig config;
  config.mouse_buttons = GetParam().machine_buttons;
  host::Session session(config);
  Client& client = session.client();
  ASSERT_EQ(client.init(GetParam().options), 0);

  client.mouse_state();
  EXPECT_EQ(client.status(), -1);
  EXPECT_TRUE(client.out_untouched());
  client.mouse_click();
  EXPECT_EQ(client.status(), -1);
  EXPECT_TRUE(client.out_untouched());
  EXPECT_EQ(client.mouse_move(3, 4), -1);
  const std::array<std::uint8_t, 1> shape{'*'};
  EXPECT_EQ(client.mouse_shape(shape), -1);
  EXPECT_TRUE(client.out_untouched());
}

INSTANTIATE_TEST_SUITE_P(Dispatch, MouseAbsentAfterInit,
                         ::testing::Values(NoMouseCase{"NoMouseOnTheMachine", 0, "M"},
                                           NoMouseCase{"OptionMNotGiven", 2, ""}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace pcscreen::driver
