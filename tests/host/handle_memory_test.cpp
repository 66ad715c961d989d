// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/reference_host.hpp"
#include "host_fixture.hpp"

namespace pcscreen::host {
namespace {

using test_support::HostTest;

// Exercises the handle memory services, which keep blocks of kChunk bytes and show them one at a
// time through a single page frame. Calls go in through the driver-side wrapper `services`, and
// the outcome is read from `host`: its error list, live count, locked handle and stored contents.
// The proper order is allocate, lock, write through the frame, unlock with a dirty flag, free. The
// parameterised cases break that order and expect one recorded error each, while the last two
// tests check that a refused call changes nothing.
constexpr std::uint16_t kChunk = 256;
// Offset first, then segment: D000:0000, which is linear D0000h.
constexpr FarPtr kPageFrame{0x0000, 0xD000};

class Handles : public HostTest {
 protected:
  // With three handles, three allocations empty the pool. The misuse cases need at most two of
  // them.
  Handles() : HostTest(HostConfig{.chunk_bytes = kChunk, .handle_count = 3}) {}

  // Writes machine memory at the frame, not the host's stored block. The bytes reach the block
  // only if the handle is locked now and later unlocked as dirty.
  void fill_frame(FarPtr frame, std::uint8_t value) {
    for (std::uint16_t i = 0; i < kChunk; ++i)
      core.write8(frame.plus(i), value);
  }
  // Every byte of the locked block equals `value`.
  bool frame_holds(FarPtr frame, std::uint8_t value) {
    for (std::uint16_t i = 0; i < kChunk; ++i) {
      if (core.read8(frame.plus(i)) != value) return false;
    }
    return true;
  }
};

TEST_F(Handles, ChunkSizeIsPublished) {
  EXPECT_EQ(services.chunk_bytes(), kChunk);
}

TEST_F(Handles, HandlesAreDistinctUntilTheyRunOut) {
  std::set<std::uint16_t> seen;
  for (int i = 0; i < 3; ++i) {
    const std::uint16_t h = services.handle_alloc();
    EXPECT_NE(h, platform::HostServices::kNoHandle);
    seen.insert(h);
  }
  // A handle given out twice would collapse into one set element and leave fewer than three.
  EXPECT_EQ(seen.size(), 3u);
  // The fourth request finds the pool empty. It answers kNoHandle, and the empty error list at the
  // end shows that running out does not count as misuse.
  EXPECT_EQ(services.handle_alloc(), platform::HostServices::kNoHandle);
  EXPECT_EQ(host.live_handles(), 3u);
  services.handle_free(*seen.begin());
  // Any valid handle will do here; the test does not demand the number that was just freed.
  EXPECT_NE(services.handle_alloc(), platform::HostServices::kNoHandle);
  EXPECT_TRUE(host.errors().empty());
}

TEST_F(Handles, LockShowsTheBlockInThePageFrame) {
  const std::uint16_t h = services.handle_alloc();
  EXPECT_EQ(services.handle_lock(h), kPageFrame);
  EXPECT_EQ(host.locked_handle(), h);
}

TEST_F(Handles, DirtyUnlockKeepsTheWrites) {
  const std::uint16_t h = services.handle_alloc();
  FarPtr frame = services.handle_lock(h);
  fill_frame(frame, 0x42);
  services.handle_unlock(frame, true);
  EXPECT_EQ(host.last_dirty(), 1);
  // Locking again shows the host's stored block in the frame, so finding 42h proves that the
  // unlock copied the writes out.
  frame = services.handle_lock(h);
  EXPECT_TRUE(frame_holds(frame, 0x42));
  services.handle_unlock(frame, false);
  EXPECT_TRUE(host.errors().empty());
}

TEST_F(Handles, CleanUnlockLosesTheWrites) {
  // The first round stores 42h as known contents. The second writes 99h but unlocks as clean, so
  // the third lock must bring back 42h; without the first round there would be no older value to
  // recognise.
  const std::uint16_t h = services.handle_alloc();
  FarPtr frame = services.handle_lock(h);
  fill_frame(frame, 0x42);
  services.handle_unlock(frame, true);
  frame = services.handle_lock(h);
  fill_frame(frame, 0x99);
  services.handle_unlock(frame, false);  // wrote, but said clean
  EXPECT_EQ(host.last_dirty(), 0);
  frame = services.handle_lock(h);
  EXPECT_TRUE(frame_holds(frame, 0x42));
  services.handle_unlock(frame, false);
  EXPECT_TRUE(host.errors().empty());
}

TEST_F(Handles, EachHandleKeepsItsOwnBlockBehindTheSameFrame) {
  const std::uint16_t a = services.handle_alloc();
  const std::uint16_t b = services.handle_alloc();
  FarPtr frame = services.handle_lock(a);
  fill_frame(frame, 0xAA);
  services.handle_unlock(frame, true);
  frame = services.handle_lock(b);
  fill_frame(frame, 0xBB);
  services.handle_unlock(frame, true);
  frame = services.handle_lock(a);
  EXPECT_TRUE(frame_holds(frame, 0xAA));
  services.handle_unlock(frame, false);
  // Block b is checked in the host's own store while nothing is locked, so reusing the frame for a
  // cannot have disturbed it.
  EXPECT_TRUE(std::all_of(host.handles().contents(b).begin(), host.handles().contents(b).end(),
                          [](std::uint8_t v) { return v == 0xBB; }));
}

TEST_F(Handles, TheFrameNoLongerShowsABlockOnceUnlocked) {
  const std::uint16_t h = services.handle_alloc();
  const FarPtr frame = services.handle_lock(h);
  fill_frame(frame, 0x42);
  services.handle_unlock(frame, true);
  // One differing byte makes frame_holds false, so this only demands that the frame changed, not
  // that it shows a particular pattern.
  EXPECT_FALSE(frame_holds(frame, 0x42));
}

// One misuse of the handle services, after `setup` has run on a host with handle `h` live.
struct MisuseCase {
  // Becomes part of the test's name, so it must be unique and consist of letters, digits and
  // underscores.
  const char* name;
  // Expectations inside the callable still count for the running test, so a case can also check a
  // returned pointer.
  std::function<void(platform::HostServices&, std::uint16_t h)> misuse;
  // A fragment of the expected error text, matched anywhere in it.
  const char* message;
};

class HandleMisuse : public Handles, public ::testing::WithParamInterface<MisuseCase> {};

TEST_P(HandleMisuse, IsReportedAsAHostError) {
  const std::uint16_t h = services.handle_alloc();
  GetParam().misuse(services, h);
  // Exactly one error is required, so a misuse that set off a second report would fail even with
  // the right text.
  EXPECT_TRUE(one_error_mentioning(GetParam().message));
}

INSTANTIATE_TEST_SUITE_P(
    Handles, HandleMisuse,
    ::testing::Values(
        MisuseCase{"LockWhileAnotherIsLocked",
                   [](platform::HostServices& s, std::uint16_t h) {
                     // The second handle is live too, so its lock can only be refused because h
                     // occupies the frame.
                     const std::uint16_t other = s.handle_alloc();
                     s.handle_lock(h);
                     EXPECT_TRUE(s.handle_lock(other).is_null());
                   },
                   "is still locked"},
        MisuseCase{"LockTheSameHandleTwice",
                   [](platform::HostServices& s, std::uint16_t h) {
                     s.handle_lock(h);
                     // Holding the lock already is no exception: the same handle is refused with
                     // the same message as a different one.
                     s.handle_lock(h);
                   },
                   "is still locked"},
        MisuseCase{"LockAFreedHandle",
                   [](platform::HostServices& s, std::uint16_t h) {
                     s.handle_free(h);
                     EXPECT_TRUE(s.handle_lock(h).is_null());
                   },
                   "not a live handle"},
        MisuseCase{"LockNoHandle",
                   [](platform::HostServices& s, std::uint16_t) {
                     // The longer fragment also pins the routine's name and the value, printed as
                     // four hex digits.
                     EXPECT_TRUE(s.handle_lock(platform::HostServices::kNoHandle).is_null());
                   },
                   "handle_lock(FFFF): not a live handle"},
        MisuseCase{"LockHandleZero",
                   [](platform::HostServices& s, std::uint16_t) { s.handle_lock(0); },
                   "handle_lock(0000): not a live handle"},
        MisuseCase{"UnlockWithoutLock",
                   [](platform::HostServices& s, std::uint16_t) { s.handle_unlock(kPageFrame, 0); },
                   "no handle is locked"},
        MisuseCase{"UnlockAnotherPointer",
                   [](platform::HostServices& s, std::uint16_t h) {
                     s.handle_lock(h);
                     // Sixteen bytes on is still inside the 256-byte frame, so the pointer has to
                     // match exactly and not merely fall within the block.
                     s.handle_unlock(kPageFrame.plus(16), true);
                   },
                   "not the pointer the lock returned"},
        MisuseCase{"UnlockTwice",
                   [](platform::HostServices& s, std::uint16_t h) {
                     // This unlock is correct and clears the lock, so the one error comes from the
                     // next call, although its pointer is the right one.
                     s.handle_unlock(s.handle_lock(h), false);
                     s.handle_unlock(kPageFrame, false);
                   },
                   "no handle is locked"},
        MisuseCase{"FreeALockedHandle",
                   [](platform::HostServices& s, std::uint16_t h) {
                     s.handle_lock(h);
                     s.handle_free(h);
                   },
                   "the handle is locked"},
        MisuseCase{"FreeTwice",
                   [](platform::HostServices& s, std::uint16_t h) {
                     s.handle_free(h);
                     s.handle_free(h);
                   },
                   "not a live handle"},
        MisuseCase{"FreeNoHandle",
                   [](platform::HostServices& s, std::uint16_t) {
                     s.handle_free(platform::HostServices::kNoHandle);
                   },
                   "handle_free(FFFF): not a live handle"}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_F(Handles, AFreeOfALockedHandleKeepsIt) {
  const std::uint16_t h = services.handle_alloc();
  services.handle_lock(h);
  services.handle_free(h);
  // The misuse case checks only the message; here the refused free must leave the handle both live
  // and locked.
  EXPECT_EQ(host.live_handles(), 1u);
  EXPECT_EQ(host.locked_handle(), h);
}

TEST_F(Handles, AnUnlockWithAnotherPointerLeavesTheHandleLockedAndCopiesNothing) {
  const std::uint16_t h = services.handle_alloc();
  const FarPtr frame = services.handle_lock(h);
  fill_frame(frame, 0x42);
  // The flag says dirty and the frame is full of 42h, so accepting this pointer by mistake would
  // copy 42h into the block and fail the last check.
  services.handle_unlock(frame.plus(2), true);
  EXPECT_EQ(host.locked_handle(), h);
  EXPECT_FALSE(std::all_of(host.handles().contents(h).begin(), host.handles().contents(h).end(),
                           [](std::uint8_t v) { return v == 0x42; }));
}

}  // namespace
}  // namespace pcscreen::host
