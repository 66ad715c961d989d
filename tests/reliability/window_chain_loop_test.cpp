// SPDX-License-Identifier: MIT
// A chain of graphics windows that the host has broken into a loop (a record opened twice, a
// prev rewritten) costs no more to walk than the windows that joined it.
#include <gtest/gtest.h>

#include <cstdint>

#include "host/session.hpp"
#include "pcscreen/records.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::reliability {
namespace {

struct LoopedChain {
  LoopedChain() : session(pc::MachineConfig::profile(pc::Adapter::kVgaColour)) {
    EXPECT_EQ(session.client().init("G"), 0);
  }
  FarPtr open(std::uint16_t col) {
    const FarPtr record =
        session.host().program_alloc(session.client().measure_window(col, 2, 6, 4, 4));
    EXPECT_EQ(session.client().open_window(record, 0x1700), 0);
    return record;
  }
  std::uint64_t steps() { return session.machine().clock().now_ns() / pc::VirtualClock::kStepNs; }
  host::Session session;
};

TEST(WindowChainLoop, ARecordOpenedTwiceMakesNoLongWalk) {
  LoopedChain c;
  const FarPtr a = c.open(1);
  // The same record opened again: its prev now names itself.
  ASSERT_EQ(c.session.client().open_window(a, 0x1700), 0);
  const std::uint64_t before = c.steps();
  c.open(20);
  c.session.client().measure_window(30, 3, 5, 5, 4);
  const std::uint64_t cost = c.steps() - before;
  EXPECT_LT(cost, 1000u) << "the walks went round the loop";
  EXPECT_EQ(c.session.driver().state().windows.chain_length, 3u);
}

TEST(WindowChainLoop, ARewrittenPrevMakesNoLongWalk) {
  LoopedChain c;
  const FarPtr a = c.open(1);
  const FarPtr b = c.open(10);
  // The host points the bottom window's prev at the top one: b -> a -> b -> ...
  c.session.machine().memory().write16(a.plus(WindowRecordLayout::kPrev).linear(), b.offset);
  c.session.machine().memory().write16(a.plus(WindowRecordLayout::kPrev + 2).linear(), b.segment);
  const std::uint64_t before = c.steps();
  c.session.client().measure_window(30, 3, 5, 5, 4);
  c.session.client().close_window(c.open(40));
  EXPECT_LT(c.steps() - before, 1000u) << "the walks went round the loop";
  // Closing in order still empties the chain.
  c.session.client().close_window(b);
  c.session.client().close_window(a);
  EXPECT_EQ(c.session.driver().state().windows.chain_length, 0u);
  EXPECT_TRUE(c.session.driver().state().current_window.is_null());
}

// Windows closed in order leave the count at 0 with the chain empty; out of order too.
TEST(WindowChainLoop, TheCountFollowsOpensAndCloses) {
  LoopedChain c;
  const FarPtr a = c.open(1);
  const FarPtr b = c.open(10);
  const FarPtr d = c.open(20);
  EXPECT_EQ(c.session.driver().state().windows.chain_length, 3u);
  c.session.client().close_window(b);
  EXPECT_EQ(c.session.driver().state().windows.chain_length, 2u);
  c.session.client().close_window(d);
  c.session.client().close_window(a);
  EXPECT_EQ(c.session.driver().state().windows.chain_length, 0u);
  EXPECT_TRUE(c.session.driver().state().current_window.is_null());
  EXPECT_TRUE(c.session.host().errors().empty());
}

}  // namespace
}  // namespace pcscreen::reliability
