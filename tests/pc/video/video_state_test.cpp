// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "pc/core/machine.hpp"
#include "pc/pc_test_calls.hpp"

namespace pcscreen::pc {
namespace {

using platform::Regs;
using namespace test_calls;

// Exercises INT 10h 1Ch, which reports the size of the video state, saves it to guest memory and
// restores it. The main test takes a Snapshot, saves, changes mode, cursor and a colour, restores,
// and compares a second Snapshot with the first. The others check the reported size, its override,
// and restoring on an EGA.
constexpr FarPtr kBuffer{0x0000, 0x3000};
constexpr std::uint8_t kSentinel = 0xA5;

// CX 7 selects all three parts: hardware, BIOS data and DAC. The restore has to ask for the same
// parts.
Regs save(Machine& m) {
  return video(m, Regs{.ax = 0x1C01, .bx = kBuffer.offset, .cx = 7, .es = kBuffer.segment});
}
Regs restore(Machine& m) {
  return video(m, Regs{.ax = 0x1C02, .bx = kBuffer.offset, .cx = 7, .es = kBuffer.segment});
}

struct Snapshot {
  std::array<std::uint8_t, 0x100> bios{};
  std::array<std::uint8_t, 0x19> crtc{};
  std::array<std::uint8_t, 0x15> attribute{};
  std::array<std::uint8_t, 9> graphics{};
  std::array<std::uint8_t, 5> sequencer{};
  std::uint8_t misc = 0;
  std::array<DacColour, 256> dac{};

  static Snapshot of(Machine& m) {
    Snapshot s;
    for (std::size_t i = 0x49; i < 0x8B; ++i) {
      // The skipped bytes stay zero in each snapshot and so compare equal.
      if (i >= 0x67 && i < 0x84) continue;  // timer and keyboard data move on by themselves
      s.bios[i] = m.bios_byte(static_cast<std::uint16_t>(i));
    }
    for (std::size_t i = 0; i < s.crtc.size(); ++i)
      s.crtc[i] = m.crtc().reg(i);
    for (std::size_t i = 0; i < s.attribute.size(); ++i)
      s.attribute[i] = m.vga()->attribute_register(i);
    for (std::size_t i = 0; i < s.graphics.size(); ++i)
      s.graphics[i] = m.vga()->graphics_register(i);
    for (std::size_t i = 0; i < s.sequencer.size(); ++i)
      s.sequencer[i] = m.vga()->sequencer_register(i);
    s.misc = m.vga()->misc_output();
    for (unsigned i = 0; i < 256; ++i)
      s.dac[i] = m.vga()->dac(static_cast<std::uint8_t>(i));
    return s;
  }
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

TEST(VideoState, ASavedStateBringsBackModeCursorBiosDataAndDac) {
  Machine m;
  // A state worth saving: 50 rows, a moved and reshaped cursor, blinking off, a changed colour.
  video(m, Regs{.ax = 0x1112, .bx = 0});
  // Row 40 exists only because the 8-line font loaded just before gives 50 rows.
  set_cursor(m, 40, 17);
  set_cursor_shape(m, 0x0007);
  set_blink(m, false);
  // Sets DAC register 5 from DH, CH and CL: red 3, green 1, blue 2.
  video(m, Regs{.ax = 0x1010, .bx = 0x0005, .cx = 0x0102, .dx = 0x0300});
  const Snapshot before = Snapshot::of(m);

  const Regs size = video(m, Regs{.ax = 0x1C00, .cx = 7});
  ASSERT_EQ(size.al(), 0x1C);
  // The size comes in blocks of 64 bytes, so 15 blocks are 960. One further block is filled with
  // the sentinel to catch a save that runs over.
  const std::uint32_t bytes = size.bx * 64u;
  for (std::uint32_t i = 0; i < bytes + 64; ++i)
    m.memory().write8(kBuffer.linear() + i, kSentinel);
  EXPECT_EQ(save(m).al(), 0x1C);
  for (std::uint32_t i = bytes; i < bytes + 64; ++i) {
    ASSERT_EQ(m.memory().read8(kBuffer.linear() + i), kSentinel)
        << "written beyond the size at " << i;
  }

  // Everything changes...
  set_mode(m, 7);
  set_cursor(m, 3, 3);
  video(m, Regs{.ax = 0x1010, .bx = 0x0005, .cx = 0x3F3F, .dx = 0x3F00});
  // Without a real difference here, the comparisons after the restore would prove nothing.
  ASSERT_FALSE(Snapshot::of(m) == before);

  // ...and comes back.
  EXPECT_EQ(restore(m).al(), 0x1C);
  const Snapshot after = Snapshot::of(m);
  // Compared part by part so that a failure names the part that was not restored.
  EXPECT_EQ(after.bios, before.bios);
  EXPECT_EQ(after.crtc, before.crtc);
  EXPECT_EQ(after.attribute, before.attribute);
  EXPECT_EQ(after.graphics, before.graphics);
  EXPECT_EQ(after.sequencer, before.sequencer);
  EXPECT_EQ(after.misc, before.misc);
  EXPECT_EQ(after.dac, before.dac);
  EXPECT_EQ(get_mode(m).al(), 3);
  EXPECT_EQ(m.crtc().base(), 0x3D4);
  EXPECT_EQ(m.cursor_position(), (CellPosition{17, 40}));
  EXPECT_EQ(read_cursor(m).cx, 0x0007);
  EXPECT_EQ(m.text_rows(), 50);
  EXPECT_FALSE(m.vga()->blink_enabled());
  EXPECT_TRUE(m.vga()->display_enabled());
  EXPECT_EQ(m.vga()->dac(5), (DacColour{3, 1, 2}));
}

TEST(VideoState, TheStateFitsTheSizeReported) {
  Machine m;
  EXPECT_EQ(video(m, Regs{.ax = 0x1C00, .cx = 7}).bx, 15);
  EXPECT_EQ(video(m, Regs{.ax = 0x1C00, .cx = 2}).bx, 3);  // header and BIOS data only
}

TEST(VideoState, TheReportedSizeCanBeOverridden) {
  MachineConfig c;
  c.state_blocks = 17;
  Machine m(c);
  EXPECT_EQ(video(m, Regs{.ax = 0x1C00, .cx = 7}).bx, 17);
  // With no size configured the call is not answered: AX comes back as 1C00h, without 1Ch in AL.
  c.state_blocks.reset();
  Machine none(c);
  EXPECT_EQ(video(none, Regs{.ax = 0x1C00, .bx = 9, .cx = 7}).ax, 0x1C00);
}

TEST(VideoState, OnAdaptersWithoutReadBackTheModeIsProgrammedAgain) {
  MachineConfig c = MachineConfig::profile(Adapter::kEgaColour);
  // Gives the EGA profile a state size so that it answers the call.
  c.state_blocks = 15;
  Machine m(c);
  set_cursor(m, 10, 20);
  set_cursor_shape(m, 0x0007);
  save(m);
  // Mode 7 moves the CRTC to 3B4h, so the restore must bring back colour addressing too.
  set_mode(m, 7);
  restore(m);
  EXPECT_EQ(m.bios_byte(0x49), 3);
  EXPECT_EQ(m.crtc().base(), 0x3D4);
  EXPECT_TRUE(m.vga()->colour_addressing());
  EXPECT_EQ(m.cursor_position(), (CellPosition{20, 10}));
  EXPECT_EQ(m.bios_word(0x60), 0x0007);
}

}  // namespace
}  // namespace pcscreen::pc
