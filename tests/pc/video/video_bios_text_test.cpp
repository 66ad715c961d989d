// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "pc/core/machine.hpp"
#include "pc/pc_test_calls.hpp"

namespace pcscreen::pc {
namespace {

using platform::Regs;
using namespace test_calls;

// Writes a cell straight into colour text memory, attribute in the high byte and character in the
// low one, bypassing the BIOS. It assumes 80 columns and the first page: column 10, row 10 is byte
// (10 * 80 + 10) * 2 = 1620. Column comes before row here, the reverse of set_cursor.
void put(Machine& m, int col, int row, std::uint16_t cell) {
  m.memory().write16(0xB8000 + static_cast<std::uint32_t>(row * 80 + col) * 2, cell);
}

// GoogleTest makes a new fixture for each test, so each starts from a freshly powered-on default
// machine.
class VgaText : public testing::Test {
 protected:
  Machine m;
};

// Mode 7 is used because it moves the CRTC base and text memory away from the colour addresses. A
// page is recorded as 1000h bytes although 80x25 cells fill only 4000. Cell 1999 is the last on
// the screen, so the clearing must reach the end.
TEST_F(VgaText, ModeSetRecordsTheModeInTheBiosData) {
  set_mode(m, 7);
  EXPECT_EQ(m.bios_byte(0x49), 7);
  EXPECT_EQ(m.bios_word(0x4A), 80);
  EXPECT_EQ(m.bios_word(0x4C), 0x1000);
  EXPECT_EQ(m.bios_word(0x4E), 0);
  EXPECT_EQ(m.bios_word(0x63), 0x3B4);
  EXPECT_EQ(m.bios_byte(0x62), 0);
  EXPECT_EQ(m.bios_byte(0x65), 0x29);
  EXPECT_EQ(m.bios_byte(0x84), 24);
  EXPECT_EQ(m.bios_word(0x85), 16);
  EXPECT_EQ(m.crtc().base(), 0x3B4);
  EXPECT_EQ(m.memory().read16(0xB0000 + 2 * 1999), 0x0720);
  // Going back to mode 3 proves that the base follows the mode in both directions.
  set_mode(m, 3);
  EXPECT_EQ(m.bios_word(0x63), 0x3D4);
  EXPECT_EQ(m.crtc().base(), 0x3D4);
}

TEST_F(VgaText, ModeSetClearsTextMemoryAndHomesEveryCursor) {
  put(m, 10, 10, 0x1E41);
  set_cursor(m, 5, 7);
  set_mode(m, 3);
  EXPECT_EQ(m.text_cell(10, 10), 0x0720);
  EXPECT_EQ(m.cursor_position(), (CellPosition{0, 0}));
  EXPECT_EQ(m.bios_word(0x50), 0);
}

// 83h is mode 3 with bit 7 set.
TEST_F(VgaText, ModeSetWithBit7KeepsTextMemory) {
  put(m, 3, 4, 0x1E41);
  set_mode(m, 0x83);
  EXPECT_EQ(m.text_cell(3, 4), 0x1E41);
  EXPECT_EQ(get_mode(m).al(), 0x83);  // 0Fh reports the kept memory as well
}

// The row goes in the high byte: row 5, column 12 is 050Ch in the BIOS data and cell 5 * 80 + 12 =
// 412 in the CRTC. CellPosition lists the column first.
TEST_F(VgaText, CursorPositionReachesTheBiosDataAndTheCrtc) {
  set_cursor(m, 5, 12);
  EXPECT_EQ(m.bios_word(0x50), 0x050C);
  EXPECT_EQ(m.cursor_position(), (CellPosition{12, 5}));
  EXPECT_EQ(m.crtc().cursor_location(), 5 * 80 + 12);
  const Regs r = read_cursor(m);
  EXPECT_EQ(r.dx, 0x050C);
  EXPECT_EQ(r.cx, 0x0607);
  // One row below a 25-row screen: the CRTC shows no cursor there.
  set_cursor(m, 25, 0);
  // Row 25 is cell 2000, one past the last visible cell 1999. The position is kept, not clipped,
  // which is how programs hide the cursor.
  EXPECT_EQ(m.cursor_position(), (CellPosition{0, 25}));
}

TEST_F(VgaText, CursorShapeIsEmulatedForTheTallCell) {
  // A CGA shape in a 16-line cell: the BIOS keeps what was asked, the CRTC gets the scaled lines.
  set_cursor_shape(m, 0x0607);
  EXPECT_EQ(m.cursor_shape(), 0x0D0E);
  EXPECT_EQ(read_cursor(m).cx, 0x0607);
  set_cursor_shape(m, 0x0007);
  EXPECT_EQ(m.cursor_shape(), 0x000E);
  set_cursor_shape(m, 0x2000);  // bit 5: no cursor, passed through
  EXPECT_EQ(m.cursor_shape(), 0x2000);
  // The BIOS word keeps the requested shape, which is also what reading the cursor returns in CX.
  EXPECT_EQ(m.bios_word(0x60), 0x2000);
  // Lines beyond the CGA cell are taken as they are.
  set_cursor_shape(m, 0x0B0C);
  EXPECT_EQ(m.cursor_shape(), 0x0B0C);
}

TEST(CgaText, CursorShapeGoesToThe6845Unchanged) {
  Machine m(MachineConfig::profile(Adapter::kCga));
  EXPECT_EQ(m.cursor_shape(), 0x0607);
  set_cursor_shape(m, 0x0007);
  EXPECT_EQ(m.cursor_shape(), 0x0007);
  EXPECT_EQ(read_cursor(m).cx, 0x0007);
}

TEST(MdaText, ModeSetGivesTheMonochromeCursor) {
  Machine m(MachineConfig::profile(Adapter::kMda));
  EXPECT_EQ(m.cursor_shape(), 0x0B0C);
  EXPECT_EQ(m.bios_word(0x60), 0x0B0C);
  EXPECT_EQ(m.mode_control(), std::optional<std::uint8_t>(0x29));
  // The MDA BIOS sets its one mode whatever text mode is asked for.
  set_mode(m, 3);
  EXPECT_EQ(m.bios_byte(0x49), 7);
}

// 08h returns the attribute in AH and the character in AL, so AX equals the cell as it lies in
// memory.
TEST_F(VgaText, ReadCharacterAndAttributeAtTheCursor) {
  put(m, 0, 5, 0x4E2A);
  set_cursor(m, 5, 0);
  EXPECT_EQ(video(m, Regs{.ax = 0x0800, .bx = 0}).ax, 0x4E2A);
}

// 09h does not move the cursor, so the teletype calls start again at column 78 and overwrite the
// first two letters. Teletype writes only the character: the attribute 1Fh stays from the first
// call.
TEST_F(VgaText, WriteCharacterAndTeletype) {
  set_cursor(m, 2, 78);
  Regs w{.ax = 0x0941, .bx = 0x001F, .cx = 3};
  video(m, w);
  EXPECT_EQ(m.text_cell(78, 2), 0x1F41);
  EXPECT_EQ(m.text_cell(79, 2), 0x1F41);
  EXPECT_EQ(m.text_cell(0, 3), 0x1F41);  // the count runs on into the next row
  video(m, Regs{.ax = 0x0E42});
  video(m, Regs{.ax = 0x0E43});  // wraps to the next row
  EXPECT_EQ(m.text_cell(78, 2), 0x1F42);
  EXPECT_EQ(m.text_cell(79, 2), 0x1F43);
  // The B lands in column 78 and the C in column 79, after which the cursor stands at column 0 of
  // row 3.
  EXPECT_EQ(m.bios_cursor_position(), (CellPosition{0, 3}));
  EXPECT_EQ(m.text_row(2).substr(78), "BC");
}

struct ClearCase {
  const char* what;
  std::uint16_t cx, dx;          // corners as passed: row high, column low
  // Inclusive bounds. A case where nothing may be cleared gives a top greater than its bottom, so
  // no cell counts as inside.
  int top, left, bottom, right;  // what must be cleared
};

class ScrollClipping : public testing::TestWithParam<ClearCase> {};

// The screen is filled with X cells first, and each of its 2000 cells is checked afterwards, so
// both a missed cell and one cleared by mistake are found.
TEST_P(ScrollClipping, ClearsExactlyTheWindowLimitedToTheScreen) {
  const ClearCase& c = GetParam();
  Machine m;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col)
      put(m, col, row, 0x0758);
  }
  // With AL 0, function 06h blanks the whole window instead of scrolling it; BH gives the
  // attribute of the blanks, so a cleared cell reads 1F20h.
  Regs r{.ax = 0x0600, .bx = 0x1F00, .cx = c.cx, .dx = c.dx};
  video(m, r);
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      const bool inside = row >= c.top && row <= c.bottom && col >= c.left && col <= c.right;
      ASSERT_EQ(m.text_cell(col, row), inside ? 0x1F20 : 0x0758)
          << c.what << " at " << col << "," << row;
    }
  }
  // Nothing beyond the screen is touched.
  EXPECT_EQ(m.memory().read16(0xB8000 + 80 * 25 * 2), 0x0720);
}

// In the far case CX 1420h is row 20, column 32, and the corner FFFFh is cut back to row 24,
// column 79. For crossed corners nothing may change.
INSTANTIATE_TEST_SUITE_P(
    Windows, ScrollClipping,
    testing::Values(ClearCase{"inside", 0x0203, 0x0405, 2, 3, 4, 5},
                    ClearCase{"whole screen", 0x0000, 0x184F, 0, 0, 24, 79},
                    // One past the last row and column, as a shutdown passes them.
                    ClearCase{"one past the end", 0x0000, 0x1950, 0, 0, 24, 79},
                    ClearCase{"far beyond", 0x1420, 0xFFFF, 20, 32, 24, 79},
                    ClearCase{"single cell", 0x0A0A, 0x0A0A, 10, 10, 10, 10},
                    ClearCase{"corners crossed", 0x0505, 0x0404, 1, 1, 0, 0}));

// The window is column 0 alone, rows 0 to 24. Two lines up brings C from row 2 to row 0 and Y from
// row 24 to row 22, and rows 23 and 24 take the attribute in BH.
TEST_F(VgaText, ScrollUpMovesLinesAndBlanksTheBottom) {
  for (int row = 0; row < 25; ++row)
    put(m, 0, row, static_cast<std::uint16_t>(0x0700 | ('A' + row)));
  video(m, Regs{.ax = 0x0602, .bx = 0x3000, .cx = 0x0000, .dx = 0x1800});
  EXPECT_EQ(m.text_cell(0, 0), 0x0700 | 'C');
  EXPECT_EQ(m.text_cell(0, 22), 0x0700 | 'Y');
  EXPECT_EQ(m.text_cell(0, 23), 0x3020);
  EXPECT_EQ(m.text_cell(0, 24), 0x3020);
  EXPECT_EQ(m.text_cell(1, 0), 0x0720);  // outside the window's one column
  // One line down from there: row 0 becomes blank with the new attribute and C moves to row 1.
  video(m, Regs{.ax = 0x0701, .bx = 0x4000, .cx = 0x0000, .dx = 0x1800});
  EXPECT_EQ(m.text_cell(0, 0), 0x4020);
  EXPECT_EQ(m.text_cell(0, 1), 0x0700 | 'C');
}

TEST_F(VgaText, GetModeReportsColumnsAndMode) {
  const Regs r = get_mode(m);
  EXPECT_EQ(r.ah(), 80);
  EXPECT_EQ(r.al(), 3);
  EXPECT_EQ(r.bh(), 0);
}

// The assertions first make sure blinking is on, so switching it off is a real change. The display
// check matters because the attribute controller is blanked while its registers are being written.
TEST_F(VgaText, BlinkOffClearsTheAttributeModeBitAndTheBiosCopy) {
  ASSERT_TRUE(m.vga()->blink_enabled());
  ASSERT_NE(m.bios_byte(0x65) & 0x20, 0);
  set_blink(m, false);
  EXPECT_FALSE(m.vga()->blink_enabled());
  EXPECT_EQ(m.bios_byte(0x65) & 0x20, 0);
  EXPECT_TRUE(m.vga()->display_enabled());
  set_blink(m, true);
  EXPECT_TRUE(m.vga()->blink_enabled());
  EXPECT_NE(m.bios_byte(0x65) & 0x20, 0);
}

// The EGA's attribute registers are write-only, so the BIOS cannot read register 10h, change one
// bit and write it back.
TEST(EgaText, BlinkOffWorksWithoutReadingTheAttributeController) {
  Machine m(MachineConfig::profile(Adapter::kEgaColour));
  set_blink(m, false);
  EXPECT_FALSE(m.vga()->blink_enabled());
  EXPECT_EQ(m.vga()->attribute_register(0x10), 0x00);
}

// Bit 5 is the blink bit, so 29h becomes 09h in both the register and the BIOS copy.
TEST(McgaText, BlinkOffGoesThroughTheModeControlRegister) {
  Machine m(MachineConfig::profile(Adapter::kMcgaColour));
  ASSERT_EQ(m.mode_control(), std::optional<std::uint8_t>(0x29));
  set_blink(m, false);
  EXPECT_EQ(m.mode_control(), std::optional<std::uint8_t>(0x09));
  EXPECT_EQ(m.bios_byte(0x65), 0x09);
}

// Here the same call must leave both the register and the BIOS copy at 29h.
TEST(CgaText, TheBiosKnowsNoBlinkFunction) {
  Machine m(MachineConfig::profile(Adapter::kCga));
  set_blink(m, false);
  EXPECT_EQ(m.mode_control(), std::optional<std::uint8_t>(0x29));
  EXPECT_EQ(m.bios_byte(0x65), 0x29);
}

TEST(CgaText, ModeControlWritesReachTheRegister) {
  Machine m(MachineConfig::profile(Adapter::kCga));
  // As a program turns blinking off itself: the BIOS copy, then the register.
  const FarPtr copy{0x65, 0x40};
  m.write8(copy, m.read8(copy) & 0xDF);
  // The mode control register sits 4 ports above the CRTC base: 3D4h + 4 = 3D8h. FarPtr takes the
  // offset first, then the segment.
  m.out(static_cast<std::uint16_t>(m.read16({0x63, 0x40}) + 4), m.read8(copy));
  EXPECT_EQ(m.mode_control(), std::optional<std::uint8_t>(0x09));
}

}  // namespace
}  // namespace pcscreen::pc
