// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc/pc_test_calls.hpp"

// INT 10h 13h in the text modes: CX characters from ES:BP at row DH, column DL of page BH, with
// attribute BL (AL 0, 1) or each character's own (AL 2, 3); BEL, BS, LF and CR act as the
// teletype's; a row wraps, the last row scrolls; AL bit 0 leaves the cursor after the string.
// The EGA and VGA firmware has the call; the Hercules and CGA firmware leaves the screen and
// the cursor as they were.
namespace pcscreen::pc {
namespace {

using platform::Regs;
using namespace test_calls;

// Each table row becomes two tests: one makes the call on EGA and VGA machines and compares cells,
// cursor and scrolling with the row, the other makes the same call on Hercules and CGA machines
// and expects no change. Both build a fresh machine for each adapter, let prepare set up mode,
// cursors, mark and string, and turn the row into registers with call_of. Cells and stored cursors
// are read straight from video memory and BIOS data, whose layout depends on the mode, so the mode
// set has to come first. A separate test covers a page number past the last.
constexpr FarPtr kString{0x0100, 0x3000};
// Where the cursor is before every call, and a marked cell that shows whether the page scrolled.
constexpr std::uint8_t kCursorRow = 2, kCursorCol = 3;
// Row 1 leaves room for exactly one scroll: the mark then sits in row 0, still on the page, while
// a second scroll would push it off and fail the check. No case writes to rows 0 or 1.
constexpr std::uint8_t kMarkRow = 1;
// Neither a blank cell (0720h) nor any string in the table produces this word, so finding it
// identifies the marked cell.
constexpr std::uint16_t kMark = 0x7051;  // 'Q' black on grey

// One expected cell. For AL 0 and 1 the high byte is the case's BL, so 'A' under BL 1Eh is 1E41h;
// for AL 2 and 3 it comes from the string, so the pair 41h, 4Fh is 4F41h.
struct Cell {
  std::uint8_t row, col;
  std::uint16_t word;  // attribute high, character low
};

// The table fills this by position, so a field inserted or moved shifts every value after it. The
// scrolled flag has to stay last because rows that expect no scroll leave it out.
struct WriteStringCase {
  // Also the source of the test's name, so it must stay unique once each character that is not a
  // letter or digit has become an underscore.
  const char* what;
  std::uint8_t al;
  std::uint8_t page;
  std::uint8_t bl;
  // The start may lie off the screen on purpose: row 25 and column 80 are one past the last valid
  // values, and such a call must write nothing.
  std::uint8_t row, col;
  std::string bytes;  // the characters, or character and attribute pairs for AL 2 and 3
  // Goes into CX and is kept apart from the size of bytes, so that a case can supply more than it
  // asks for: "ABC" with 2 must stop after B, and three pairs with 2 must stop after four bytes.
  std::uint16_t count;
  // Positions are those after any scrolling. Only listed cells are compared, so a case that must
  // prove a cell was not written lists it as kBlank.
  std::vector<Cell> cells;  // on the page, afterwards
  std::uint8_t cursor_row, cursor_col;
  bool scrolled = false;
};

// Needs a mode to be set already, since both the window and the page size come from BIOS data. Row
// and column are not checked.
std::uint32_t cell_address(Machine& m, std::uint8_t page, std::uint8_t row, std::uint8_t col) {
  // The CRTC port in BIOS data word 63h tells the two text windows apart: 3B4h means monochrome at
  // B0000h, any other value is taken as colour at B8000h.
  const std::uint32_t base = m.bios_word(0x63) == 0x3B4 ? 0xB0000 : 0xB8000;
  // Word 4Ch holds the page size in bytes. With 1000h, row 5, column 10 of page 1 is (5 * 80 + 10)
  // * 2 = 820 = 334h into the page, which gives B8000h + 1000h + 334h = B9334h.
  return base + page * m.bios_word(0x4C) + (row * 80u + col) * 2u;
}
std::uint16_t cell(Machine& m, std::uint8_t page, std::uint8_t row, std::uint8_t col) {
  return m.memory().read16(cell_address(m, page, row, col));
}

// A cleared screen in mode 3 (7 on the Hercules card), the cursor at 2,3 on every page, the
// marked cell in row 1 of the case's page.
void prepare(Machine& m, Adapter adapter, const WriteStringCase& c) {
  // Comes before everything else: clearing the screen later would wipe the mark, and cell_address
  // needs the BIOS data of this mode.
  set_mode(m, adapter == Adapter::kHercules ? 7 : 3);
  for (std::uint8_t page = 0; page < 8; ++page) {
    // AH 02h moves the cursor of the page in BH. DX is 0203h on each page, so a cursor that was
    // wrongly moved, or moved on the wrong page, shows up as a different word.
    video(m, Regs{.ax = 0x0200,
                  .bx = static_cast<std::uint16_t>(page << 8),
                  .dx = static_cast<std::uint16_t>((kCursorRow << 8) | kCursorCol)});
  }
  m.memory().write16(cell_address(m, c.page, kMarkRow, 0), kMark);
  // All bytes are stored, even those beyond CX, so reading too far would put a visible character
  // on the screen instead of going unnoticed.
  for (std::size_t i = 0; i < c.bytes.size(); ++i)
    m.memory().write8(kString.plus(static_cast<std::uint32_t>(i)).linear(),
                      static_cast<std::uint8_t>(c.bytes[i]));
}

// Packs a case the way the call expects it: AL 3, page 0, BL 1Eh at 5,10 gives AX 1303h, BX 001Eh
// and DX 050Ah. ES:BP points at the bytes that prepare stored.
Regs call_of(const WriteStringCase& c) {
  return Regs{.ax = static_cast<std::uint16_t>(0x1300 | c.al),
              .bx = static_cast<std::uint16_t>((c.page << 8) | c.bl),
              .cx = c.count,
              .dx = static_cast<std::uint16_t>((c.row << 8) | c.col),
              .bp = kString.offset,
              .es = kString.segment};
}

class WriteStringTable : public testing::TestWithParam<WriteStringCase> {};

// The registers that come back are not looked at here; the outcome is judged by the screen and the
// cursor alone.
TEST_P(WriteStringTable, EgaAndVgaWriteAsTheTeletypeAndPlaceTheCursor) {
  const WriteStringCase& c = GetParam();
  for (const Adapter adapter : {Adapter::kEgaColour, Adapter::kVgaColour}) {
    SCOPED_TRACE(adapter_name(adapter));
    Machine m(MachineConfig::profile(adapter));
    prepare(m, adapter, c);
    video(m, call_of(c));
    // Reads from the case's own page, so a string written to the wrong page leaves blanks here and
    // fails.
    for (const Cell& want : c.cells) {
      EXPECT_EQ(cell(m, c.page, want.row, want.col), want.word)
          << "cell " << int(want.row) << "," << int(want.col);
    }
    // BIOS data keeps one cursor word per page from 50h on, row in the high byte and column in the
    // low byte. Page 1 is at 52h, and 050Ch there means row 5, column 12.
    const std::uint16_t pos = m.bios_word(static_cast<std::uint16_t>(0x50 + 2 * c.page));
    EXPECT_EQ(pos >> 8, c.cursor_row);
    EXPECT_EQ(pos & 0xFF, c.cursor_col);
    // Page 0 is the one on display after the mode set, so the hardware cursor can only be compared
    // for cases on that page. CellPosition takes the column first.
    if (c.page == 0) {
      // The CRTC shows the active page's cursor where the BIOS data has it.
      EXPECT_EQ(m.cursor_position(), (CellPosition{c.cursor_col, c.cursor_row}));
    } else {
      EXPECT_EQ(m.bios_word(0x50), (kCursorRow << 8) | kCursorCol) << "page 0's cursor stays";
    }
    // One scroll carries the mark from row 1 to row 0; without a scroll it must still be in row 1.
    EXPECT_EQ(cell(m, c.page, c.scrolled ? kMarkRow - 1 : kMarkRow, 0), kMark)
        << (c.scrolled ? "the page scrolled up one row" : "the page did not scroll");
  }
}

TEST_P(WriteStringTable, HerculesAndCgaFirmwareLeavesEverything) {
  const WriteStringCase& c = GetParam();
  for (const Adapter adapter : {Adapter::kHercules, Adapter::kCga}) {
    SCOPED_TRACE(adapter_name(adapter));
    Machine m(MachineConfig::profile(adapter));
    prepare(m, adapter, c);
    // Taken after prepare and before the call, so the mark is part of the picture for cases on
    // page 0 and must survive as well.
    std::vector<std::uint16_t> before;
    for (std::uint8_t row = 0; row < 25; ++row)
      for (std::uint8_t col = 0; col < 80; ++col)
        before.push_back(cell(m, 0, row, col));
    const Regs call = call_of(c);
    // The registers must come back exactly as they went in, so a caller sees no sign that the call
    // did anything.
    EXPECT_EQ(video(m, call), call);
    // Advances in the same row by row order in which the cells were collected, so the loops here
    // and above must keep the same order and bounds.
    std::size_t i = 0;
    for (std::uint8_t row = 0; row < 25; ++row)
      for (std::uint8_t col = 0; col < 80; ++col)
        ASSERT_EQ(cell(m, 0, row, col), before[i++]) << int(row) << "," << int(col);
    EXPECT_EQ(m.bios_word(0x50), (kCursorRow << 8) | kCursorCol);
  }
}

// A space with attribute 07h, as the mode set leaves it. Rows scrolled in must hold it too, not a
// space with the 1Eh of BL.
constexpr std::uint16_t kBlank = 0x0720;

// Expected cells are traced through wrap and scroll. "XYZ" from 24,78 puts X and Y in columns 78
// and 79, the full last row scrolls them up to row 23, Z lands at 24,0 and the cursor stops at
// 24,1. Control characters count towards CX, and with AL 3 each still brings an attribute byte
// that has to be stepped over. Hex escapes stand in split literals because a following letter such
// as B would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Text, WriteStringTable,
    testing::Values(
        // The four modes.
        WriteStringCase{"attribute in BL, cursor kept",
                        0,
                        0,
                        0x1E,
                        5,
                        10,
                        "AB",
                        2,
                        {{5, 10, 0x1E41}, {5, 11, 0x1E42}, {5, 12, kBlank}},
                        kCursorRow,
                        kCursorCol},
        WriteStringCase{"attribute in BL, cursor moved",
                        1,
                        0,
                        0x1E,
                        5,
                        10,
                        "AB",
                        2,
                        {{5, 10, 0x1E41}, {5, 11, 0x1E42}},
                        5,
                        12},
        WriteStringCase{"attributes in the string, cursor kept",
                        2,
                        0,
                        0x1E,
                        5,
                        10,
                        "A\x4F"
                        "B\x2A",
                        2,
                        {{5, 10, 0x4F41}, {5, 11, 0x2A42}, {5, 12, kBlank}},
                        kCursorRow,
                        kCursorCol},
        WriteStringCase{"attributes in the string, cursor moved",
                        3,
                        0,
                        0x1E,
                        5,
                        10,
                        "A\x4F"
                        "B\x2A",
                        2,
                        {{5, 10, 0x4F41}, {5, 11, 0x2A42}},
                        5,
                        12},
        // CX counts characters, not bytes.
        WriteStringCase{"CX stops the string",
                        1,
                        0,
                        0x1E,
                        5,
                        10,
                        "ABC",
                        2,
                        {{5, 11, 0x1E42}, {5, 12, kBlank}},
                        5,
                        12},
        WriteStringCase{"CX counts pairs",
                        3,
                        0,
                        0x1E,
                        5,
                        10,
                        "A\x4F"
                        "B\x2A"
                        "C\x3B",
                        2,
                        {{5, 11, 0x2A42}, {5, 12, kBlank}},
                        5,
                        12},
        // The end of a row and the last row.
        WriteStringCase{"wraps to the next row",
                        1,
                        0,
                        0x1E,
                        5,
                        78,
                        "ABC",
                        3,
                        {{5, 78, 0x1E41}, {5, 79, 0x1E42}, {6, 0, 0x1E43}},
                        6,
                        1},
        WriteStringCase{"ends at the end of a row: the cursor starts the next",
                        1,
                        0,
                        0x1E,
                        5,
                        78,
                        "AB",
                        2,
                        {{5, 79, 0x1E42}, {6, 0, kBlank}},
                        6,
                        0},
        WriteStringCase{"wraps with the cursor kept",
                        0,
                        0,
                        0x1E,
                        5,
                        79,
                        "AB",
                        2,
                        {{5, 79, 0x1E41}, {6, 0, 0x1E42}},
                        kCursorRow,
                        kCursorCol},
        WriteStringCase{"reaches the last row and scrolls",
                        1,
                        0,
                        0x1E,
                        24,
                        78,
                        "XYZ",
                        3,
                        {{23, 78, 0x1E58}, {23, 79, 0x1E59}, {24, 0, 0x1E5A}, {24, 1, kBlank}},
                        24,
                        1,
                        true},
        WriteStringCase{"fills the last cell: the screen scrolls at once",
                        1,
                        0,
                        0x1E,
                        24,
                        79,
                        "X",
                        1,
                        {{23, 79, 0x1E58}, {24, 0, kBlank}, {24, 79, kBlank}},
                        24,
                        0,
                        true},
        WriteStringCase{"scrolls with the cursor kept",
                        2,
                        0,
                        0x1E,
                        24,
                        79,
                        "X\x4F"
                        "Y\x2A",
                        2,
                        {{23, 79, 0x4F58}, {24, 0, 0x2A59}},
                        kCursorRow,
                        kCursorCol,
                        true},
        // What the teletype does with control characters.
        WriteStringCase{"CR and LF move the cursor",
                        1,
                        0,
                        0x1E,
                        3,
                        5,
                        "A\r\nB",
                        4,
                        {{3, 5, 0x1E41}, {3, 6, kBlank}, {4, 0, 0x1E42}},
                        4,
                        1},
        WriteStringCase{"BS steps back",
                        1,
                        0,
                        0x1E,
                        3,
                        5,
                        "AB\bC",
                        4,
                        {{3, 5, 0x1E41}, {3, 6, 0x1E43}, {3, 7, kBlank}},
                        3,
                        7},
        WriteStringCase{"BS stops at column 0", 1, 0, 0x1E, 3, 0, "\bA", 2, {{3, 0, 0x1E41}}, 3, 1},
        WriteStringCase{"BEL is not shown",
                        1,
                        0,
                        0x1E,
                        3,
                        5,
                        "A\aB",
                        3,
                        {{3, 5, 0x1E41}, {3, 6, 0x1E42}},
                        3,
                        7},
        WriteStringCase{"a control character's attribute is skipped",
                        3,
                        0,
                        0x1E,
                        3,
                        5,
                        "A\x1F"
                        "\r\x70"
                        "B\x2F",
                        3,
                        {{3, 5, 0x1F41}, {3, 0, 0x2F42}},
                        3,
                        1},
        WriteStringCase{"LF in the last row scrolls",
                        1,
                        0,
                        0x1E,
                        24,
                        4,
                        "A\n",
                        2,
                        {{23, 4, 0x1E41}, {24, 4, kBlank}},
                        24,
                        5,
                        true},
        WriteStringCase{"other control characters are shown",
                        1,
                        0,
                        0x1E,
                        3,
                        5,
                        "\x01\x1B",
                        2,
                        {{3, 5, 0x1E01}, {3, 6, 0x1E1B}},
                        3,
                        7},
        // Another page: its own cursor and cells, the active page's untouched.
        WriteStringCase{"page 1, cursor moved",
                        1,
                        1,
                        0x1E,
                        5,
                        10,
                        "AB",
                        2,
                        {{5, 10, 0x1E41}, {5, 11, 0x1E42}},
                        5,
                        12},
        WriteStringCase{"page 1 scrolls alone",
                        1,
                        1,
                        0x1E,
                        24,
                        79,
                        "XY",
                        2,
                        {{23, 79, 0x1E58}, {24, 0, 0x1E59}},
                        24,
                        1,
                        true},
        // Calls that write nothing.
        WriteStringCase{
            "CX 0", 1, 0, 0x1E, 5, 10, "AB", 0, {{5, 10, kBlank}}, kCursorRow, kCursorCol},
        WriteStringCase{"AL 4 is no mode",
                        4,
                        0,
                        0x1E,
                        5,
                        10,
                        "AB",
                        2,
                        {{5, 10, kBlank}},
                        kCursorRow,
                        kCursorCol},
        WriteStringCase{"a start below the screen",
                        1,
                        0,
                        0x1E,
                        25,
                        0,
                        "AB",
                        2,
                        {{24, 0, kBlank}},
                        kCursorRow,
                        kCursorCol},
        WriteStringCase{"a start right of the screen",
                        1,
                        0,
                        0x1E,
                        5,
                        80,
                        "AB",
                        2,
                        {{6, 0, kBlank}},
                        kCursorRow,
                        kCursorCol}),
    [](const testing::TestParamInfo<WriteStringCase>& param) {
      // Test names may hold only letters, digits and underscores, so "CX 0" becomes "CX_0".
      std::string name;
      for (const char ch : std::string(param.param.what))
        name.push_back(std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
      return name;
    });

// A page past the mode's last (mode 3 has 8) is refused: nothing is written and no cursor moves.
TEST(WriteString, APageTheModeDoesNotHaveIsRefused) {
  for (const Adapter adapter : {Adapter::kEgaColour, Adapter::kVgaColour}) {
    SCOPED_TRACE(adapter_name(adapter));
    Machine m(MachineConfig::profile(adapter));
    m.memory().write8(kString.linear(), 'A');
    // The first byte after page 7, which is where row 0, column 0 of a page 8 would be. With pages
    // of 1000h bytes that is B8000h + 8000h = C0000h.
    const std::uint32_t past_last = 0xB8000 + 8u * m.bios_word(0x4C);
    const std::uint8_t there = m.memory().read8(past_last);
    std::vector<std::uint16_t> cursors;
    for (std::uint16_t page = 0; page < 8; ++page)
      cursors.push_back(m.bios_word(static_cast<std::uint16_t>(0x50 + 2 * page)));
    // BH is 8, one past the last page, and AL 1 asks for the cursor to move, so both a stray
    // character and a stray cursor would show. DX is left at 0, the cell that past_last points to.
    video(m,
          Regs{.ax = 0x1301, .bx = 0x081E, .cx = 1, .bp = kString.offset, .es = kString.segment});
    EXPECT_EQ(m.memory().read8(past_last), there);
    for (std::uint16_t page = 0; page < 8; ++page)
      EXPECT_EQ(m.bios_word(static_cast<std::uint16_t>(0x50 + 2 * page)), cursors[page]);
    // A cursor stored for page 8 would go to 50h + 2 * 8 = 60h, the word that holds the cursor
    // shape, so this catches an unchecked page number that the loop over eight pages cannot see.
    EXPECT_EQ(m.bios_word(0x60), 0x0607) << "the cursor shape after the cursors is untouched";
  }
}

}  // namespace
}  // namespace pcscreen::pc
