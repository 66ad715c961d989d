// SPDX-License-Identifier: MIT
// FN_FLUSH_KEYS ends even when the BIOS buffer never runs empty: a host whose wild pointer
// rewrote the buffer's pointers in the BIOS data area leaves a head that never meets the tail.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "host/session.hpp"
#include "input/keyboard.hpp"

namespace pcscreen::reliability {
namespace {

// The BIOS data area's keyboard buffer words (offsets in segment 40h).
constexpr std::uint32_t kHead = 0x41A, kTail = 0x41C, kStart = 0x480, kEnd = 0x482;

struct BrokenBuffer {
  const char* name;
  std::uint16_t head, tail, start, end;
};

class FlushKeysBound : public ::testing::TestWithParam<BrokenBuffer> {};

// Runs in a child that an alarm ends if the flush hangs, so the test fails instead of hanging.
TEST_P(FlushKeysBound, EndsAfterTheLargestBufferWouldEmpty) {
  const BrokenBuffer& b = GetParam();
  EXPECT_EXIT(
      {
        alarm(20);
        host::Session session(pc::MachineConfig::profile(pc::Adapter::kVgaColour));
        if (session.client().init("") != 0) std::_Exit(2);
        pc::Machine& m = session.machine();
        m.memory().write16(kStart, b.start);
        m.memory().write16(kEnd, b.end);
        m.memory().write16(kHead, b.head);
        m.memory().write16(kTail, b.tail);
        const std::uint64_t start = m.clock().now_ns();
        if (session.client().flush_keys() != 0) std::_Exit(3);
        const std::uint64_t operations = (m.clock().now_ns() - start) / pc::VirtualClock::kStepNs;
        // Two interrupts per key, and no more keys than the largest buffer holds.
        std::_Exit(operations <= 4 * std::uint64_t{input::kMostBufferedKeys} + 1000 ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Pointers, FlushKeysBound,
    ::testing::Values(BrokenBuffer{"start_at_end", 0xCBCB, 0xCBEF, 0xCBCB, 0xCBCB},
                      BrokenBuffer{"tail_between_slots", 0x001E, 0x0021, 0x001E, 0x003E}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A sound buffer is still emptied to its last key.
TEST(FlushKeysSoundBuffer, IsEmptiedToItsLastKey) {
  host::Session session(pc::MachineConfig::profile(pc::Adapter::kVgaColour));
  ASSERT_EQ(session.client().init(""), 0);
  session.machine().keyboard().type_text("abcdefghijklmno");
  ASSERT_EQ(session.machine().keyboard().buffered(), 15u);
  EXPECT_EQ(session.client().flush_keys(), 0);
  EXPECT_FALSE(session.client().key_ready());
}

}  // namespace
}  // namespace pcscreen::reliability
