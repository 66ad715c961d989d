// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "parser_events.hpp"
#include "pc/core/machine.hpp"
#include "platform/regs.hpp"

// What the terminal sends, parsed and injected into a PC through its keyboard controller: the
// enhanced keyboard read (INT 16h 10h) reports the words a PC's BIOS reports for the key.
namespace pcscreen::frontend::terminal::test {
namespace {

using platform::Regs;

struct KeyRow {
  std::string_view bytes;
  std::vector<std::uint16_t> words;  // AH scan code, AL character
};

void PrintTo(const KeyRow& row, std::ostream* os) {
  *os << escaped(row.bytes);
}

std::vector<std::uint16_t> words_typed(std::string_view bytes) {
  pc::Machine m;
  for (const InputEvent& event : parse_all(bytes)) {
    EXPECT_TRUE(live::inject(m, event)) << describe(event);
  }
  // Injecting a Shift key leaves the right Shift held until the next event (so that Shift
  // with keys in a row reads as a held Shift); the others are released.
  EXPECT_EQ(m.bios_byte(0x17) & 0x0E, 0) << "left Shift, Ctrl and Alt released";
  std::vector<std::uint16_t> words;
  while (m.keyboard().buffered() > 0) {
    Regs r{.ax = 0x1000};
    m.interrupt(0x16, r);
    words.push_back(r.ax);
  }
  return words;
}

class KeysOnThePc : public testing::TestWithParam<KeyRow> {};

TEST_P(KeysOnThePc, GiveThePcKeyWords) {
  EXPECT_EQ(words_typed(GetParam().bytes), GetParam().words) << escaped(GetParam().bytes);
}

// clang-format off
const KeyRow kRows[] = {
    // Letters, digits, punctuation and control keys.
    {"a", {0x1E61}},          {"A", {0x1E41}},          {"z", {0x2C7A}},          {"1", {0x0231}},
    {"!", {0x0221}},          {"@", {0x0340}},          {" ", {0x3920}},          {"~", {0x297E}},
    {"\r", {0x1C0D}},         {"\t", {0x0F09}},         {"\x7f", {0x0E08}},       {"\x08", {0x0E08}},
    {"\x1b[Z", {0x0F00}},     {"\x01", {0x1E01}},       {"\x1a", {0x2C1A}},       {"\n", {0x240A}},
    {std::string_view("\0", 1), {0x0300}},              {"\x1d", {0x1B1D}},       {"\x1f", {0x0C1F}},
    // Esc: after the timeout, or at once through the kitty protocol.
    {"\x1b", {0x011B}},       {"\x1b[27u", {0x011B}},   {"\x1b\x1b", {0x0100}},
    // Alt, from ESC prefixes and from the kitty protocol and modifyOtherKeys.
    {"\x1bx", {0x2D00}},      {"\x1bX", {0x2D00}},      {"\x1b" "1", {0x7800}},   {"\x1b" "0", {0x8100}},
    {"\x1b-", {0x8200}},      {"\x1b\x7f", {0x0E00}},   {"\x1b\r", {0x1C00}},     {"\x1b\t", {0xA500}},
    {"\x1b[120;3u", {0x2D00}}, {"\x1b[27;3;97~", {0x1E00}}, {"\x1b\x01", {0x1E00}},
    // Ctrl combinations only the newer protocols tell apart.
    {"\x1b[13;5u", {0x1C0A}}, {"\x1b[127;5u", {0x0E7F}}, {"\x1b[9;5u", {0x9400}},
    {"\x1b[27;5;9~", {0x9400}}, {"\x1b[105;5u", {0x1709}}, {"\x1b[109;5u", {0x320D}},
    // The cursor and editing keys: the grey block.
    {"\x1b[A", {0x48E0}},     {"\x1b[B", {0x50E0}},     {"\x1b[C", {0x4DE0}},     {"\x1b[D", {0x4BE0}},
    {"\x1bOA", {0x48E0}},     {"\x1b[H", {0x47E0}},     {"\x1b[F", {0x4FE0}},     {"\x1b[1~", {0x47E0}},
    {"\x1b[4~", {0x4FE0}},    {"\x1b[5~", {0x49E0}},    {"\x1b[6~", {0x51E0}},    {"\x1b[2~", {0x52E0}},
    {"\x1b[3~", {0x53E0}},    {"\x1b[1;5D", {0x73E0}},  {"\x1b[1;5C", {0x74E0}},  {"\x1b[1;5H", {0x77E0}},
    {"\x1b[1;5F", {0x75E0}},  {"\x1b[5;5~", {0x84E0}},  {"\x1b[6;5~", {0x76E0}},  {"\x1b[1;5A", {0x8DE0}},
    {"\x1b[1;3A", {0x9800}},  {"\x1b[3;3~", {0xA300}},  {"\x1b[1;2A", {0x48E0}},
    // Function keys, with Shift, Ctrl and Alt.
    {"\x1bOP", {0x3B00}},     {"\x1bOQ", {0x3C00}},     {"\x1bOR", {0x3D00}},     {"\x1bOS", {0x3E00}},
    {"\x1b[15~", {0x3F00}},   {"\x1b[17~", {0x4000}},   {"\x1b[18~", {0x4100}},   {"\x1b[19~", {0x4200}},
    {"\x1b[20~", {0x4300}},   {"\x1b[21~", {0x4400}},   {"\x1b[23~", {0x8500}},   {"\x1b[24~", {0x8600}},
    {"\x1b[1;2P", {0x5400}},  {"\x1b[21;2~", {0x5D00}}, {"\x1b[23;2~", {0x8700}}, {"\x1b[24;2~", {0x8800}},
    {"\x1b[1;5P", {0x5E00}},  {"\x1b[21;5~", {0x6700}}, {"\x1b[23;5~", {0x8900}}, {"\x1b[24;5~", {0x8A00}},
    {"\x1b[1;3P", {0x6800}},  {"\x1b[21;3~", {0x7100}}, {"\x1b[23;3~", {0x8B00}}, {"\x1b[24;3~", {0x8C00}},
    {"\x1b[13~", {0x3D00}},   {"\x1b[13;2~", {0x5600}}, {"\x1b[[A", {0x3B00}},    {"\x1b[25~", {0x5600}},
    // The keypad.
    {"\x1bOp", {0x5230}},     {"\x1bOy", {0x4939}},     {"\x1bOn", {0x532E}},     {"\x1bOM", {0xE00D}},
    {"\x1bOj", {0x372A}},     {"\x1bOk", {0x4E2B}},     {"\x1bOm", {0x4A2D}},     {"\x1bOo", {0xE02F}},
    {"\x1b[E", {0x4C00}},     {"\x1b[57400u", {0x4F31}}, {"\x1b[57419u", {0x4800}},
    {"\x1b[57425u", {0x5200}}, {"\x1b[57414;5u", {0xE00A}}, {"\x1b[57400;3u", {0x0001}},
    {"\x1b[57413;5u", {0x9000}},    {"\x1b[57407;2u", {0x4800}}, {"\x1b[57419;2u", {0x4838}},  // Shift inverts the keypad
    // Text beyond ASCII, as Alt with the keypad number.
    {"\xc3\xa9", {0x0082}},   {"\xe2\x96\x91", {0x00B0}}, {"\xe2\x98\xba", {0x0001}},
    {"\xe2\x8c\x82", {0x007F}}, {"\xc2\xa0", {0x00FF}}, {"\xe2\x82\xac", {}},
    // Several keys in one read.
    {"ab\x1b[Dc", {0x1E61, 0x3062, 0x4BE0, 0x2E63}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Table, KeysOnThePc, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<KeyRow>& row) {
                           return std::to_string(row.index);
                         });

TEST(BreakKeys, CtrlBackslashIsCtrlBreak) {
  for (const std::string_view bytes : {"\x1c", "\x1b[92;5u", "\x1b[57362;5u", "\x1b[27;5;92~"}) {
    pc::Machine m;
    int breaks = 0;
    m.set_vector(0x1B, m.bind_interrupt_routine("break", [&](Regs&) { ++breaks; }));
    m.keyboard().type_text("abc");
    for (const InputEvent& event : parse_all(bytes))
      ASSERT_TRUE(live::inject(m, event));
    EXPECT_EQ(breaks, 1) << escaped(bytes);
    EXPECT_NE(m.bios_byte(0x71) & 0x80, 0) << escaped(bytes);
    ASSERT_EQ(m.keyboard().buffered(), 1u) << "the typed keys are gone";
    EXPECT_EQ(m.keyboard().next_key(), 0x0000);
  }
}

TEST(BreakKeys, CtrlCReachesDosAsCtrlC) {
  for (const std::string_view bytes : {"\x03", "\x1b[99;5u", "\x1b[27;5;99~"}) {
    pc::Machine m;
    int ctrl_c = 0;
    const FarPtr handler = m.bind_interrupt_routine("ctrl-c", [&](Regs&) { ++ctrl_c; });
    Regs set{.ax = 0x2523, .dx = handler.offset, .ds = handler.segment};
    m.interrupt(0x21, set);
    for (const InputEvent& event : parse_all(bytes))
      ASSERT_TRUE(live::inject(m, event));
    EXPECT_EQ(ctrl_c, 1) << escaped(bytes);
  }
}

TEST(BreakKeys, CtrlCWithoutDosCheckingIsTheCtrlCKeyWord) {
  pc::Machine m;
  m.keyboard().set_ctrl_c_check({});
  for (const InputEvent& event : parse_all("\x03"))
    ASSERT_TRUE(live::inject(m, event));
  EXPECT_EQ(m.keyboard().next_key(), 0x2E03);
}

TEST(MouseOnThePc, AClickMovesAndPressesTheMouseAtTheCell) {
  pc::MachineConfig config;
  config.mouse_buttons = 2;
  pc::Machine m(config);
  TerminalInputParser parser;
  Events out;
  parser.feed("\x1b[<0;11;6M", live::Clock::time_point{}, out);
  for (const InputEvent& event : out)
    ASSERT_TRUE(live::inject(m, event)) << describe(event);
  EXPECT_EQ(m.mouse().position().x, 10 * 8);
  EXPECT_EQ(m.mouse().position().y, 5 * 8);
  EXPECT_EQ(m.mouse().buttons() & 1, 1);
  out.clear();
  parser.feed("\x1b[<0;11;6m", live::Clock::time_point{}, out);
  for (const InputEvent& event : out)
    ASSERT_TRUE(live::inject(m, event));
  EXPECT_EQ(m.mouse().buttons() & 1, 0);
}

// Random bytes, with pieces of real sequences among them, read in random pieces: every byte
// is consumed, nothing waits once the timeout has passed, and every event is one the PC takes.
TEST(Garbage, RandomInputIsAllConsumedAndEveryEventIsAPcKey) {
  const std::string_view pieces[] = {"\x1b", "[",    "O",    "<", "?", ";", "1", "5",    "27",
                                     "200~", "201~", "~",    "u", "M", "m", "A", "\xc3", "\xe2\x96",
                                     "\x80", "\x03", "\x1c", "$", "^", "@", ":", "57362"};
  std::mt19937 random(12345);
  pc::MachineConfig config;
  config.mouse_buttons = 2;
  for (int round = 0; round < 50; ++round) {
    std::string input;
    for (int i = 0; i < 400; ++i) {
      if (random() % 3 == 0) {
        input.push_back(static_cast<char>(random() % 256));
      } else {
        input += pieces[random() % std::size(pieces)];
      }
    }
    pc::Machine m(config);
    m.keyboard().set_ctrl_c_check({});
    TerminalInputParser parser;
    Events out;
    live::Clock::time_point now{};
    for (std::size_t at = 0; at < input.size();) {
      const std::size_t n = std::min<std::size_t>(1 + random() % 12, input.size() - at);
      parser.feed(std::string_view(input).substr(at, n), now, out);
      at += n;
      now += std::chrono::milliseconds(1);
    }
    parser.flush_pending(out);
    EXPECT_EQ(parser.pending_deadline(), std::nullopt);
    for (const InputEvent& event : out) {
      ASSERT_TRUE(live::inject(m, event)) << describe(event);
      while (m.keyboard().buffered() > 0) {
        Regs r{.ax = 0x1000};
        m.interrupt(0x16, r);
      }
    }
    // The parser reads on as if nothing had happened.
    Events after;
    parser.feed("q\x1b[A", now, after);
    EXPECT_EQ(after, (Events{T("q"), K("Up")})) << describe(after);
  }
}

}  // namespace
}  // namespace pcscreen::frontend::terminal::test
