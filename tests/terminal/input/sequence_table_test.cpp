// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "parser_events.hpp"

// One row per sequence a terminal sends: the bytes, the events they give, and whether they
// wait for the Esc timeout before they are decided.
namespace pcscreen::frontend::terminal::test {
namespace {

// Runs tables of terminal byte sequences through the parser and compares the events with the
// expected lists. Each row goes through four checks: fed whole, cut in two at each position, fed
// byte by byte, and followed by more input. Together they show that the result doesn't depend on
// how reads divide the bytes and that the parser is back in its starting state afterwards. The
// tables are grouped by kind of input and reach the checks through the instantiations at the end.
// Each check builds its own parser, so rows don't affect one another.
struct Row {
  // A view keeps its length, which the NUL row needs: it passes a length of 1, since a plain
  // literal would end at the NUL. The literals it points to live as long as the program.
  std::string_view bytes;
  // The complete list in order. An empty list means that the bytes are consumed without giving an
  // event.
  Events events;
  // False is checked too: such a row must leave no deadline behind.
  bool waits = false;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. The bytes are
// escaped so that a failing row doesn't send control sequences to the terminal showing the log.
void PrintTo(const Row& row, std::ostream* os) {
  *os << escaped(row.bytes);
}

// For bytes that could still be the start of something longer, such as a lone Esc or a mouse
// report short of its last byte.
Row waits(std::string_view bytes, Events events) {
  return Row{bytes, std::move(events), true};
}

class SequenceTable : public testing::TestWithParam<Row> {};

TEST_P(SequenceTable, GivesItsEvents) {
  const Row& row = GetParam();
  TerminalInputParser parser;
  Events out;
  // A start other than zero shows that the deadline is counted from the time given to feed.
  const live::Clock::time_point now{std::chrono::seconds(5)};
  parser.feed(row.bytes, now, out);
  if (row.waits) {
    // An empty optional is unequal to a time point, so this also fails when nothing is pending. It
    // must come before the flush, which clears the deadline.
    ASSERT_EQ(parser.pending_deadline(), now + TerminalInputParser::kEscapeTimeout)
        << escaped(row.bytes);
    // Nothing may come out early: an Esc reported now couldn't be taken back if "[A" followed.
    EXPECT_TRUE(out.empty()) << describe(out);
    parser.flush_pending(out);
  }
  // Holds for both kinds of row, after the flush for those that wait.
  EXPECT_EQ(parser.pending_deadline(), std::nullopt) << escaped(row.bytes);
  EXPECT_EQ(out, row.events) << escaped(row.bytes) << " gave " << describe(out) << ", expected "
                             << describe(row.events);
}

TEST_P(SequenceTable, GivesTheSameEventsSplitAtAnyByte) {
  const Row& row = GetParam();
  // Both parts are non-empty: "\x1b[A" is cut at 1 and at 2. A row of one byte has no cut and
  // passes without a check.
  for (std::size_t cut = 1; cut < row.bytes.size(); ++cut) {
    TerminalInputParser parser;
    Events out;
    const live::Clock::time_point start{};
    parser.feed(row.bytes.substr(0, cut), start, out);
    // There is no flush between the parts, so the parser has to carry its state over from the
    // first read. For the paste with "\r\n", one cut falls between the two bytes and they must
    // still give a single Enter.
    parser.feed(row.bytes.substr(cut), start + std::chrono::milliseconds(5), out);
    // Asks the parser instead of the row's flag, so the row's own wait isn't checked again here.
    if (parser.pending_deadline()) parser.flush_pending(out);
    EXPECT_EQ(out, row.events) << escaped(row.bytes) << " cut at " << cut << " gave "
                               << describe(out);
  }
}

TEST_P(SequenceTable, GivesTheSameEventsByteByByte) {
  const Row& row = GetParam();
  TerminalInputParser parser;
  Events out;
  live::Clock::time_point now{};
  for (const char c : row.bytes) {
    // The view points at the loop variable and is good for this call alone, so bytes that the
    // parser needs later must be copied by it.
    parser.feed(std::string_view(&c, 1), now, out);
    now += std::chrono::milliseconds(1);
  }
  if (parser.pending_deadline()) parser.flush_pending(out);
  EXPECT_EQ(out, row.events) << escaped(row.bytes) << " gave " << describe(out);
}

TEST_P(SequenceTable, IsFollowedByTheNextKeyUnchanged) {
  // In the same read, or (for a row the timeout decides) after the timeout.
  const Row& row = GetParam();
  Events expected = row.events;
  // A character and then a sequence: the first shows that no prefix is left over, the second that
  // Esc is recognised again.
  expected.push_back(T("z"));
  expected.push_back(K("Up"));
  TerminalInputParser parser;
  Events out;
  const live::Clock::time_point start{};
  // A waiting row can't be joined to the next key, because the key would complete it: Esc directly
  // followed by "z" reads as Alt+Z.
  if (row.waits) {
    parser.feed(row.bytes, start, out);
    parser.flush_pending(out);
    parser.feed("z\x1b[A", start + std::chrono::milliseconds(100), out);
  } else {
    // The copy into a string goes by the view's length, so the NUL row keeps its byte.
    parser.feed(std::string(row.bytes) + "z\x1b[A", start, out);
  }
  EXPECT_EQ(out, expected) << escaped(row.bytes) << " gave " << describe(out);
}

// clang-format off
const Row kControlBytes[] = {
    {"\x01", {K("Ctrl+A")}},        {"\x03", {K("Ctrl+C")}},       {"\x1a", {K("Ctrl+Z")}},
    {"\x11", {K("Ctrl+Q")}},        {"\x08", {K("Backspace")}},    {"\x7f", {K("Backspace")}},
    {"\t", {K("Tab")}},             {"\r", {K("Enter")}},          {"\n", {K("Ctrl+J")}},
    {std::string_view("\0", 1), {K("Ctrl+2")}},                    {"\x1c", {K("Ctrl+Break")}},
    {"\x1d", {K("Ctrl+]")}},        {"\x1e", {K("Ctrl+6")}},       {"\x1f", {K("Ctrl+-")}},
    waits("\x1b", {K("Esc")}),
};

// Each character gives an event of its own, holding one code page byte instead of the UTF-8 it
// came as. Characters whose code is a control value come as Alt with the decimal code on the
// keypad: 18h is 24, so the up arrow is Alt+KP24. A character outside the code page is dropped
// without disturbing its neighbours, as "x" and "y" around the euro sign show.
const Row kText[] = {
    {"a", {T("a")}},    {"A", {T("A")}},    {"~", {T("~")}},   {" ", {T(" ")}},
    {"hi", {T("h"), T("i")}},
    {"\xc3\xa9", {T("\x82")}},             // e acute
    {"\xc3\x87", {T("\x80")}},             // C cedilla
    {"\xe2\x96\x91", {T("\xb0")}},         // light shade
    {"\xe2\x95\x94", {T("\xc9")}},         // double frame corner
    {"\xc3\x9f", {T("\xe1")}},             // sharp s
    {"\xcf\x80", {T("\xe3")}},             // pi
    {"\xc2\xa0", {T("\xff")}},             // no-break space
    {"\xe2\x98\xba", {K("Alt+KP1")}},      // white smiling face, code 01h
    {"\xe2\x86\x91", {K("Alt+KP24")}},     // up arrow, code 18h
    {"\xe2\x8c\x82", {K("Alt+KP127")}},    // house, code 7Fh
    {"\xe2\x82\xac", {}},                  // euro sign: not in the code page
    {"\xf0\x9f\x98\x80", {}},              // emoji
    {"x\xe2\x82\xac" "y", {T("x"), T("y")}},
};

// Esc before a complete key adds Alt, and a capital letter adds Shift too. After two Escs it
// depends on what follows: a key sequence takes Alt, so Esc Esc [A is Alt+Up, but before a mouse
// report, a reply or a paste the first Esc is a key press of its own. Alt is lost on the accented
// letter and on Ctrl+Break. The literal "\x1b" "1" is split because a hex escape would take the 1
// as another digit.
const Row kAlt[] = {
    {"\x1bx", {K("Alt+X")}},          {"\x1bX", {K("Alt+Shift+X")}},   {"\x1b" "1", {K("Alt+1")}},
    {"\x1b=", {K("Alt+=")}},          {"\x1b ", {K("Alt+Space")}},     {"\x1b\x01", {K("Ctrl+Alt+A")}},
    {"\x1b\x7f", {K("Alt+Backspace")}}, {"\x1b\r", {K("Alt+Enter")}}, {"\x1b\t", {K("Alt+Tab")}},
    {"\x1bP", {K("Alt+Shift+P")}}, {"\x1b]", {K("Alt+]")}}, {"\x1b\x1c", {K("Ctrl+Break")}},  {"\x1b\xc3\xa9", {T("\x82")}},
    waits("\x1b\x1b", {K("Alt+Esc")}), waits("\x1b[", {K("Alt+[")}), waits("\x1bO", {K("Alt+Shift+O")}),
    {"\x1b\x1b[<0;3;2M", {K("Esc"), Move(2, 1), Press(kLeft)}},  // Esc, then a click
    {"\x1b\x1b[?62;4c", {K("Esc")}},    {"\x1b\x1b[200~a\x1b[201~", {K("Esc"), T("a")}},
    {"\x1b\x1b[\x01", {K("Esc"), K("Ctrl+A")}},
    {"\x1b\x1b[A", {K("Alt+Up")}},    {"\x1b\x1bOP", {K("Alt+F1")}},  {"\x1b\x1b[5~", {K("Alt+PgUp")}},
};

// The second parameter is 1 plus a bit mask: Shift 1, Alt 2, Ctrl 4, Super 8, Meta 32. So 6 is
// 1+4+1, Ctrl+Shift, and 33 is Meta alone, given as Alt. In the rxvt forms the introducer matters:
// a small letter after "[" means Shift, after "O" it means Ctrl.
const Row kCursorKeys[] = {
    {"\x1b[A", {K("Up")}},    {"\x1b[B", {K("Down")}},  {"\x1b[C", {K("Right")}}, {"\x1b[D", {K("Left")}},
    {"\x1b[H", {K("Home")}},  {"\x1b[F", {K("End")}},   {"\x1b[E", {K("KPCenter")}},
    {"\x1bOA", {K("Up")}},    {"\x1bOB", {K("Down")}},  {"\x1bOC", {K("Right")}}, {"\x1bOD", {K("Left")}},
    {"\x1bOH", {K("Home")}},  {"\x1bOF", {K("End")}},   {"\x1bOE", {K("KPCenter")}},
    {"\x1b[1;2A", {K("Shift+Up")}},       {"\x1b[1;3D", {K("Alt+Left")}},
    {"\x1b[1;5C", {K("Ctrl+Right")}},     {"\x1b[1;5D", {K("Ctrl+Left")}},
    {"\x1b[1;6H", {K("Ctrl+Shift+Home")}}, {"\x1b[1;7F", {K("Ctrl+Alt+End")}},
    {"\x1b[1;8B", {K("Ctrl+Alt+Shift+Down")}}, {"\x1b[1;9A", {K("Up")}},  // Super is left out
    {"\x1b[1;33A", {K("Alt+Up")}},        // kitty's Meta
    {"\x1b[a", {K("Shift+Up")}},          {"\x1b[d", {K("Shift+Left")}},   // rxvt
    {"\x1bOa", {K("Ctrl+Up")}},           {"\x1bOc", {K("Ctrl+Right")}},
    {"\x1b[Z", {K("Shift+Tab")}},
};

// The numbers before "~" have gaps: F5 is 15 but F6 is 17, and F10 is 21 but F11 is 23, so they
// can't be computed with one offset. In the rxvt forms the final byte carries the modifier: "$" is
// Shift, "^" is Ctrl and "@" is both.
const Row kEditingAndFunctionKeys[] = {
    {"\x1b[1~", {K("Home")}},  {"\x1b[2~", {K("Ins")}},   {"\x1b[3~", {K("Del")}},
    {"\x1b[4~", {K("End")}},   {"\x1b[5~", {K("PgUp")}},  {"\x1b[6~", {K("PgDn")}},
    {"\x1b[7~", {K("Home")}},  {"\x1b[8~", {K("End")}},
    {"\x1b[3;5~", {K("Ctrl+Del")}},      {"\x1b[6;5~", {K("Ctrl+PgDn")}},
    {"\x1b[2;2~", {K("Shift+Ins")}},     {"\x1b[5;3~", {K("Alt+PgUp")}},
    {"\x1bOP", {K("F1")}},     {"\x1bOQ", {K("F2")}},     {"\x1bOR", {K("F3")}},    {"\x1bOS", {K("F4")}},
    {"\x1b[11~", {K("F1")}},   {"\x1b[12~", {K("F2")}},   {"\x1b[13~", {K("F3")}},  {"\x1b[14~", {K("F4")}},
    {"\x1b[15~", {K("F5")}},   {"\x1b[17~", {K("F6")}},   {"\x1b[18~", {K("F7")}},  {"\x1b[19~", {K("F8")}},
    {"\x1b[20~", {K("F9")}},   {"\x1b[21~", {K("F10")}},  {"\x1b[23~", {K("F11")}}, {"\x1b[24~", {K("F12")}},
    {"\x1b[1;2P", {K("Shift+F1")}},      {"\x1b[1;5Q", {K("Ctrl+F2")}},
    {"\x1b[1;3R", {K("Alt+F3")}},        {"\x1b[1;6S", {K("Ctrl+Shift+F4")}},
    {"\x1b[15;2~", {K("Shift+F5")}},     {"\x1b[17;5~", {K("Ctrl+F6")}},
    {"\x1b[21;3~", {K("Alt+F10")}},      {"\x1b[24;5~", {K("Ctrl+F12")}},
    {"\x1b[23;2~", {K("Shift+F11")}},    {"\x1b[13;7~", {K("Ctrl+Alt+F3")}},
    {"\x1bO2P", {K("Shift+F1")}},        {"\x1bO5Q", {K("Ctrl+F2")}},
    {"\x1b[[A", {K("F1")}},    {"\x1b[[E", {K("F5")}},    // the Linux console
    {"\x1b[25~", {K("Shift+F3")}},       {"\x1b[34~", {K("Shift+F10")}},  // rxvt
    {"\x1b[2$", {K("Shift+Ins")}},       {"\x1b[11^", {K("Ctrl+F1")}},
    {"\x1b[23@", {K("Ctrl+Shift+F11")}},
};

// The letter is the key's ASCII character plus 0x40: "0" (0x30) becomes "p" (0x70), "*" (0x2A)
// becomes "j" (0x6A), and carriage return (0x0D) becomes "M" (0x4D).
const Row kKeypad[] = {
    {"\x1bOp", {K("KP0")}},    {"\x1bOq", {K("KP1")}},    {"\x1bOu", {K("KP5")}},   {"\x1bOy", {K("KP9")}},
    {"\x1bOn", {K("KP.")}},    {"\x1bOM", {K("KPEnter")}}, {"\x1bOj", {K("KP*")}},  {"\x1bOk", {K("KP+")}},
    {"\x1bOm", {K("KP-")}},    {"\x1bOo", {K("KP/")}},
};

// The order is 27, modifier, character code: 27;6;65 has mask 5, Ctrl+Shift, and 65 is "A".
// Ctrl+Space keeps its own name here, while the NUL byte gives Ctrl+2.
const Row kModifyOtherKeys[] = {
    {"\x1b[27;5;9~", {K("Ctrl+Tab")}},        {"\x1b[27;5;13~", {K("Ctrl+Enter")}},
    {"\x1b[27;2;13~", {K("Shift+Enter")}},    {"\x1b[27;3;97~", {K("Alt+A")}},
    {"\x1b[27;6;65~", {K("Ctrl+Shift+A")}},   {"\x1b[27;5;49~", {K("Ctrl+1")}},
    {"\x1b[27;5;92~", {K("Ctrl+Break")}},     {"\x1b[27;5;99~", {K("Ctrl+C")}},
    {"\x1b[27;5;127~", {K("Ctrl+Backspace")}}, {"\x1b[27;5;27~", {K("Ctrl+Esc")}},
    {"\x1b[27;7;120~", {K("Ctrl+Alt+X")}},    {"\x1b[27;5;32~", {K("Ctrl+Space")}},
};

const Row kKittyKeys[] = {
    {"\x1b[27u", {K("Esc")}},               {"\x1b[27;3u", {K("Alt+Esc")}},
    {"\x1b[13;5u", {K("Ctrl+Enter")}},      {"\x1b[9;5u", {K("Ctrl+Tab")}},
    {"\x1b[127;5u", {K("Ctrl+Backspace")}}, {"\x1b[97;5u", {K("Ctrl+A")}},
    {"\x1b[99;5u", {K("Ctrl+C")}},          {"\x1b[105;5u", {K("Ctrl+I")}},
    {"\x1b[109;5u", {K("Ctrl+M")}},         {"\x1b[120;3u", {K("Alt+X")}},
    {"\x1b[49;3u", {K("Alt+1")}},           {"\x1b[97;7u", {K("Ctrl+Alt+A")}},
    {"\x1b[97;2u", {K("Shift+A")}},         {"\x1b[97u", {T("a")}},
    {"\x1b[32;5u", {K("Ctrl+Space")}},      {"\x1b[92;5u", {K("Ctrl+Break")}},
    {"\x1b[57362;5u", {K("Ctrl+Break")}},   {"\x1b[57359;5u", {K("Ctrl+Break")}},
    {"\x1b[57362u", {}},                    {"\x1b[57358u", {}},     // Pause alone, Caps Lock
    {"\x1b[57399u", {K("KP0")}},            {"\x1b[57408u", {K("KP9")}},
    {"\x1b[57409u", {K("KP.")}},            {"\x1b[57410u", {K("KP/")}},
    {"\x1b[57411u", {K("KP*")}},            {"\x1b[57412u", {K("KP-")}},
    {"\x1b[57413u", {K("KP+")}},            {"\x1b[57414u", {K("KPEnter")}},
    {"\x1b[57417u", {K("KPLeft")}},         {"\x1b[57418u", {K("KPRight")}},
    {"\x1b[57419u", {K("KPUp")}},           {"\x1b[57420u", {K("KPDown")}},
    {"\x1b[57421u", {K("KPPgUp")}},         {"\x1b[57422u", {K("KPPgDn")}},
    {"\x1b[57423u", {K("KPHome")}},         {"\x1b[57424u", {K("KPEnd")}},
    {"\x1b[57425u", {K("KPIns")}},          {"\x1b[57426u", {K("KPDel")}},
    {"\x1b[57427u", {K("KPCenter")}},       {"\x1b[57427~", {K("KPCenter")}},
    {"\x1b[57414;5u", {K("Ctrl+KPEnter")}}, {"\x1b[57400;3u", {K("Alt+KP1")}},
    {"\x1b[1;5A", {K("Ctrl+Up")}},          {"\x1b[1;5E", {K("Ctrl+KPCenter")}},
    {"\x1b[97:65;5u", {K("Ctrl+A")}},       {"\x1b[97;5:1u", {K("Ctrl+A")}},
    {"\x1b[97;5:2u", {K("Ctrl+A")}},        {"\x1b[97;5:3u", {}},    // repeat; release
    {"\x1b[1;5:3A", {}},                    {"\x1b[57441;2u", {}},   // release; left Shift
    {"\x1b[57376u", {}},                    {"\x1b[233;5u", {}},     // F13; Ctrl+e acute
    {"\x1b[233u", {T("\x82")}},             {"\x1b[97;5;97u", {K("Ctrl+A")}},  // with text
};

// Reports count cells from 1 and events from 0, so 10;5 is Move(9, 4). A Move comes only when the
// cell changes, and a repeated press or an unmatched release gives no button event. In the button
// code 32 marks motion and 64 the wheel. X10 adds 32 to each value: in "\"*%" the bytes 34, 42 and
// 37 mean button 2, column 10 and row 5. Its release, code 3, doesn't name the button, so the
// parser has to remember which one is held.
const Row kMouse[] = {
    {"\x1b[<0;10;5M", {Move(9, 4), Press(kLeft)}},
    {"\x1b[<0;10;5M\x1b[<0;10;5m", {Move(9, 4), Press(kLeft), Release(kLeft)}},
    {"\x1b[<0;10;5m", {Move(9, 4)}},                      // a release of no press
    {"\x1b[<0;10;5M\x1b[<0;10;5M", {Move(9, 4), Press(kLeft)}},
    {"\x1b[<1;3;4M", {Move(2, 3), Press(kMiddle)}},
    {"\x1b[<2;1;1M\x1b[<2;1;1m", {Move(0, 0), Press(kRight), Release(kRight)}},
    {"\x1b[<16;2;2M", {Move(1, 1), Press(kLeft)}},        // with Ctrl
    {"\x1b[<0;1;1M\x1b[<32;2;1M\x1b[<32;3;1M\x1b[<0;3;1m",
     {Move(0, 0), Press(kLeft), Move(1, 0), Move(2, 0), Release(kLeft)}},  // a drag
    {"\x1b[<35;7;8M\x1b[<35;7;8M", {Move(6, 7)}},         // motion with no button
    {"\x1b[<64;1;1M", {Move(0, 0), W(-1)}},               {"\x1b[<65;4;2M", {Move(3, 1), W(1)}},
    {"\x1b[<66;1;1M", {Move(0, 0)}},                      {"\x1b[<128;1;1M", {Move(0, 0)}},
    {"\x1b[<0;250;90M", {Move(249, 89), Press(kLeft)}},
    {"\x1b[M !!\x1b[M#!!", {Move(0, 0), Press(kLeft), Release(kLeft)}},     // X10
    {"\x1b[M\"*%", {Move(9, 4), Press(kRight)}},
    {"\x1b[32;10;5M\x1b[35;10;5M", {Move(9, 4), Press(kLeft), Release(kLeft)}},  // urxvt
};

// Line ends become Enter, with "\r\n" counting as one. Tab is kept as a key; other control bytes,
// Esc included, are dropped, so "\x1b[A" inside a paste leaves the text "[A". After the end marker
// the same bytes are the Up key again.
const Row kPaste[] = {
    {"\x1b[200~hi\r\nyo\x1b[201~", {T("h"), T("i"), K("Enter"), T("y"), T("o")}},
    {"\x1b[200~a\nb\rc\x1b[201~", {T("a"), K("Enter"), T("b"), K("Enter"), T("c")}},
    {"\x1b[200~\tx\x1b[201~", {K("Tab"), T("x")}},
    {"\x1b[200~a\x1b[Ab\x1b[201~", {T("a"), T("["), T("A"), T("b")}},
    {"\x1b[200~\x03\x7f\x1b[201~x", {T("x")}},
    {"\x1b[200~\xc3\xa9\xe2\x82\xac\x1b[201~", {T("\x82")}},
    {"\x1b[200~\x1b[201~\x1b[A", {K("Up")}},
};

// These must not leak into the input as typed text. "\x1b[12;40R" is a cursor position report,
// although "\x1b[1;3R" in the function key table is Alt+F3.
const Row kRepliesAndOtherReports[] = {
    {"\x1b[?62;4;22c", {}},   {"\x1b[?1;2c", {}},   {"\x1b[?1u", {}},     {"\x1b[>1;95;0c", {}},
    {"\x1b[?2026;2$y", {}},   {"\x1b[12;40R", {}},  {"\x1b[I", {}},       {"\x1b[O", {}},
};

// An unknown sequence is swallowed through its final byte, so no tail such as "X" appears as text.
// A control byte inside a "[" sequence discards it and still acts as a key, and an Esc there
// starts a new sequence. Overlong UTF-8, surrogates and values above U+10FFFF give nothing. The
// rows that wait are cut short and vanish at the timeout.
const Row kGarbage[] = {
    {"\x1b[99;99;99X", {}},   {"\x1b[1;5x", {}},    {"\x1b[1 q", {}},     {"\x1b[[Z", {}},
    {"\x1bOz", {}},           {"\xff", {}},         {"\x80", {}},         {"\xc0\xaf", {}},
    {"\xed\xa0\x80", {}},     {"\xf4\x90\x80\x80", {}},
    {"\xc3(", {T("(")}},                            // broken UTF-8: the next byte starts anew
    {"\x1b[1;\x01", {K("Ctrl+A")}},                 // a control byte inside a sequence
    {"\x1b[\x1f", {K("Ctrl+-")}},                   // the last control byte, not an intermediate
    {"\x1b[[\x01", {K("Ctrl+A")}},                  // inside a Linux console's F key
    {"\x1b[\x1b[A", {K("Up")}},                     // a sequence cut off by the next
    {"\x1bO\x01", {K("Alt+Shift+O"), K("Ctrl+A")}},
    {"\x1b[<0;5M", {}},                             // a mouse report with a field missing
    waits("\xe2\x96", {}),   waits("\x1b[1;5", {}),   waits("\x1b[<0;1", {}),
    waits("\x1bO5", {}),     waits("\x1b[M !", {}),   waits("\x1b\xc3", {}),
};
// clang-format on

std::string row_name(const testing::TestParamInfo<Row>& info) {
  // GoogleTest allows only letters, digits and underscores in these names and needs them unique,
  // so the bytes can't be used. A row inserted in the middle renumbers those after it.
  return std::to_string(info.index);
}

// A table is tested only once it is instantiated here. The prefix must be unique within the suite
// and tells in a failure which table the index belongs to.
INSTANTIATE_TEST_SUITE_P(ControlBytes, SequenceTable, testing::ValuesIn(kControlBytes), row_name);
INSTANTIATE_TEST_SUITE_P(Text, SequenceTable, testing::ValuesIn(kText), row_name);
INSTANTIATE_TEST_SUITE_P(Alt, SequenceTable, testing::ValuesIn(kAlt), row_name);
INSTANTIATE_TEST_SUITE_P(CursorKeys, SequenceTable, testing::ValuesIn(kCursorKeys), row_name);
INSTANTIATE_TEST_SUITE_P(EditingAndFunctionKeys, SequenceTable,
                         testing::ValuesIn(kEditingAndFunctionKeys), row_name);
INSTANTIATE_TEST_SUITE_P(Keypad, SequenceTable, testing::ValuesIn(kKeypad), row_name);
INSTANTIATE_TEST_SUITE_P(ModifyOtherKeys, SequenceTable, testing::ValuesIn(kModifyOtherKeys),
                         row_name);
INSTANTIATE_TEST_SUITE_P(KittyKeys, SequenceTable, testing::ValuesIn(kKittyKeys), row_name);
INSTANTIATE_TEST_SUITE_P(Mouse, SequenceTable, testing::ValuesIn(kMouse), row_name);
INSTANTIATE_TEST_SUITE_P(Paste, SequenceTable, testing::ValuesIn(kPaste), row_name);
INSTANTIATE_TEST_SUITE_P(RepliesAndOtherReports, SequenceTable,
                         testing::ValuesIn(kRepliesAndOtherReports), row_name);
INSTANTIATE_TEST_SUITE_P(Garbage, SequenceTable, testing::ValuesIn(kGarbage), row_name);

}  // namespace
}  // namespace pcscreen::frontend::terminal::test
