// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/terminfo_colours.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace pcscreen::frontend::terminal {
namespace {

// A compiled terminal description: the header's six words, the names, the booleans, the pad
// to an even offset, and the numbers with `colors` (the fourteenth) set.
std::vector<std::uint8_t> description(bool extended, const std::string& names, int booleans,
                                      int numbers, long colours) {
  std::vector<std::uint8_t> bytes;
  // Low byte first, whatever the host's byte order: 0432 is 0x011A and goes out as 1A 01.
  const auto word = [&bytes](int value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  };
  // The first word tells the reader how wide the numbers are: four bytes each if extended, two if
  // not.
  word(extended ? 01036 : 0432);
  // The size counts the terminating zero pushed after the names.
  word(static_cast<int>(names.size() + 1));
  word(booleans);
  word(numbers);
  word(0);  // strings
  word(0);  // string table
  for (char c : names)
    bytes.push_back(static_cast<std::uint8_t>(c));
  bytes.push_back(0);
  for (int i = 0; i < booleans; ++i)
    bytes.push_back(1);
  // The header is 12 bytes, so the names, their zero and the booleans decide the parity.
  // "xterm-direct|d" with 40 booleans makes 12 + 15 + 40 = 67, and one pad byte brings the numbers
  // to offset 68.
  if (bytes.size() % 2 != 0) bytes.push_back(0);
  for (int i = 0; i < numbers; ++i) {
    // Index 13 is the fourteenth number, and -1 marks the others absent. With `numbers` at 13 the
    // loop ends before it, so `colours` is never written.
    const long value = i == 13 ? colours : -1;
    for (int b = 0; b < (extended ? 4 : 2); ++b)
      bytes.push_back(
          static_cast<std::uint8_t>((static_cast<unsigned long>(value) >> (8 * b)) & 0xFF));
  }
  return bytes;
}

TEST(TerminfoColours, ReadsColorsFromBothFormatsAtItsOffset) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::optional<int> expected;
  };
  std::vector<std::uint8_t> truncated = description(false, "xterm|x", 38, 15, 8);
  // The header still promises fifteen numbers, so only the actual length shows that the fourteenth
  // is gone.
  truncated.resize(truncated.size() - 4);  // the numbers end before `colors`' two bytes
  const Case cases[] = {
      {"classic, names of odd length: a pad byte", description(false, "xterm|X", 38, 15, 8), 8},
      {"classic, no pad", description(false, "xterm|Xa", 37, 15, 256), 256},
      {"extended, 32-bit numbers", description(true, "xterm-direct|d", 40, 16, 1 << 24), 1 << 24},
      {"colors absent (-1)", description(false, "dumb|d", 2, 15, -1), std::nullopt},
      {"too few numbers", description(false, "vt52|v", 2, 13, 8), std::nullopt},
      {"numbers cut short", truncated, std::nullopt},
      {"not a description", std::vector<std::uint8_t>(64, 0x41), std::nullopt},
      {"empty", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, as the compared values alone would not tell which case
    // failed.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(terminfo_colours(c.bytes), c.expected);
  }
}

TEST(TerminfoColours, IsFoundWhereTerminfoSaysAndTheFirstFindWins) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's files.
  const fs::path root =
      fs::temp_directory_path() / ("pcscreen_terminfo_" + std::to_string(::getpid()));
  fs::create_directories(root / "own" / "p");
  // Entries may sit under the first letter of the name or under its hex code, and 'p' is 0x70. The
  // directories must exist before `write`, because an ofstream does not create them.
  fs::create_directories(root / "dirs" / "70");
  const auto write = [](const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  };
  write(root / "own" / "p" / "pcscreen-test", description(false, "pcscreen-test|t", 2, 15, 88));
  write(root / "dirs" / "70" / "pcscreen-hex", description(false, "pcscreen-hex|h", 2, 15, 16));
  ::setenv("TERMINFO", (root / "own").c_str(), 1);
  // "none" is never created, so the search has to pass over a missing directory to reach the
  // second one.
  const std::string dirs = (root / "none").string() + ":" + (root / "dirs").string();
  ::setenv("TERMINFO_DIRS", dirs.c_str(), 1);
  // EXPECT rather than ASSERT from here on, so a failed lookup still reaches the clean-up of the
  // environment and the files.
  EXPECT_EQ(terminfo_colours_of("pcscreen-test"), 88);
  EXPECT_EQ(terminfo_colours_of("pcscreen-hex"), 16);
  EXPECT_EQ(terminfo_colours_of("pcscreen-nowhere"), std::nullopt);
  EXPECT_EQ(terminfo_colours_of("../p/pcscreen-test"), std::nullopt);  // no paths from TERM
  ::unsetenv("TERMINFO");
  ::unsetenv("TERMINFO_DIRS");
  fs::remove_all(root);
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
