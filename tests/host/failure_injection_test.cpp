// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "host/reference_host.hpp"
#include "host_fixture.hpp"

namespace pcscreen::host {
namespace {

using test_support::HostTest;

// Makes chosen host services fail on request and checks that the failure hits the intended call,
// then checks the counters that record how the services were used. A failure is armed on the host
// first and takes effect on later service calls, counted from the moment of arming. Alloc failures
// strike single calls, handle allocation fails from the chosen call onwards, and a lock failure is
// spent on one lock. The helpers free nothing, so what succeeded can be read from the live counts.
class FailureInjection : public HostTest {
 protected:
  // Which of `count` allocs of 16 bytes came back null.
  std::vector<bool> null_allocs(int count) {
    std::vector<bool> nulls;
    for (int i = 0; i < count; ++i)
      nulls.push_back(services.alloc(16).is_null());
    return nulls;
  }
  // A failed handle allocation shows as kNoHandle, as a failed block allocation shows as a null
  // pointer.
  std::vector<bool> failed_handle_allocs(int count) {
    std::vector<bool> failed;
    for (int i = 0; i < count; ++i) {
      failed.push_back(services.handle_alloc() == platform::HostServices::kNoHandle);
    }
    return failed;
  }
};

TEST_F(FailureInjection, TheNthAllocFromNowFailsOnce) {
  services.alloc(16);
  services.alloc(16);
  // The two allocs already made do not count, so the second call after this one fails.
  host.fail_alloc_call(2);
  EXPECT_EQ(null_allocs(4), (std::vector<bool>{false, true, false, false}));
  // Two blocks from before and three of the four requested afterwards are live.
  EXPECT_EQ(host.live_blocks(), 5u);
  EXPECT_TRUE(host.errors().empty());
}

TEST_F(FailureInjection, SeveralAllocsCanBeMadeToFail) {
  host.fail_alloc_call(1);
  // Both numbers count from now, not from each other, so calls 1 and 3 fail.
  host.fail_alloc_call(3);
  EXPECT_EQ(null_allocs(4), (std::vector<bool>{true, false, true, false}));
}

TEST_F(FailureInjection, HandleAllocFailsFromTheNthCallOn) {
  services.handle_alloc();
  host.fail_handle_alloc_from(3);
  EXPECT_EQ(failed_handle_allocs(5), (std::vector<bool>{false, false, true, true, true}));
  // One handle from before the arming and two that succeeded after it.
  EXPECT_EQ(host.live_handles(), 3u);
}

TEST_F(FailureInjection, TheNextLockReturnsNullAndLocksNothing) {
  const std::uint16_t h = services.handle_alloc();
  host.fail_next_handle_lock();
  EXPECT_TRUE(services.handle_lock(h).is_null());
  // A failed lock must leave no handle marked as locked, or the retry below would find it in use.
  EXPECT_FALSE(host.locked_handle().has_value());
  const FarPtr frame = services.handle_lock(h);  // only the one lock fails
  EXPECT_FALSE(frame.is_null());
  services.handle_unlock(frame, false);
  EXPECT_TRUE(host.errors().empty());
}

TEST_F(FailureInjection, ClearedFailuresDoNotHappen) {
  host.fail_alloc_call(1);
  host.fail_handle_alloc_from(1);
  host.fail_next_handle_lock();
  // Clears all three kinds at once. Each is then tried with the very call that would have failed.
  host.clear_failures();
  EXPECT_FALSE(services.alloc(16).is_null());
  const std::uint16_t h = services.handle_alloc();
  ASSERT_NE(h, platform::HostServices::kNoHandle);
  EXPECT_FALSE(services.handle_lock(h).is_null());
}

// 1 means the next call, so 0 names no call and is refused.
TEST_F(FailureInjection, CallsAreCountedFromOne) {
  EXPECT_THROW(host.fail_alloc_call(0), std::invalid_argument);
  EXPECT_THROW(host.fail_handle_alloc_from(0), std::invalid_argument);
}

class Counters : public HostTest {};

TEST_F(Counters, EveryRoutineCallIsCountedAndABalancedRunLeavesNothing) {
  const FarPtr a = services.alloc(10);
  const FarPtr b = services.alloc(20);
  services.free(a);
  const std::uint16_t h = services.handle_alloc();
  EXPECT_EQ(host.live_blocks(), 1u);
  EXPECT_EQ(host.live_handles(), 1u);
  // The inner lock runs first and its pointer goes straight to the unlock. The dirty flag is set
  // in the middle round alone.
  for (int i = 0; i < 3; ++i)
    services.handle_unlock(services.handle_lock(h), i == 1);
  // The value is that of the latest unlock, not a running total: the rounds pass false, true,
  // false, so 0 remains.
  EXPECT_EQ(host.last_dirty(), 0);
  services.handle_free(h);
  services.free(b);

  const HostCallCounts& calls = host.calls();
  EXPECT_EQ(calls.alloc, 2u);
  EXPECT_EQ(calls.free, 2u);
  EXPECT_EQ(calls.handle_alloc, 1u);
  EXPECT_EQ(calls.handle_lock, 3u);
  EXPECT_EQ(calls.handle_unlock, 3u);
  EXPECT_EQ(calls.handle_free, 1u);
  EXPECT_EQ(host.live_blocks(), 0u);
  EXPECT_EQ(host.live_handles(), 0u);
  EXPECT_TRUE(host.errors().empty());
}

TEST_F(Counters, NothingIsCountedBeforeAnyCall) {
  EXPECT_EQ(host.calls().alloc + host.calls().free + host.calls().handle_alloc +
                host.calls().handle_free + host.calls().handle_lock + host.calls().handle_unlock,
            0u);
  // Before the first unlock there is no value at all, which keeps "none yet" apart from a clean
  // unlock.
  EXPECT_FALSE(host.last_dirty().has_value());
}

// The counters record calls made and not successes, so a failed alloc and a refused free each add
// one while no block is live.
TEST_F(Counters, FailedAndMisusedCallsAreCountedToo) {
  host.fail_alloc_call(1);
  services.alloc(16);
  services.free(FarPtr{0, 0x5000});
  EXPECT_EQ(host.calls().alloc, 1u);
  EXPECT_EQ(host.calls().free, 1u);
  EXPECT_EQ(host.live_blocks(), 0u);
}

}  // namespace
}  // namespace pcscreen::host
