// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "frontend/terminal/input/terminal_protocol.hpp"
#include "parser_events.hpp"

namespace pcscreen::frontend::terminal::test {
namespace {

using std::chrono::milliseconds;

// Covers what depends on time or on several reads: how long an unfinished sequence waits, what a
// flush leaves behind, and what the parser records from terminal replies. No test sleeps: feed
// gets made-up time points counted from this one, and calling flush_pending plays the part of the
// expired timer. Events gather in one list per test, so later checks see the earlier events as
// well.
const live::Clock::time_point kStart{std::chrono::seconds(100)};

TEST(EscTimeout, ALoneEscWaitsForTheTimeoutThenIsTheEscKey) {
  TerminalInputParser parser;
  Events out;
  EXPECT_EQ(parser.pending_deadline(), std::nullopt);
  parser.feed("\x1b", kStart, out);
  EXPECT_TRUE(out.empty());
  ASSERT_EQ(parser.pending_deadline(), kStart + TerminalInputParser::kEscapeTimeout);
  parser.flush_pending(out);
  EXPECT_EQ(out, Events{K("Esc")});
  EXPECT_EQ(parser.pending_deadline(), std::nullopt);
  parser.flush_pending(out);  // nothing waits: nothing more
  EXPECT_EQ(out, Events{K("Esc")});
}

TEST(EscTimeout, TheRestOfASequenceBeforeTheTimeoutCompletesIt) {
  TerminalInputParser parser;
  Events out;
  parser.feed("\x1b", kStart, out);
  // This prefix alone would be Alt+[ if the timeout came now.
  parser.feed("[", kStart + milliseconds(10), out);
  // Each byte gives the rest of the sequence a new timeout.
  EXPECT_EQ(parser.pending_deadline(),
            kStart + milliseconds(10) + TerminalInputParser::kEscapeTimeout);
  parser.feed("1;5", kStart + milliseconds(20), out);
  parser.feed("C", kStart + milliseconds(30), out);
  EXPECT_EQ(out, Events{K("Ctrl+Right")});
  EXPECT_EQ(parser.pending_deadline(), std::nullopt);
}

TEST(EscTimeout, EscPressedTwiceWithATimeoutBetweenIsTwoEscKeys) {
  TerminalInputParser parser;
  Events out;
  parser.feed("\x1b", kStart, out);
  // Without this flush the two Escs would join into Alt+Esc.
  parser.flush_pending(out);
  parser.feed("\x1b", kStart + milliseconds(100), out);
  parser.flush_pending(out);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(out, (Events{K("Esc"), K("Esc")}));
}

TEST(EscTimeout, AnEscAfterCompleteKeysWaitsAlone) {
  TerminalInputParser parser;
  Events out;
  // The keys before the last Esc must come out at once and not wait with it.
  parser.feed("ab\x1b[Bc\x1b", kStart, out);
  EXPECT_EQ(out, (Events{T("a"), T("b"), K("Down"), T("c")}));
  ASSERT_TRUE(parser.pending_deadline());
  parser.feed("x", kStart + milliseconds(5), out);
  EXPECT_EQ(out.back(), K("Alt+X"));
}

TEST(EscTimeout, AnUnfinishedSequenceIsDroppedAndWhatFollowsIsRead) {
  TerminalInputParser parser;
  Events out;
  parser.feed("\x1b[1;5", kStart, out);
  parser.flush_pending(out);
  EXPECT_TRUE(out.empty()) << describe(out);
  // Had the flush kept "\x1b[1;5", this byte would complete it as Ctrl+Up.
  parser.feed("A", kStart + milliseconds(100), out);
  EXPECT_EQ(out, Events{T("A")});
}

TEST(BracketedPaste, APasteWhoseEndNeverComesEndsAfterItsTimeout) {
  TerminalInputParser parser;
  Events out;
  parser.feed("\x1b[200~ab", kStart, out);
  // Pasted text is given as it arrives; what waits is the end marker, under a longer-lived state
  // with its own timeout.
  EXPECT_EQ(out, (Events{T("a"), T("b")}));
  ASSERT_EQ(parser.pending_deadline(), kStart + TerminalInputParser::kPasteTimeout);
  parser.feed("\x1b[20", kStart + milliseconds(5), out);  // an end marker cut off
  // One flush has to drop the partial marker and leave paste mode too.
  parser.flush_pending(out);
  EXPECT_EQ(parser.pending_deadline(), std::nullopt);
  // Still in paste mode, this would give the text "[" and "A" instead of Up.
  parser.feed("\x1b[A", kStart + milliseconds(2000), out);
  EXPECT_EQ(out, (Events{T("a"), T("b"), K("Up")}));
}

TEST(BracketedPaste, KeysInsidePastedTextAreTyped) {
  // A paste holding what looks like Ctrl+C, Esc or an arrow gives text only.
  EXPECT_EQ(parse_all("\x1b[200~\x1b[1;5Cx\x1b[201~"),
            (Events{T("["), T("1"), T(";"), T("5"), T("C"), T("x")}));
}

TEST(OverlongSequence, IsSkippedToItsFinalByte) {
  TerminalInputParser parser;
  Events out;
  // The 200 digits are split 150 and 50, so the skipping must carry on across reads. "A" ends the
  // sequence and goes with it, giving no Up, and "b" is text again.
  const std::string digits(200, '1');
  parser.feed("\x1b[" + digits.substr(0, 150), kStart, out);
  parser.feed(digits.substr(150) + "Ab", kStart + milliseconds(1), out);
  EXPECT_EQ(out, Events{T("b")});
  EXPECT_EQ(parser.pending_deadline(), std::nullopt);
}

TEST(TerminalReplies, TheDa1ReplyIsRecordedWithSixel) {
  TerminalInputParser parser;
  Events out;
  parser.feed("\x1b[?62;4;22c", kStart, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(parser.features().primary_attributes_answered);
  // Set by the parameter 4 in the reply.
  EXPECT_TRUE(parser.features().sixel);
  EXPECT_FALSE(parser.features().kitty_keyboard);
}

TEST(TerminalReplies, ADa1ReplyWithoutFourHasNoSixel) {
  TerminalInputParser parser;
  Events out;
  parser.feed("\x1b[?1;2c", kStart, out);
  EXPECT_TRUE(parser.features().primary_attributes_answered);
  EXPECT_FALSE(parser.features().sixel);
  // Parameters are compared as whole numbers, so the digit 4 inside 64 or 14 doesn't count.
  parser.feed("\x1b[?64;14c", kStart, out);  // 14 is not 4
  EXPECT_FALSE(parser.features().sixel);
}

TEST(TerminalReplies, TheKittyFlagsReplyBeforeDa1MeansTheProtocolIsKnown) {
  TerminalInputParser parser;
  Events out;
  // Text on both sides shows that the replies are cut out of the input exactly.
  parser.feed("x\x1b[?0u\x1b[?62;22cy", kStart, out);
  EXPECT_EQ(out, (Events{T("x"), T("y")}));
  const TerminalFeatures& f = parser.features();
  // The reply itself proves support, even when its flags are 0.
  EXPECT_TRUE(f.kitty_keyboard);
  EXPECT_EQ(f.kitty_flags, 0u);
  EXPECT_TRUE(f.primary_attributes_answered);
  // A later reply replaces the flags.
  parser.feed("\x1b[?1u", kStart, out);
  EXPECT_EQ(parser.features().kitty_flags, 1u);
}

TEST(TerminalReplies, ARepliesSplitAcrossReadsIsStillConsumed) {
  TerminalInputParser parser;
  Events out;
  // The cut falls inside the number 62, so a half-read parameter has to survive until the next
  // read.
  parser.feed("\x1b[?6", kStart, out);
  parser.feed("2;4c", kStart + milliseconds(2), out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(parser.features().sixel);
}

TEST(TerminalProtocol, TheQueriesAndTheKittyStackAreTheProtocolsStrings) {
  EXPECT_EQ(protocol::kQueryPrimaryAttributes, "\x1b[c");
  EXPECT_EQ(protocol::kQueryKittyFlags, "\x1b[?u");
  // Built from the constant, so the flags can change without touching this test.
  EXPECT_EQ(protocol::kPushKittyFlags, "\x1b[>" + std::to_string(protocol::kKittyFlags) + "u");
  EXPECT_EQ(protocol::kPopKittyFlags, "\x1b[<u");
}

}  // namespace
}  // namespace pcscreen::frontend::terminal::test
