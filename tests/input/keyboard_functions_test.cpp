// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "input/input_session.hpp"
#include "pc/keyboard/input_exhausted.hpp"
#include "pcscreen/function_codes.hpp"

namespace pcscreen::input {
namespace {

using testing::InputSession;

// Checks key polling, key flushing and the key wait through the host-side client of a started
// driver. A session is built with a mouse button count and options, then input arrives directly or
// from a list of steps that run while the driver waits. Results come back as return values, the
// client's status and the emulated machine's own state.
TEST(KeyReady, AnswersWhetherAKeyWaitsAndLeavesItThere) {
  InputSession s(0, "");
  EXPECT_FALSE(s.client.key_ready());
  EXPECT_EQ(s.client.status(), 0);
  s.keyboard().type_text("xy");
  EXPECT_TRUE(s.client.key_ready());
  EXPECT_TRUE(s.client.key_ready());
  EXPECT_EQ(s.client.get_key(), 0x78);
  EXPECT_EQ(s.client.get_key(), 0x79);
  EXPECT_FALSE(s.client.key_ready());
}

TEST(KeyReady, AMouseClickIsNotAKey) {
  InputSession s(2);
  s.mouse().press(pc::MouseButton::kLeft);
  EXPECT_FALSE(s.client.key_ready());
  EXPECT_EQ(s.client.get_key(), 0x1000);
  EXPECT_FALSE(s.client.key_ready());
}

TEST(FlushKeys, DiscardsEveryWaitingKeyAndLeavesTheMouseAlone) {
  // The empty text shows that a flush with nothing waiting still returns 0; the last text queues
  // five keys, Enter and Escape among them.
  for (const char* typed : {"", "a", "abc\r\x1b"}) {
    SCOPED_TRACE(typed);
    InputSession s(2);
    s.keyboard().type_text(typed);
    s.mouse().press(pc::MouseButton::kRight);
    EXPECT_EQ(s.client.flush_keys(), 0);
    EXPECT_FALSE(s.client.key_ready());
    EXPECT_EQ(s.keyboard().buffered(), 0u);
    // The press is still new to the driver.
    EXPECT_EQ(s.client.get_key(), 0x1000);
    EXPECT_EQ(s.client.mouse_click().button, 2);
  }
}

TEST(GetKey, WithoutAKeyOrAMouseWaitsInTheBiosRead) {
  InputSession s(0, "");
  // With no steps left to bring input, the wait ends in an exception instead of hanging the test.
  s.script({});
  EXPECT_THROW(s.client.get_key(), pc::InputExhausted);
}

TEST(GetKey, AKeyTypedDuringTheWaitEndsIt) {
  InputSession s(2);
  s.script({[] {}, [] {}, [&] { s.keyboard().press(pc::Keyboard::Key::kF3); }});
  EXPECT_EQ(s.client.get_key(), 0x11B);
}

std::vector<std::uint8_t> vector_table(InputSession& s) {
  // 0x400 bytes from address 0 are the 256 real-mode interrupt vectors of 4 bytes, exactly where a
  // write through a null far pointer would land.
  std::vector<std::uint8_t> bytes(0x400);
  for (std::uint32_t a = 0; a < bytes.size(); ++a)
    bytes[a] = s.machine.memory().read8(a);
  return bytes;
}

// No result goes through a null pointer; the key is still taken.
TEST(GetKey, ANullKeyPointerWritesNothing) {
  InputSession s(0, "");
  s.keyboard().type_text("a");
  const std::vector<std::uint8_t> vectors_before = vector_table(s);
  EXPECT_EQ(s.client.call(std::vector<std::uint16_t>{FN_GET_KEY, 0, 0}), 0);
  EXPECT_EQ(vector_table(s), vectors_before);
  EXPECT_FALSE(s.client.key_ready());
  s.keyboard().type_text("a");
  EXPECT_EQ(s.client.call(std::vector<std::uint16_t>{FN_KEY_READY, 0, 0}), 0);
  EXPECT_EQ(vector_table(s), vectors_before);
}

}  // namespace
}  // namespace pcscreen::input
