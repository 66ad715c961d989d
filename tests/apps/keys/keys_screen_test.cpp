// SPDX-License-Identifier: MIT
// The key tester's screen on every kind of display, as the user sees it in video memory: the
// sixteen-colour set where the display shows sixteen foregrounds, the three levels elsewhere,
// the status line on the last row whatever the rows, and each key's line and list entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "apps/keys/keys_app.hpp"
#include "host/session.hpp"
#include "live/key_script.hpp"
#include "live/script_player.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen::apps::keys {
namespace {

// Logical attributes as the driver takes them: background in bits 12-15, foreground in 8-11.
constexpr std::uint16_t logical(unsigned background, unsigned foreground) {
  return static_cast<std::uint16_t>((background << 12) | (foreground << 8));
}

struct DisplayCase {
  const char* name;
  pc::Adapter adapter;
  int rows;
  const char* options;
  bool sixteen_colours;  // the display shows all sixteen foregrounds
};

void PrintTo(const DisplayCase& c, std::ostream* os) {
  *os << c.name;
}

pc::MachineConfig machine_of(const DisplayCase& c) {
  pc::MachineConfig config = pc::MachineConfig::profile(c.adapter);
  config.text_rows = c.rows;
  config.mouse_buttons = 2;
  return config;
}

// The attribute bytes of a row of the text screen the display shows.
std::string attributes_of_row(pc::Machine& machine, int row) {
  std::string bytes;
  const std::uint32_t base = machine.config().adapter == pc::Adapter::kMda ||
                                     machine.config().adapter == pc::Adapter::kHercules
                                 ? 0xB0000
                                 : 0xB8000;
  for (int col = 0; col < 80; ++col)
    bytes += static_cast<char>(machine.memory().read8(base + 2 * (row * 80 + col) + 1));
  return bytes;
}

class KeysScreen : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(KeysScreen, UsesTheColoursOfTheDisplayAndItsLastRow) {
  const DisplayCase& c = GetParam();
  host::Session tester(machine_of(c));
  const live::HeadlessRun run = live::run_headless(
      tester, [&](host::Session& s) { return run_keys(s, c.options); },
      live::parse_key_script("key a\nkey F10\n"));
  ASSERT_TRUE(run.script_ended);
  pc::Machine& shown = tester.machine();
  EXPECT_EQ(shown.text_row(0).find("pcscreen keys: a key and mouse tester"), 1u);
  EXPECT_EQ(shown.text_row(0).rfind("Alt+X quits"), 67u) << "at the right end of the title";
  EXPECT_NE(shown.text_row(c.rows - 1).find("Each key: its BIOS word"), std::string::npos)
      << "the status line is on the last row of " << c.rows;
  EXPECT_NE(shown.text_row(2).find(" Scan code 44h   Character 00h"), std::string::npos)
      << shown.text_row(2);
  EXPECT_NE(shown.text_row(7).find("'a'"), std::string::npos) << shown.text_row(7);
  EXPECT_NE(shown.text_row(8).find("F10"), std::string::npos) << shown.text_row(8);

  // The same parts drawn by hand with the set the display calls for, on a PC of its own.
  host::Session reference(machine_of(c));
  host::Client& client = reference.client();
  ASSERT_EQ(client.init(std::string(c.options) + "M"), 0);
  const std::uint16_t title = c.sixteen_colours ? logical(1, 15) : logical(1, 0);
  const std::uint16_t status = c.sixteen_colours ? logical(7, 0) : logical(1, 0);
  const std::uint16_t value = c.sixteen_colours ? logical(0, 15) : logical(0, 2);
  ASSERT_EQ(client.fill_rect(0, 0, 80, 1, ' ', title), 0);
  ASSERT_EQ(client.fill_rect(0, static_cast<std::uint16_t>(c.rows - 1), 80, 1, ' ', status), 0);
  ASSERT_EQ(client.fill_rect(0, 2, 80, 1, ' ', value), 0);
  pc::Machine& drawn = reference.machine();
  EXPECT_EQ(attributes_of_row(shown, 0), attributes_of_row(drawn, 0)) << "the title";
  EXPECT_EQ(attributes_of_row(shown, c.rows - 1), attributes_of_row(drawn, c.rows - 1))
      << "the status line";
  EXPECT_EQ(attributes_of_row(shown, 2), attributes_of_row(drawn, 2)) << "the key's line";
}

INSTANTIATE_TEST_SUITE_P(
    Displays, KeysScreen,
    ::testing::Values(DisplayCase{"Vga", pc::Adapter::kVgaColour, 25, "", true},
                      DisplayCase{"Vga50", pc::Adapter::kVgaColour, 50, "", true},
                      DisplayCase{"VgaBlackAndWhite", pc::Adapter::kVgaColour, 25, "P", false},
                      DisplayCase{"VgaMono", pc::Adapter::kVgaMono, 25, "", false},
                      DisplayCase{"Ega43", pc::Adapter::kEgaColour, 43, "", true},
                      DisplayCase{"EgaMono", pc::Adapter::kEgaMono, 25, "", false},
                      DisplayCase{"Cga", pc::Adapter::kCga, 25, "", true},
                      DisplayCase{"Mcga", pc::Adapter::kMcgaColour, 25, "", true},
                      DisplayCase{"Mda", pc::Adapter::kMda, 25, "", false},
                      DisplayCase{"Hercules", pc::Adapter::kHercules, 25, "", false}),
    [](const ::testing::TestParamInfo<DisplayCase>& param) {
      return std::string(param.param.name);
    });

// More keys than the list has rows: it scrolls, the newest on its last row above the status
// line, the ones before it in order above, the heading kept.
TEST(KeysList, ScrollsWithTheNewestKeyAtTheBottom) {
  for (const int rows : {25, 50}) {
    pc::MachineConfig config = pc::MachineConfig::profile(pc::Adapter::kVgaColour);
    config.text_rows = rows;
    host::Session tester(config);
    std::string script;
    const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const char letter : letters)
      script += std::string("key ") + letter + "\n";
    const live::HeadlessRun run = live::run_headless(
        tester, [](host::Session& s) { return run_keys(s, ""); }, live::parse_key_script(script));
    ASSERT_TRUE(run.script_ended);
    pc::Machine& shown = tester.machine();
    EXPECT_NE(shown.text_row(6).find("Scan Char"), std::string::npos) << "the heading stays";
    const int bottom = rows - 2;
    for (int row = 7; row <= bottom; ++row) {
      const char expected = letters[letters.size() - 1 - static_cast<std::size_t>(bottom - row)];
      EXPECT_NE(shown.text_row(row).find(std::string("'") + expected + "'"), std::string::npos)
          << "row " << row << " of " << rows << ": " << shown.text_row(row);
    }
    EXPECT_NE(shown.text_row(rows - 1).find("Each key"), std::string::npos);
  }
}

}  // namespace
}  // namespace pcscreen::apps::keys
