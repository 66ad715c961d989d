// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

#include "pc/core/machine.hpp"
#include "pc_test_calls.hpp"

namespace pcscreen::pc {
namespace {

using platform::Regs;
using test_calls::video;

// Builds machines from a MachineConfig with a few fields changed and checks that the video BIOS
// calls, the BIOS data area and the CRT controller all follow the change. The first tests override
// single answers, the next set the power-on text geometry and mode, and the last covers the mouse
// driver. The address here, 3000:0000, is the buffer that INT 10h function 1Bh fills, so
// functionality_state must run on a machine before state_byte or state_word reads from it.
constexpr FarPtr kState{0x0000, 0x3000};

// Returns the registers so that callers can test AL: 1Bh means the call was answered and the
// buffer is filled.
Regs functionality_state(Machine& m) {
  return video(m, Regs{.ax = 0x1B00, .bx = 0, .di = kState.offset, .es = kState.segment});
}
std::uint8_t state_byte(Machine& m, int at) {
  // The offset counts from the start of the state table: byte 25h lies at linear address 30025h.
  return m.memory().read8(kState.plus(at).linear());
}
std::uint16_t state_word(Machine& m, int at) {
  return m.memory().read16(kState.plus(at).linear());
}

// --- overridden answers ---

TEST(Overrides, DisplayCodesOfAnEgaClassDisplay) {
  for (const std::uint8_t code : {0x04, 0x05}) {
    MachineConfig c;
    c.display_code = code;
    c.alternate_display_code = 0x01;
    Machine m(c);
    const Regs r = video(m, Regs{.ax = 0x1A00});
    EXPECT_EQ(r.al(), 0x1A);
    // BL is the active display and BH the alternate one.
    EXPECT_EQ(r.bl(), code);
    EXPECT_EQ(r.bh(), 0x01);
    functionality_state(m);
    // Byte 25h of the state table repeats the active display code, so one override has to show in
    // both calls.
    EXPECT_EQ(state_byte(m, 0x25), code);
  }
}

TEST(Overrides, ACallCanBeMadeUnanswered) {
  MachineConfig c;
  c.answers_display_combination = false;
  c.answers_functionality_state = false;
  c.answers_ega_information = false;
  Machine m(c);
  EXPECT_EQ(video(m, Regs{.ax = 0x1A00}).al(), 0x00);
  EXPECT_EQ(functionality_state(m).al(), 0x00);
  // An answer would put the monitor type and memory size in BX; finding 10h still there shows that
  // the registers came back untouched.
  EXPECT_EQ(video(m, Regs{.ax = 0x1200, .bx = 0x10}).bx, 0x10);
}

TEST(Overrides, AnUnansweringProfileCanBeMadeToAnswer) {
  MachineConfig c = MachineConfig::profile(Adapter::kEgaColour);
  // The code alone is not enough: the profile supplies the defaults, and the flag has to switch
  // the call on as well.
  c.answers_display_combination = true;
  c.display_code = 0x04;
  Machine m(c);
  const Regs r = video(m, Regs{.ax = 0x1A00});
  EXPECT_EQ(r.al(), 0x1A);
  EXPECT_EQ(r.bl(), 0x04);
}

TEST(Overrides, FunctionalityStateCanReportOtherGeometryThanTheBiosData) {
  MachineConfig c;
  c.state_rows = 43;
  c.state_columns = 132;
  Machine m(c);
  // The override changes only what function 1Bh reports. The BIOS data still describes the real
  // screen of 25 by 80, with 24 at 84h because that byte holds the last row's number.
  EXPECT_EQ(functionality_state(m).al(), 0x1B);
  EXPECT_EQ(state_byte(m, 0x22), 43);
  EXPECT_EQ(state_word(m, 0x05), 132);
  EXPECT_EQ(m.bios_byte(0x84), 24);
  EXPECT_EQ(m.bios_word(0x4A), 80);
}

TEST(Overrides, EgaSwitchSetting) {
  MachineConfig c = MachineConfig::profile(Adapter::kEgaColour);
  c.ega_switches = 0x0C;
  Machine m(c);
  EXPECT_EQ(video(m, Regs{.ax = 0x1200, .bx = 0x10}).cl(), 0x0C);
}

// --- power-on geometry ---

struct Geometry {
  Adapter adapter;
  int rows;
  int columns;
  std::uint8_t mode;  // as 0Fh reports it
  // Scan lines divided by this, rounded down, give the rows: 350 / 8 is 43 and 400 / 14 is 28.
  int char_height;
  std::uint8_t scan_code;  // 1Bh byte 2Ah: 0 200, 1 350, 2 400 lines
};

class PowerOnGeometry : public testing::TestWithParam<Geometry> {};

TEST_P(PowerOnGeometry, IsWhatTheBiosReports) {
  const Geometry& g = GetParam();
  MachineConfig c = MachineConfig::profile(g.adapter);
  // Only the size is set. The mode follows from it and the adapter, as 40 columns on a colour VGA
  // start in mode 1 instead of 3.
  c.text_rows = g.rows;
  c.text_columns = g.columns;
  Machine m(c);
  const Regs mode = video(m, Regs{.ax = 0x0F00});
  EXPECT_EQ(mode.al(), g.mode);
  EXPECT_EQ(mode.ah(), g.columns);
  EXPECT_EQ(m.bios_byte(0x84), g.rows - 1);
  EXPECT_EQ(m.bios_word(0x85), g.char_height);
  // Function 1130h returns the last row's number in DL, which must agree with the BIOS data byte.
  EXPECT_EQ(video(m, Regs{.ax = 0x1130, .bx = 0}).dl(), g.rows - 1);
  EXPECT_EQ(m.crtc().row_stride(), g.columns);
  EXPECT_EQ(m.text_rows(), g.rows);
  EXPECT_EQ(m.text_columns(), g.columns);
  // Not each adapter in the table need answer function 1Bh, so its fields are compared only when
  // AL confirms the call.
  if (functionality_state(m).al() == 0x1B) {
    EXPECT_EQ(state_byte(m, 0x22), g.rows);
    EXPECT_EQ(state_word(m, 0x05), g.columns);
    EXPECT_EQ(state_byte(m, 0x2A), g.scan_code);
  }
  // The bottom right cell is the furthest the cursor can go, so reaching it shows that the whole
  // screen is usable. Note the order: row first here, column first in CellPosition.
  test_calls::set_cursor(m, static_cast<std::uint8_t>(g.rows - 1),
                         static_cast<std::uint8_t>(g.columns - 1));
  EXPECT_EQ(m.cursor_position(), (CellPosition{g.columns - 1, g.rows - 1}));
}

// The last number ties to the height: VGA at 43 rows uses 350 lines and at 50 rows 400, both with
// 8-line characters.
INSTANTIATE_TEST_SUITE_P(Screens, PowerOnGeometry,
                         testing::Values(Geometry{Adapter::kVgaColour, 25, 80, 3, 16, 2},
                                         Geometry{Adapter::kVgaColour, 28, 80, 3, 14, 2},
                                         Geometry{Adapter::kVgaColour, 43, 80, 3, 8, 1},
                                         Geometry{Adapter::kVgaColour, 50, 80, 3, 8, 2},
                                         Geometry{Adapter::kVgaColour, 25, 40, 1, 16, 2},
                                         Geometry{Adapter::kVgaColour, 25, 132, 3, 16, 2},
                                         Geometry{Adapter::kVgaColour, 50, 132, 3, 8, 2},
                                         Geometry{Adapter::kVgaMono, 50, 80, 7, 8, 2},
                                         Geometry{Adapter::kEgaColour, 43, 80, 3, 8, 1},
                                         Geometry{Adapter::kEgaMono, 43, 80, 7, 8, 1},
                                         Geometry{Adapter::kEgaCgaMonitor, 25, 80, 3, 8, 0},
                                         Geometry{Adapter::kMcgaColour, 25, 80, 3, 16, 2}));

TEST(PowerOnGeometry, TheCgaAndMdaKeepNoRowsInTheBiosData) {
  Machine cga(MachineConfig::profile(Adapter::kCga));
  EXPECT_EQ(cga.bios_byte(0x84), 0);
  // The row count cannot come from the BIOS data here, since that byte is 0; the machine still
  // knows it has 25.
  EXPECT_EQ(cga.text_rows(), 25);
  MachineConfig forty = MachineConfig::profile(Adapter::kCga);
  forty.text_columns = 40;
  Machine m(forty);
  // AH is 28h, the 40 columns, and AL is mode 1.
  EXPECT_EQ(video(m, Regs{.ax = 0x0F00}).ax, 0x2801);
  EXPECT_EQ(m.crtc().row_stride(), 40);
}

TEST(PowerOnGeometry, AVgaColourDisplayCanStartInMode7) {
  MachineConfig c;
  c.video_mode = 7;
  Machine m(c);
  EXPECT_EQ(video(m, Regs{.ax = 0x0F00}).al(), 7);
  // Mode 7 brings the monochrome addresses with it: the CRT controller at 3B4h and text memory at
  // B0000h. A blank cell is 0720h, a space with attribute 07h.
  EXPECT_EQ(m.crtc().base(), 0x3B4);
  EXPECT_EQ(m.text_cell(0, 0), 0x0720);
  EXPECT_EQ(m.memory().read16(0xB0000), 0x0720);
}

TEST(PowerOnGeometry, WhatTheAdapterCannotShowIsRefused) {
  // Builds the machine only to see whether that throws; nothing is returned.
  auto build = [](Adapter a, std::uint8_t mode, int rows, int columns) {
    MachineConfig c = MachineConfig::profile(a);
    c.video_mode = mode;
    c.text_rows = rows;
    c.text_columns = columns;
    Machine m(c);
  };
  EXPECT_THROW(build(Adapter::kCga, 3, 50, 80), std::invalid_argument);
  EXPECT_THROW(build(Adapter::kCga, 7, 25, 80), std::invalid_argument);
  EXPECT_THROW(build(Adapter::kMda, 3, 25, 80), std::invalid_argument);
  // Fifty rows of 8-line characters need 400 lines, more than the 350 of an EGA; 43 rows need 344
  // and fit.
  EXPECT_THROW(build(Adapter::kEgaColour, 3, 50, 80), std::invalid_argument);
  EXPECT_THROW(build(Adapter::kEgaCgaMonitor, 3, 43, 80), std::invalid_argument);
  EXPECT_THROW(build(Adapter::kEgaColour, 3, 25, 132), std::invalid_argument);
  EXPECT_THROW(build(Adapter::kMcgaColour, 3, 28, 80), std::invalid_argument);
  EXPECT_THROW(build(Adapter::kVgaColour, 3, 30, 80), std::invalid_argument);
  // The mode itself is accepted, as the next check shows; it is the 50 rows that do not go with
  // it.
  EXPECT_THROW(build(Adapter::kVgaColour, 0x12, 50, 80), std::invalid_argument);
  EXPECT_NO_THROW(build(Adapter::kVgaColour, 0x12, 25, 80));
}

TEST(PowerOnMouse, TheMouseDriverIsAlwaysThere) {
  Machine none;
  // With no mouse the call still returns normally and AX 0 says so, while FFFFh with the button
  // count in BX reports one.
  EXPECT_EQ(test_calls::call(none, 0x33, Regs{.ax = 0}).ax, 0x0000);
  MachineConfig c;
  c.mouse_buttons = 3;
  Machine three(c);
  const Regs r = test_calls::call(three, 0x33, Regs{.ax = 0});
  EXPECT_EQ(r.ax, 0xFFFF);
  EXPECT_EQ(r.bx, 3);
}

}  // namespace
}  // namespace pcscreen::pc
