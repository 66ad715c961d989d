// SPDX-License-Identifier: MIT
// The key-script parser at the edges of what it takes: every class of character around the
// hex digits of an escape, escapes at the very end of a text, and counts and units at their
// bounds and one past them.
#include <gtest/gtest.h>

#include <string>

#include "live/key_script.hpp"

namespace pcscreen::live {
namespace {

// Feeds single lines to parse_key_script in two table-driven suites, one for each outcome.
// Accepted lines must give exactly one event equal to the one in the table; refused lines must
// throw a KeyScriptError with the right line number and a telling part of the message. Each
// outcome has one fixture, used by an Escapes table and a Bounds table, so a new edge case needs
// only a new row.
struct Accepted {
  const char* line;
  InputEvent event;
};

// GoogleTest finds this overload by the type's namespace, so it has to stay beside the struct;
// without it a failure would print the raw bytes of the row.
void PrintTo(const Accepted& c, std::ostream* os) {
  *os << c.line;
}

class KeyScriptAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(KeyScriptAccepts, TheLineAsItsEvent) {
  const KeyScript script = parse_key_script(GetParam().line);
  // Stops the test here on a wrong count, because indexing an empty script below would read out of
  // range.
  ASSERT_EQ(script.size(), 1u);
  EXPECT_EQ(script[0].event, GetParam().event);
}

// C++ halves the backslashes before the parser sees them. The last row reaches it as two
// backslashes and x41: the first pair gives one backslash, and x41 stays plain text instead of
// becoming A. The zero byte needs the counted string constructor, since a literal would end at it
// and give an empty text.
INSTANTIATE_TEST_SUITE_P(Escapes, KeyScriptAccepts,
                         ::testing::Values(
                             // Both digits at the first and last of each range, in both cases.
                             Accepted{"text \\x00", TextInput{std::string(1, '\0')}},
                             Accepted{"text \\x09\\x90", TextInput{"\x09\x90"}},
                             Accepted{"text \\xAF\\xFA", TextInput{"\xAF\xFA"}},
                             Accepted{"text \\xaf\\xfa", TextInput{"\xAF\xFA"}},
                             Accepted{"text \\xff", TextInput{"\xFF"}},
                             // The escape takes two digits, no more: what follows is text again.
                             Accepted{"text \\x414", TextInput{"A4"}},
                             Accepted{"text a\\x41b", TextInput{"aAb"}},
                             Accepted{"text \\x41", TextInput{"A"}},
                             Accepted{"text \\r\\t\\n\\\\", TextInput{"\r\t\n\\"}},
                             Accepted{"text \\\\x41", TextInput{"\\x41"}}));

// A lone hex digit counts as a whole byte, so f gives 0x0F. A move without a unit means cells, the
// same as naming cell.
INSTANTIATE_TEST_SUITE_P(
    Bounds, KeyScriptAccepts,
    ::testing::Values(Accepted{"wheel 1000", Wheel{1000}}, Accepted{"wheel -1000", Wheel{-1000}},
                      Accepted{"wheel 1", Wheel{1}}, Accepted{"wheel -1", Wheel{-1}},
                      Accepted{"pause 0", Pause{0}}, Accepted{"pause 65535", Pause{65535}},
                      Accepted{"scan 00 FF", ScanCodes{{0x00, 0xFF}}},
                      Accepted{"scan f", ScanCodes{{0x0F}}},
                      Accepted{"move 0 0", MouseMove{0, 0, MouseUnit::kCell}},
                      Accepted{"move 639 479 pixel", MouseMove{639, 479, MouseUnit::kPixel}},
                      Accepted{"move 0 7 cell", MouseMove{0, 7, MouseUnit::kCell}},
                      Accepted{"down right", MouseButtonChange{pc::MouseButton::kRight, true}},
                      Accepted{"up left", MouseButtonChange{pc::MouseButton::kLeft, false}}));

struct Refused {
  const char* line;
  const char* message_part;
};

void PrintTo(const Refused& c, std::ostream* os) {
  *os << c.line;
}

class KeyScriptRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(KeyScriptRefuses, TheLineWithItsReason) {
  try {
    parse_key_script(std::string("key Esc\n") + GetParam().line);
    FAIL() << "no error";
  } catch (const KeyScriptError& error) {
    EXPECT_EQ(error.line(), 2);
    EXPECT_NE(std::string(error.what()).find(GetParam().message_part), std::string::npos)
        << error.what();
  }
}

// In ASCII, / and : enclose 0-9, @ and G enclose A-F, and the backquote and g enclose a-f. Each is
// tried as first and then as second digit, because a check may be right for one and wrong for the
// other. Escape letters are case-sensitive: \X41 is unknown although \x41 is A.
INSTANTIATE_TEST_SUITE_P(
    Escapes, KeyScriptRefuses,
    ::testing::Values(
        // The characters just outside each range of hex digits, as either digit.
        Refused{"text \\x/0", "two hex digits"}, Refused{"text \\x:0", "two hex digits"},
        Refused{"text \\x@0", "two hex digits"}, Refused{"text \\xG0", "two hex digits"},
        Refused{"text \\x`0", "two hex digits"}, Refused{"text \\xg0", "two hex digits"},
        Refused{"text \\x0/", "two hex digits"}, Refused{"text \\x0:", "two hex digits"},
        Refused{"text \\x0@", "two hex digits"}, Refused{"text \\x0G", "two hex digits"},
        Refused{"text \\x0`", "two hex digits"}, Refused{"text \\x0g", "two hex digits"},
        // Cut short by the end of the text.
        Refused{"text \\x", "two hex digits"}, Refused{"text ab\\xA", "two hex digits"},
        Refused{"text \\", "lone backslash"}, Refused{"text \\N", "unknown escape \\N"},
        Refused{"text \\X41", "unknown escape \\X"}));

// Here 100 is valid hex but has three digits, one more than a byte takes. Event and button names
// must match in case, so Key and Left are refused.
INSTANTIATE_TEST_SUITE_P(
    Bounds, KeyScriptRefuses,
    ::testing::Values(
        Refused{"wheel -1001", "from -1000 to 1000"}, Refused{"wheel 1001", "from -1000 to 1000"},
        Refused{"wheel 1.5", "other than 0"}, Refused{"pause 65536", "at most 65535"},
        Refused{"pause 1 2", "takes 1 argument"}, Refused{"scan 100", "'100' is not a hex byte"},
        Refused{"scan 1E -1", "'-1' is not a hex byte"},
        Refused{"move 1 2 cell 3", "takes 2 to 3 arguments"},
        Refused{"move 1 -2", "positions of 0 or more"},
        Refused{"move 1 x", "positions of 0 or more"}, Refused{"move 1 2 cells", "unit 'cells'"},
        Refused{"down", "takes 1 argument"}, Refused{"up left right", "takes 1 argument"},
        Refused{"down Left", "button 'Left'"}, Refused{"key", "takes 1 argument"},
        Refused{"Key Esc", "unknown event 'Key'"}));

}  // namespace
}  // namespace pcscreen::live
