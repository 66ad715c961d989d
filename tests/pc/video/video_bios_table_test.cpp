// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "pc/core/machine.hpp"
#include "pc/pc_test_calls.hpp"

// What interrupt 10h answers and changes on each adapter family, including what it refuses:
// page selection, mode sets, the alternate-select subfunctions and the video state calls.
namespace pcscreen::pc {
namespace {

using platform::Regs;
using namespace test_calls;

// Joins the adapter's name and the case's own text into the name GoogleTest shows for one case.
// GoogleTest accepts only letters, digits and underscores there, so hyphens become underscores;
// `rest` has to keep to those characters itself. Names must also be unique within a suite, so each
// caller puts the fields that tell its cases apart into `rest`.
std::string test_name(Adapter adapter, const std::string& rest) {
  std::string name(adapter_name(adapter));
  name += "_" + rest;
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

// Takes the adapter's stock profile and overrides only the text size, so a case can ask for 28 or
// 50 rows, or 132 columns, without describing the rest of the machine.
MachineConfig config_of(Adapter adapter, int rows = 25, int columns = 80) {
  MachineConfig c = MachineConfig::profile(adapter);
  c.text_rows = rows;
  c.text_columns = columns;
  return c;
}

// Text memory of the mode the BIOS data records.
std::uint32_t text_segment_base(Machine& m) {
  // The word at 40h:63h is the CRTC's base port: 3B4h goes with text memory at B0000h, the colour
  // base 3D4h with B8000h. A mode set can change it, so callers ask again after one instead of
  // keeping the old address.
  return m.bios_word(0x63) == 0x3B4 ? 0xB0000 : 0xB8000;
}

// --- 05h: the pages of each text mode ---

struct PageCase {
  Adapter adapter;
  std::optional<std::uint8_t> mode;  // set after power-on; empty: the power-on mode
  int rows;
  int columns;
  std::uint8_t pages;  // pages the text memory holds, at most 8
};

// Each case builds its own machine, so a page selected in one cannot leak into the next.
class PageSelection : public testing::TestWithParam<PageCase> {};

// The test reads page size and columns from the BIOS data instead of computing them, then checks
// that page selection agrees with those values in the BIOS data, in the CRTC and in the answer of
// 0Fh.
TEST_P(PageSelection, TheLastPageIsShownAndOnePastItIsRefused) {
  const PageCase& c = GetParam();
  Machine m(config_of(c.adapter, c.rows, c.columns));
  // The mode set has to come before the page size and columns are read, since it rewrites both.
  if (c.mode) set_mode(m, *c.mode);
  const std::uint16_t page_size = m.bios_word(0x4C);
  const std::uint16_t columns = m.bios_word(0x4A);
  // Pages count from 0, so a mode with 8 pages ends at page 7 and a mode with one page tests page
  // 0.
  const auto last = static_cast<std::uint8_t>(c.pages - 1);
  // A cursor on the last page, placed before the page is shown.
  video(m, Regs{.ax = 0x0200, .bx = static_cast<std::uint16_t>(last << 8), .dx = 0x0102});

  video(m, Regs{.ax = static_cast<std::uint16_t>(0x0500 | last)});
  // The BIOS data holds the page's start in bytes, the CRTC in character cells of two bytes, hence
  // the halving below. With 1000h bytes a page, page 7 starts at byte 7000h, which is cell 3800h.
  const std::uint16_t start = static_cast<std::uint16_t>(last * page_size);
  EXPECT_EQ(m.bios_byte(0x62), last);
  EXPECT_EQ(m.bios_word(0x4E), start);
  EXPECT_EQ(m.crtc().start_address(), start / 2);
  // The cursor was put at row 1, column 2 (DX 0102h) of this page while another could still be
  // showing, so selecting the page must load that page's own cursor into the CRTC. With 80 columns
  // and a start of 3800h the location is 3800h + 80 + 2 = 3852h.
  EXPECT_EQ(m.crtc().cursor_location(), start / 2 + columns + 2);
  EXPECT_EQ(get_mode(m).bh(), last);

  // The first page number past the end is the boundary; the others are further out. A mode with 4
  // pages tries 4, 8, 15 and 255, and after each the last good page must still be the one shown.
  for (const int refused : {static_cast<int>(c.pages), 8, 0x0F, 0xFF}) {
    if (refused < c.pages) continue;
    video(m, Regs{.ax = static_cast<std::uint16_t>(0x0500 | refused)});
    EXPECT_EQ(m.bios_byte(0x62), last) << "page " << refused;
    EXPECT_EQ(m.bios_word(0x4E), start) << "page " << refused;
    EXPECT_EQ(m.crtc().start_address(), start / 2) << "page " << refused;
  }
}

// The page counts follow from the size of the screen and of the text memory. On the VGA's 32 KB,
// 28 rows of 80 take 4480 bytes, so 7 whole pages fit; 50 rows take 8000 bytes and 25 rows of 132
// take 6600, so 4 fit in both cases. The CGA's 16 KB holds 4 pages of 80x25, or 8 of 40 columns.
INSTANTIATE_TEST_SUITE_P(
    TextModes, PageSelection,
    testing::Values(
        PageCase{Adapter::kMda, {}, 25, 80, 1}, PageCase{Adapter::kHercules, {}, 25, 80, 1},
        PageCase{Adapter::kCga, {}, 25, 80, 4}, PageCase{Adapter::kCga, 1, 25, 80, 8},
        PageCase{Adapter::kEgaColour, {}, 25, 80, 8}, PageCase{Adapter::kEgaColour, 1, 25, 80, 8},
        PageCase{Adapter::kEgaColour, {}, 43, 80, 4}, PageCase{Adapter::kEgaMono, {}, 25, 80, 8},
        PageCase{Adapter::kEgaCgaMonitor, {}, 25, 80, 8},
        PageCase{Adapter::kMcgaColour, {}, 25, 80, 8}, PageCase{Adapter::kMcgaColour, 0, 25, 80, 8},
        PageCase{Adapter::kVgaColour, {}, 25, 80, 8}, PageCase{Adapter::kVgaColour, 1, 25, 80, 8},
        PageCase{Adapter::kVgaColour, {}, 28, 80, 7}, PageCase{Adapter::kVgaColour, {}, 50, 80, 4},
        PageCase{Adapter::kVgaColour, {}, 25, 132, 4}, PageCase{Adapter::kVgaMono, {}, 25, 80, 8}),
    [](const testing::TestParamInfo<PageCase>& p) {
      // A case that stays in the power-on mode has no number to print and appears as mode255. Rows
      // and columns are part of the name because one adapter occurs with several sizes in the same
      // mode.
      return test_name(p.param.adapter, "mode" + std::to_string(p.param.mode.value_or(0xFF)) + "_" +
                                            std::to_string(p.param.rows) + "x" +
                                            std::to_string(p.param.columns));
    });

// Page 1 is asked for in mode 12h, and the active page, the page start and the CRTC start address
// must all stay 0. A moved start address would shift the whole picture.
TEST(PageSelection, AGraphicsModeHasNoPagesToSelect) {
  Machine m;
  set_mode(m, 0x12);
  video(m, Regs{.ax = 0x0501});
  EXPECT_EQ(m.bios_byte(0x62), 0);
  EXPECT_EQ(m.bios_word(0x4E), 0);
  EXPECT_EQ(m.crtc().start_address(), 0);
}

// --- 00h: the modes each adapter has, and what it makes of those it lacks ---

struct ModeCase {
  // `asked` and `set` differ where the BIOS substitutes a mode: the MDA asked for mode 3 sets mode
  // 7. For a refused mode `crtc_base` is simply the value from power-on.
  Adapter adapter;
  std::uint8_t asked;
  std::optional<std::uint8_t> set;  // empty: refused, nothing changes
  std::uint16_t crtc_base;          // 40h:63h afterwards
};

class ModeSet : public testing::TestWithParam<ModeCase> {};

// A marked cell and a moved cursor show which way the call went: a mode that is set wipes the cell
// and homes the cursor, a refused one leaves both as they were.
TEST_P(ModeSet, SetsTheModeTheAdapterHasOrChangesNothing) {
  const ModeCase& c = GetParam();
  Machine m(MachineConfig::profile(c.adapter));
  const std::uint8_t mode_before = m.bios_byte(0x49);
  // Taken before the mode set, so the refused branch looks at the same address that was marked.
  const std::uint32_t text = text_segment_base(m);
  // Cell 81 is row 1, column 1 of an 80-column screen. 1E41h is a letter A with attribute 1Eh,
  // which cannot be mistaken for the blank cell 0720h.
  m.memory().write16(text + 2 * 81, 0x1E41);
  set_cursor(m, 4, 5);

  set_mode(m, c.asked);
  // The BIOS data and the emulated CRTC must name the same port base, whether the mode was set or
  // refused.
  EXPECT_EQ(m.bios_word(0x63), c.crtc_base);
  EXPECT_EQ(m.crtc().base(), c.crtc_base);
  if (!c.set) {
    EXPECT_EQ(m.bios_byte(0x49), mode_before);
    EXPECT_EQ(m.memory().read16(text + 2 * 81), 0x1E41) << "memory kept";
    // The row is in the high byte and the column in the low one, so row 4, column 5 reads as
    // 0405h.
    EXPECT_EQ(m.bios_word(0x50), 0x0405) << "cursor kept";
    return;
  }
  EXPECT_EQ(m.bios_byte(0x49), *c.set);
  EXPECT_EQ(get_mode(m).al(), *c.set);
  EXPECT_EQ(m.bios_word(0x50), 0) << "cursor homed";
  // Mode 12h is a graphics mode, so it has no blank text cells to look for. For the others the
  // segment is worked out again: a colour VGA going to mode 7 moves from B8000h to B0000h.
  if (*c.set != 0x12) {
    EXPECT_EQ(m.memory().read16(text_segment_base(m) + 2 * 81), 0x0720) << "text memory cleared";
    EXPECT_EQ(m.bios_word(0x4A), *c.set <= 1 ? 40 : 80);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, ModeSet,
    testing::Values(
        // The monochrome cards' BIOS sets mode 7 for every text mode.
        ModeCase{Adapter::kMda, 3, 7, 0x3B4}, ModeCase{Adapter::kMda, 0, 7, 0x3B4},
        ModeCase{Adapter::kHercules, 3, 7, 0x3B4}, ModeCase{Adapter::kHercules, 2, 7, 0x3B4},
        ModeCase{Adapter::kMda, 0x12, {}, 0x3B4}, ModeCase{Adapter::kMda, 4, {}, 0x3B4},
        ModeCase{Adapter::kCga, 1, 1, 0x3D4}, ModeCase{Adapter::kCga, 7, {}, 0x3D4},
        ModeCase{Adapter::kCga, 0x12, {}, 0x3D4}, ModeCase{Adapter::kEgaColour, 0x12, {}, 0x3D4},
        ModeCase{Adapter::kEgaMono, 7, 7, 0x3B4}, ModeCase{Adapter::kEgaCgaMonitor, 0, 0, 0x3D4},
        ModeCase{Adapter::kMcgaColour, 7, {}, 0x3D4},
        ModeCase{Adapter::kMcgaColour, 0x12, {}, 0x3D4},
        ModeCase{Adapter::kMcgaDigital, 2, 2, 0x3D4}, ModeCase{Adapter::kVgaColour, 7, 7, 0x3B4},
        ModeCase{Adapter::kVgaColour, 0x12, 0x12, 0x3D4},
        ModeCase{Adapter::kVgaColour, 0x13, {}, 0x3D4}, ModeCase{Adapter::kVgaMono, 3, 3, 0x3D4}),
    [](const testing::TestParamInfo<ModeCase>& p) {
      return test_name(p.param.adapter, "mode" + std::to_string(p.param.asked));
    });

// A machine configured to start a monochrome card in a colour mode is refused, as the card
// cannot show it; the mode set at run time falls back to mode 7 instead.
TEST(ModeSet, AMonochromeCardIsNotBuiltInAColourMode) {
  // The exception must come from the constructor itself, so the machine is built inside the macro.
  // The mode is printed through int because a std::uint8_t would come out as a character.
  for (const Adapter adapter : {Adapter::kMda, Adapter::kHercules}) {
    for (const std::uint8_t mode : {0, 1, 2, 3}) {
      MachineConfig c = MachineConfig::profile(adapter);
      c.video_mode = mode;
      EXPECT_THROW(Machine{c}, std::invalid_argument)
          << adapter_name(adapter) << " mode " << int{mode};
    }
  }
}

// --- 12h: alternate select ---

struct AlternateCase {
  // BL picks the subfunction and AL carries its argument. `flags` and `control` are whole bytes,
  // not single bits, so a case also fails when a neighbouring bit changes.
  Adapter adapter;
  std::uint8_t bl;
  std::uint8_t al;
  bool answers;          // AL 12h back
  std::uint8_t flags;    // 40h:89h afterwards
  std::uint8_t control;  // 40h:87h afterwards
};

class AlternateSelect : public testing::TestWithParam<AlternateCase> {};

// Both BIOS bytes are compared in each case, including refused ones, where they must still hold
// the power-on values. On a colour VGA that starts with 11h, BL 30h with AL 1 clears bit 4 and
// gives 01h, BL 31h with AL 1 sets bit 3 and gives 19h, and BL 33h with AL 0 sets bit 1 and gives
// 13h.
TEST_P(AlternateSelect, AnswersAndChangesOnlyItsOwnFlag) {
  const AlternateCase& c = GetParam();
  Machine m(MachineConfig::profile(c.adapter));
  const Regs out =
      video(m, Regs{.ax = static_cast<std::uint16_t>(0x1200 | c.al), .bx = c.bl, .cx = 0x5A5A});
  // A refused call returns AL as it was passed, which is how a program tells that the function is
  // missing. No case passes 12h in AL, so the two outcomes cannot be confused.
  EXPECT_EQ(out.al(), c.answers ? 0x12 : c.al);
  EXPECT_EQ(out.bx, c.bl) << "BX is EGA information only";
  EXPECT_EQ(out.cx, 0x5A5A);
  EXPECT_EQ(m.bios_byte(0x89), c.flags);
  EXPECT_EQ(m.bios_byte(0x87), c.control);
}

// Power-on flags: VGA 11h (400 lines, VGA active), VGA mono 17h (and mono display, grey
// summing), MCGA 10h, MCGA mono 16h; 40h:87h 60h on every EGA-class adapter.
INSTANTIATE_TEST_SUITE_P(
    Subfunctions, AlternateSelect,
    testing::Values(
        // 30h: scan lines of the next text mode set (VGA only). Only its own bits change.
        AlternateCase{Adapter::kVgaColour, 0x30, 1, true, 0x01, 0x60},
        AlternateCase{Adapter::kVgaColour, 0x30, 0, true, 0x11, 0x60},
        AlternateCase{Adapter::kVgaColour, 0x30, 2, true, 0x11, 0x60},
        AlternateCase{Adapter::kVgaColour, 0x30, 3, false, 0x11, 0x60},
        AlternateCase{Adapter::kVgaMono, 0x30, 1, true, 0x07, 0x60},
        AlternateCase{Adapter::kMcgaColour, 0x30, 1, false, 0x10, 0x60},
        AlternateCase{Adapter::kEgaColour, 0x30, 1, false, 0x00, 0x60},
        // 31h: default palette loading (MCGA, VGA).
        AlternateCase{Adapter::kVgaColour, 0x31, 1, true, 0x19, 0x60},
        AlternateCase{Adapter::kVgaColour, 0x31, 0, true, 0x11, 0x60},
        AlternateCase{Adapter::kVgaColour, 0x31, 2, false, 0x11, 0x60},
        AlternateCase{Adapter::kMcgaColour, 0x31, 1, true, 0x18, 0x60},
        AlternateCase{Adapter::kEgaColour, 0x31, 1, false, 0x00, 0x60},
        // 33h: grey summing (MCGA, VGA).
        AlternateCase{Adapter::kVgaColour, 0x33, 0, true, 0x13, 0x60},
        AlternateCase{Adapter::kVgaMono, 0x33, 1, true, 0x15, 0x60},
        AlternateCase{Adapter::kMcgaMono, 0x33, 1, true, 0x14, 0x60},
        AlternateCase{Adapter::kEgaMono, 0x33, 0, false, 0x00, 0x60},
        // 34h: cursor emulation (VGA only), in 40h:87h bit 0.
        AlternateCase{Adapter::kVgaColour, 0x34, 1, true, 0x11, 0x61},
        AlternateCase{Adapter::kVgaColour, 0x34, 0, true, 0x11, 0x60},
        AlternateCase{Adapter::kMcgaColour, 0x34, 1, false, 0x10, 0x60},
        // Unknown subfunctions, and every subfunction on the older adapters.
        AlternateCase{Adapter::kVgaColour, 0x32, 1, false, 0x11, 0x60},
        AlternateCase{Adapter::kVgaColour, 0x35, 0, false, 0x11, 0x60},
        AlternateCase{Adapter::kCga, 0x31, 1, false, 0x00, 0x00},
        AlternateCase{Adapter::kMda, 0x30, 1, false, 0x00, 0x00}),
    [](const testing::TestParamInfo<AlternateCase>& p) {
      return test_name(p.param.adapter,
                       "bl" + std::to_string(p.param.bl) + "_al" + std::to_string(p.param.al));
    });

// AL 1 asks for 350 scan lines, which makes 25 rows of a 14-line character; AL 2 asks for 400,
// which makes 25 rows of 16 lines. 40h:84h holds the rows less one, so it reads 24.
TEST(AlternateSelect, ScanLinesTakeEffectAtTheNextTextModeSet) {
  Machine m;
  video(m, Regs{.ax = 0x1201, .bx = 0x30});
  EXPECT_EQ(m.bios_word(0x85), 16) << "nothing changes before the mode set";
  set_mode(m, 3);
  EXPECT_EQ(m.bios_word(0x85), 14);
  EXPECT_EQ(m.bios_byte(0x84), 24);
  video(m, Regs{.ax = 0x1202, .bx = 0x30});
  set_mode(m, 3);
  EXPECT_EQ(m.bios_word(0x85), 16);
}

// --- 1Ch: video state ---

constexpr FarPtr kStateBuffer{0x0000, 0x3000};

// AL is the subfunction: 0 asks for the buffer size, 1 saves and 2 restores. CX selects the groups
// of state by bit; the default 7 asks for all three, 1 for the hardware part alone. ES:BX points
// at the buffer.
Regs state_call(Machine& m, std::uint8_t al, std::uint16_t cx = 7) {
  return video(m, Regs{.ax = static_cast<std::uint16_t>(0x1C00 | al),
                       .bx = kStateBuffer.offset,
                       .cx = cx,
                       .es = kStateBuffer.segment});
}

struct StateCallCase {
  Adapter adapter;
  std::uint8_t al;
  bool answers;
};

class StateCalls : public testing::TestWithParam<StateCallCase> {};

// The buffer is filled with EEh before the call, so a refused call that wrote even one other value
// into those 960 bytes is noticed. Cases that answer stop after the check of AL, as a save is
// meant to write there.
TEST_P(StateCalls, UnknownSubfunctionsAndAdaptersWithoutTheCallAreRefused) {
  const StateCallCase& c = GetParam();
  Machine m(MachineConfig::profile(c.adapter));
  for (std::uint32_t i = 0; i < 64 * 15; ++i)
    m.memory().write8(kStateBuffer.linear() + i, 0xEE);
  const std::uint8_t mode = m.bios_byte(0x49);
  const Regs out = state_call(m, c.al);
  if (c.answers) {
    EXPECT_EQ(out.al(), 0x1C);
    return;
  }
  EXPECT_EQ(out.ax, 0x1C00 | c.al) << "not reported as done";
  EXPECT_EQ(out.bx, kStateBuffer.offset);
  for (std::uint32_t i = 0; i < 64 * 15; ++i) {
    // An assertion that stops at the first wrong byte, so a stray save does not print hundreds of
    // failures.
    ASSERT_EQ(m.memory().read8(kStateBuffer.linear() + i), 0xEE) << "byte " << i;
  }
  EXPECT_EQ(m.bios_byte(0x49), mode);
}

// The VGA cases refuse only unknown subfunction numbers; the other adapters refuse 00h and 01h
// too, because they lack the whole call.
INSTANTIATE_TEST_SUITE_P(Subfunctions, StateCalls,
                         testing::Values(StateCallCase{Adapter::kVgaColour, 0x00, true},
                                         StateCallCase{Adapter::kVgaColour, 0x01, true},
                                         StateCallCase{Adapter::kVgaColour, 0x03, false},
                                         StateCallCase{Adapter::kVgaColour, 0x80, false},
                                         StateCallCase{Adapter::kVgaColour, 0xFF, false},
                                         StateCallCase{Adapter::kVgaMono, 0x04, false},
                                         StateCallCase{Adapter::kEgaColour, 0x01, false},
                                         StateCallCase{Adapter::kMcgaColour, 0x01, false},
                                         StateCallCase{Adapter::kCga, 0x00, false},
                                         StateCallCase{Adapter::kMda, 0x01, false}),
                         [](const testing::TestParamInfo<StateCallCase>& p) {
                           return test_name(p.param.adapter, "al" + std::to_string(p.param.al));
                         });

// Every register the hardware part holds is put back, each one changed by hand in between.
TEST(StateCalls, RestoreBringsBackEveryRegisterOfEveryGroup) {
  // The two adapters start with different CRTC bases, so both sets of port addresses are
  // exercised.
  for (const Adapter adapter : {Adapter::kVgaColour, Adapter::kVgaMono}) {
    SCOPED_TRACE(std::string(adapter_name(adapter)));
    Machine m(MachineConfig::profile(adapter));
    Vga& vga = *m.vga();
    PortBus& ports = m.ports();
    const std::uint16_t crtc = m.crtc().base();
    std::uint8_t attribute[0x15], graphics[9], sequencer[5], crtc_regs[0x19];
    // The reference values are read from the device directly, not from the saved buffer, so the
    // test does not depend on how the buffer is laid out.
    for (std::uint8_t i = 0; i < 0x15; ++i)
      attribute[i] = vga.attribute_register(i);
    for (std::uint8_t i = 0; i < 9; ++i)
      graphics[i] = vga.graphics_register(i);
    for (std::uint8_t i = 0; i < 5; ++i)
      sequencer[i] = vga.sequencer_register(i);
    for (std::uint8_t i = 0; i < 0x19; ++i)
      crtc_regs[i] = m.crtc().reg(i);
    ASSERT_EQ(state_call(m, 0x01, 1).al(), 0x1C);

    // Each register gets a value it did not have, straight through the ports.
    auto changed = [](std::uint8_t v) { return static_cast<std::uint8_t>(v ^ 0x05); };
    // Port 3C0h takes an index and a value in turn. Reading the input status register at base + 6
    // (3DAh or 3BAh) makes the next write an index; without it a write could land in the wrong
    // half of the pair.
    for (std::uint8_t i = 0; i < 0x15; ++i) {
      ports.in(static_cast<std::uint16_t>(crtc + 6));
      ports.out(0x3C0, i);
      ports.out(0x3C0, changed(attribute[i]));
    }
    ports.in(static_cast<std::uint16_t>(crtc + 6));
    // Indexes written without bit 5 take the palette away from the display and blank it. Writing
    // 20h gives it back.
    ports.out(0x3C0, 0x20);
    for (std::uint8_t i = 0; i < 9; ++i) {
      ports.out(0x3CE, i);
      ports.out(0x3CF, changed(graphics[i]));
    }
    // Register 0 is the sequencer's reset and is not disturbed, though it is still compared after
    // the restore.
    for (std::uint8_t i = 1; i < 5; ++i) {
      ports.out(0x3C4, i);
      ports.out(0x3C5, changed(sequencer[i]));
    }
    // Bit 7 of CRTC register 11h write-protects registers 0 to 7, so it has to be cleared before
    // the loop reaches them.
    ports.out(crtc, 0x11);
    ports.out(static_cast<std::uint16_t>(crtc + 1), 0x00);  // protection off
    // Register 11h is changed in bit 0 with bit 7 held at 0, so protection stays off: a value of
    // 8Eh would be written as 0Fh.
    for (std::uint8_t i = 0; i < 0x19; ++i) {
      ports.out(crtc, i);
      ports.out(static_cast<std::uint16_t>(crtc + 1),
                i == 0x11 ? static_cast<std::uint8_t>((crtc_regs[i] & 0x7F) ^ 0x01)
                          : changed(crtc_regs[i]));
    }
    // Confirms that the port writes arrived; otherwise the restore could pass with nothing to
    // restore.
    for (std::uint8_t i = 0; i < 0x15; ++i)
      ASSERT_NE(vga.attribute_register(i), attribute[i]) << "attribute " << int{i};

    // The restore asks for the same group as the save, since the buffer holds only that one.
    ASSERT_EQ(state_call(m, 0x02, 1).al(), 0x1C);
    for (std::uint8_t i = 0; i < 0x15; ++i)
      EXPECT_EQ(vga.attribute_register(i), attribute[i]) << "attribute " << int{i};
    for (std::uint8_t i = 0; i < 9; ++i)
      EXPECT_EQ(vga.graphics_register(i), graphics[i]) << "graphics " << int{i};
    for (std::uint8_t i = 0; i < 5; ++i)
      EXPECT_EQ(vga.sequencer_register(i), sequencer[i]) << "sequencer " << int{i};
    for (std::uint8_t i = 0; i < 0x19; ++i)
      EXPECT_EQ(m.crtc().reg(i), crtc_regs[i]) << "CRTC " << int{i};
    // A restore also goes through the attribute controller's index, so it has to finish with the
    // display switched on again.
    EXPECT_TRUE(vga.display_enabled());
  }
}

}  // namespace
}  // namespace pcscreen::pc
