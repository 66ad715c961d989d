// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/call_frame.hpp"
#include "host/client.hpp"
#include "host/reference_host.hpp"
#include "host/session.hpp"
#include "pcscreen/function_codes.hpp"

namespace pcscreen::host {
namespace {

// A whole machine with the driver started, so that every call is one the driver expects.
class ClientTest : public ::testing::Test {
 protected:
  // A failed start is reported here, before the test body runs.
  ClientTest() { EXPECT_EQ(client.init(""), 0); }

  // Word 0 is the function code and the arguments follow from word 1. The result is a copy, so it
  // keeps its contents when a later call replaces the last frame.
  std::vector<std::uint16_t> frame() const {
    return {client.last_frame().begin(), client.last_frame().end()};
  }
  // A far pointer takes two words, offset first and then segment.
  FarPtr frame_ptr(std::size_t word) const { return {frame()[word], frame()[word + 1]}; }
  // Reads exactly the given number of bytes and does not stop at a zero, so a terminator can be
  // checked too.
  std::string text_at(FarPtr at, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      text += static_cast<char>(session.machine().memory().read8(at.plus(i).linear()));
    }
    return text;
  }

  // Must stay declared before the two references below, which are bound to parts of it during
  // construction.
  Session session;
  ReferenceHost& host = session.host();
  Client& client = session.client();
};

// One typed call per function code.
struct TypedCall {
  // The code expected in word 0 of the frame that the call sends.
  std::int16_t code;
  std::function<void(Client&)> call;
};

// `p` is a window record and `block` an empty region block, both in host program memory.
std::vector<TypedCall> typed_calls(FarPtr p, FarPtr block) {
  return {
      {FN_TERMINATE, [](Client& c) { c.terminate(); }},
      {FN_SUSPEND, [](Client& c) { c.suspend(); }},
      {FN_INIT, [](Client& c) { c.init("FM"); }},
      {FN_GET_SCREEN_INFO, [](Client& c) { c.screen_info(); }},
      {FN_SET_CURSOR, [](Client& c) { c.set_cursor(1, 2); }},
      {FN_HIDE_CURSOR, [](Client& c) { c.hide_cursor(); }},
      {FN_BEGIN_UPDATE, [](Client& c) { c.begin_update(); }},
      {FN_END_UPDATE, [](Client& c) { c.end_update(); }},
      {FN_FLUSH, [](Client& c) { c.flush(); }},
      {FN_WRITE_TEXT, [](Client& c) { c.write_text(1, 2, "abc", 0x0700); }},
      {FN_READ_TEXT, [](Client& c) { c.read_text(1, 2, 3); }},
      {FN_FILL_RECT, [](Client& c) { c.fill_rect(1, 2, 3, 4, 'x', 0x0700); }},
      {FN_SCROLL_UP, [](Client& c) { c.scroll_up(1, 2, 3, 4, ' ', 0x0700); }},
      {FN_SCROLL_DOWN, [](Client& c) { c.scroll_down(1, 2, 3, 4, ' ', 0x0700); }},
      {FN_SET_RECT_ATTR, [](Client& c) { c.set_rect_attr(1, 2, 3, 4, 0x0700); }},
      {FN_MEASURE_WINDOW, [](Client& c) { c.measure_window(1, 2, 3, 4, 0); }},
      {FN_OPEN_WINDOW, [p](Client& c) { c.open_window(p, 0x0700); }},
      {FN_SWAP_WINDOW, [p](Client& c) { c.swap_window(p); }},
      {FN_CLOSE_WINDOW, [p](Client& c) { c.close_window(p); }},
      {FN_BEEP, [](Client& c) { c.beep(); }},
      {FN_GET_KEY, [](Client& c) { c.get_key(); }},
      {FN_KEY_READY, [](Client& c) { c.key_ready(); }},
      {FN_FLUSH_KEYS, [](Client& c) { c.flush_keys(); }},
      {FN_MOUSE_STATE, [](Client& c) { c.mouse_state(); }},
      {FN_MOUSE_CLICK, [](Client& c) { c.mouse_click(); }},
      {FN_MOUSE_MOVE, [](Client& c) { c.mouse_move(1, 2); }},
      {FN_MOUSE_SHAPE, [](Client& c) { c.mouse_shape(std::vector<std::uint8_t>{0}); }},
      {FN_INVALIDATE, [](Client& c) { c.invalidate(); }},
      {FN_DRAW_IMAGE, [p](Client& c) { c.draw_image(0, 0, 8, 8, p); }},
      {FN_IMAGE_LOST, [](Client& c) { c.image_lost(); }},
      {FN_ATTRS_DIFFER, [](Client& c) { c.attrs_differ(0x0700, 0x7000); }},
      {FN_ATTR_VISIBLE, [](Client& c) { c.attr_visible(0x0700); }},
      {FN_ADJUST_ATTR, [](Client& c) { c.adjust_attr(0x0700); }},
      {FN_SAVE_REGION, [](Client& c) { c.save_region(1, 2, 3, 4); }},
      {FN_RESTORE_REGION, [block](Client& c) { c.restore_region(block, 1, 2); }},
      {FN_XOR_BAND, [](Client& c) { c.xor_band(1, 2, 3, 4); }},
      {FN_LEAVE_GRAPHICS, [](Client& c) { c.leave_graphics(); }},
      {FN_GET_COLOR, [](Client& c) { c.get_color(3); }},
      {FN_SET_COLOR,
       [](Client& c) {
         c.set_color(3, ColourTriple{0xFC00, 0, 0x0400});
       }},
  };
}

TEST_F(ClientTest, EveryCodeHasATypedCallSendingItsCodeAndTheTablesWordCount) {
  session.machine().keyboard().store_key(0x1C0D);  // FN_GET_KEY finds a key waiting
  std::set<std::int16_t> covered;
  const FarPtr record = host.program_alloc(0x2000);
  const FarPtr block = host.program_alloc(0x100);
  // The list begins with terminate and suspend, and init comes right after them, so the remaining
  // calls go to a started driver.
  for (const TypedCall& t : typed_calls(record, block)) {
    t.call(client);
    ASSERT_FALSE(client.last_frame().empty()) << "code " << t.code;
    EXPECT_EQ(static_cast<std::int16_t>(client.last_frame()[0]), t.code);
    // The extra 1 is the word for the function code. A pointer argument counts as two words.
    EXPECT_EQ(client.last_frame().size(), 1u + function_argument_words(t.code))
        << "code " << t.code;
    covered.insert(t.code);
  }
  // The set drops duplicates, so a code listed twice cannot hide one that has no typed call.
  EXPECT_EQ(covered.size(), static_cast<std::size_t>(kFunctionCount));
}

TEST_F(ClientTest, ArgumentsGoInTheTablesOrder) {
  // The position of the result pointer differs between functions. Here it comes before the two
  // attributes, while get_color and measure_window below send it last.
  client.attrs_differ(0x0100, 0x0200);
  EXPECT_EQ(frame()[0], FN_ATTRS_DIFFER);
  EXPECT_EQ(frame_ptr(1), client.last_out());  // result pointer first
  EXPECT_EQ(frame()[3], 0x0100);
  EXPECT_EQ(frame()[4], 0x0200);

  // A real saved block is needed, since the frame must carry the very pointer that save_region
  // returned.
  const FarPtr block = client.save_region(0, 0, 2, 1);
  ASSERT_FALSE(block.is_null());
  client.restore_region(block, 5, 6);
  EXPECT_EQ(frame(),
            (std::vector<std::uint16_t>{FN_RESTORE_REGION, block.offset, block.segment, 5, 6}));

  // The colour index takes word 1, so the result pointer fills words 2 and 3.
  client.get_color(16);
  EXPECT_EQ(frame()[1], 16);
  EXPECT_EQ(frame_ptr(2), client.last_out());

  client.measure_window(1, 2, 3, 4, 5);
  // The frame is compared in two parts, because the address of the result is not known in advance:
  // words 0 to 5 by value, then words 6 and 7 as a pointer.
  const std::vector<std::uint16_t> measure = frame();
  EXPECT_EQ((std::vector<std::uint16_t>(measure.begin(), measure.begin() + 6)),
            (std::vector<std::uint16_t>{FN_MEASURE_WINDOW, 1, 2, 3, 4, 5}));
  EXPECT_EQ(frame_ptr(6), client.last_out());
}

TEST_F(ClientTest, WriteTextCopiesTheTextIntoHostMemory) {
  client.write_text(3, 4, "Hello", 0x1700);
  // Seven words: the code, column, row and count, two for the text pointer and one for the
  // attribute.
  ASSERT_EQ(frame().size(), 7u);
  EXPECT_EQ(frame()[1], 3);
  EXPECT_EQ(frame()[2], 4);
  EXPECT_EQ(frame()[3], 5);  // the count is the text's length
  EXPECT_EQ(frame()[6], 0x1700);
  const FarPtr text = frame_ptr(4);
  // The driver is given a copy at a far address, since a pointer to the caller's C++ string would
  // mean nothing in the machine's memory.
  EXPECT_EQ(text.segment, HostMemoryMap::kProgramSegment);
  EXPECT_EQ(text_at(text, 5), "Hello");
}

TEST_F(ClientTest, InitPassesTheOptionsTextTheServicesAndAVersionOut) {
  client.init("FM");
  // The length of 3 takes in the terminating zero. The expected string needs an explicit length as
  // well, or it would end before that zero.
  EXPECT_EQ(text_at(frame_ptr(1), 3), std::string("FM\0", 3));
  // The frame holds three pointers: the options at word 1, the services at word 3 and the version
  // result at word 5.
  EXPECT_EQ(frame_ptr(3), host.services());
  EXPECT_EQ(frame_ptr(5), client.last_out());
  EXPECT_FALSE(client.last_out().is_null());
}

// No options at all is a different case from an empty options text, which the fixture passes.
TEST_F(ClientTest, InitWithoutOptionsPassesANullPointer) {
  client.init(std::nullopt);
  EXPECT_TRUE(frame_ptr(1).is_null());
}

TEST_F(ClientTest, OutParametersStartAsTheSentinel) {
  // Without a mouse the driver writes nothing, so the record reads back as placed.
  const MouseState state = client.mouse_state();
  EXPECT_EQ(state, (MouseState{Client::kSentinelWord, Client::kSentinelWord, Client::kSentinelWord,
                               Client::kSentinelWord}));
  EXPECT_TRUE(client.out_untouched());
  // The record is four words, so byte 7 is its last byte. Changing that one byte is enough for the
  // record to count as touched.
  session.machine().memory().write8(client.last_out().plus(7).linear(), 0);
  EXPECT_FALSE(client.out_untouched());
}

// A call without a result sets the result pointer to null, and asking whether it was touched is
// then a usage error, not a plain false.
TEST_F(ClientTest, OutUntouchedNeedsAnOutParameter) {
  client.beep();
  EXPECT_TRUE(client.last_out().is_null());
  EXPECT_THROW(client.out_untouched(), std::logic_error);
}

// If scratch space were not taken back for each call, the result's address would move on over 2000
// calls and the space would in time run out.
TEST_F(ClientTest, ScratchIsReusedFromCallToCall) {
  client.mouse_click();
  const FarPtr first = client.last_out();
  for (int i = 0; i < 2000; ++i)
    client.mouse_click();
  EXPECT_EQ(client.last_out(), first);
}

TEST_F(ClientTest, RawFramesAreSentAsTheyStand) {
  // The first word is the function code, as in a typed call. The driver's answer of -1 appears
  // both as the return value and as the status, and the frame is kept unchanged.
  const std::vector<std::uint16_t> raw{37, 1, 2, 3};
  EXPECT_EQ(client.call(raw), -1);
  EXPECT_EQ(client.status(), -1);
  EXPECT_EQ(frame(), raw);
}

TEST(CallFrame, MatchesTheTableOnlyWithTheRightKindsInOrder) {
  EXPECT_TRUE(CallFrame(FN_WRITE_TEXT).word(0).word(0).word(0).ptr({}).word(0).matches_table());
  // The fourth argument has to be a pointer, and a plain word in its place is refused.
  EXPECT_FALSE(CallFrame(FN_WRITE_TEXT).word(0).word(0).word(0).word(0).word(0).matches_table());
  // This frame has as many words as the correct one, so the order of the kinds is compared and not
  // just the length.
  EXPECT_FALSE(CallFrame(FN_ATTRS_DIFFER).word(0).word(0).ptr({}).matches_table());
  EXPECT_TRUE(CallFrame(FN_BEEP).matches_table());
  // The code and the index take one word each and the pointer takes two, which makes 4.
  EXPECT_EQ(CallFrame(FN_GET_COLOR).word(16).ptr({0x1234, 0x5678}).words().size(), 4u);
  CallFrame set_color(FN_SET_COLOR);
  set_color.word(1).ptr({0x1234, 0x5678});
  const auto words = set_color.words();
  EXPECT_EQ(words[2], 0x1234);  // offset first
  EXPECT_EQ(words[3], 0x5678);
}

}  // namespace
}  // namespace pcscreen::host
