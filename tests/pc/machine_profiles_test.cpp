// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "pc/core/machine.hpp"
#include "platform/regs.hpp"

namespace pcscreen::pc {
namespace {

using platform::Regs;

// Checks what the emulated video BIOS answers for each display adapter profile. The rows of the
// table near the end become ProfileAnswers parameters; apart from the name test, each TEST_P
// builds a fresh Machine from its row's adapter, calls INT 10h through video and compares
// registers and memory with the row. An empty optional in a row means the call is unsupported, so
// the registers must come back exactly as passed, and the tests load them with recognisable values
// for that reason. The helper takes the registers by value and returns the changed copy, which
// leaves the inputs reusable and lets tests pass temporaries.
Regs video(Machine& m, Regs regs) {
  m.interrupt(0x10, regs);
  return regs;
}

// What each adapter's firmware answers to the calls a program uses to tell displays apart,
// as the real adapters answer them.
struct ProfileAnswers {
  Adapter adapter;
  std::string_view name;
  std::optional<std::uint8_t> display_code;   // 1A00h BL; empty: unsupported
  bool functionality_state;                   // 1Bh
  std::optional<std::uint8_t> ega_switches;   // 12h/BL 10h CL; empty: unsupported
  std::uint8_t ega_bh;                        // 12h/BL 10h BH: 1 monochrome
  std::optional<std::uint16_t> state_blocks;  // 1C00h BX; empty: unsupported
  std::uint8_t mode;                          // 0Fh AL at power-on
  // Real-mode segment of text memory; shifted left by 4 it gives the linear address, so 0xB800
  // means 0xB8000.
  std::uint16_t text_segment;
};

class ProfileTable : public testing::TestWithParam<ProfileAnswers> {};

TEST_P(ProfileTable, DisplayCombinationAnswersAsTheAdapter) {
  const ProfileAnswers& p = GetParam();
  Machine m(MachineConfig::profile(p.adapter));
  // 1234h in BX serves both outcomes: an unsupported call must leave it alone, while a supported
  // one must overwrite BL and clear the 12h in BH.
  const Regs out = video(m, Regs{.ax = 0x1A00, .bx = 0x1234});
  if (p.display_code) {
    EXPECT_EQ(out.al(), 0x1A);
    EXPECT_EQ(out.bl(), *p.display_code);
    EXPECT_EQ(out.bh(), 0x00);
  } else {
    EXPECT_EQ(out.ax, 0x1A00);
    EXPECT_EQ(out.bx, 0x1234);
  }
}

TEST_P(ProfileTable, FunctionalityStateAnswersAsTheAdapter) {
  const ProfileAnswers& p = GetParam();
  Machine m(MachineConfig::profile(p.adapter));
  // Linear address 0x0100 * 16 + 0x2000 = 0x3000. The 64 bytes there are filled with EEh so that a
  // call which writes nothing can be told from one which fills the table.
  const FarPtr buffer{0x0100, 0x2000};
  for (int i = 0; i < 64; ++i)
    m.memory().write8(buffer.plus(i).linear(), 0xEE);
  const Regs out = video(m, Regs{.ax = 0x1B00, .bx = 0, .di = buffer.offset, .es = buffer.segment});
  if (p.functionality_state) {
    EXPECT_EQ(out.al(), 0x1B);
    // The table holds the column count as a word at offset 5, the row count at 22h, the mode at 4
    // and the active display code at 25h. The last check dereferences display_code, so a row with
    // functionality_state true must also have a code.
    EXPECT_EQ(m.memory().read16(buffer.plus(5).linear()), 80);
    EXPECT_EQ(m.memory().read8(buffer.plus(0x22).linear()), 25);
    EXPECT_EQ(m.memory().read8(buffer.plus(4).linear()), p.mode);
    EXPECT_EQ(m.memory().read8(buffer.plus(0x25).linear()), *p.display_code);
  } else {
    EXPECT_EQ(out.ax, 0x1B00);
    EXPECT_EQ(m.memory().read8(buffer.plus(5).linear()), 0xEE);
  }
}

TEST_P(ProfileTable, EgaInformationAnswersAsTheAdapter) {
  const ProfileAnswers& p = GetParam();
  Machine m(MachineConfig::profile(p.adapter));
  // BL = 10h selects the EGA information call. CX starts as FFFFh so that a switch value in CL
  // shows up as a change.
  const Regs out = video(m, Regs{.ax = 0x1200, .bx = 0x0010, .cx = 0xFFFF});
  if (p.ega_switches) {
    EXPECT_EQ(out.bh(), p.ega_bh);
    EXPECT_EQ(out.bl(), 3);  // 256 KiB
    EXPECT_EQ(out.cl(), *p.ega_switches);
  } else {
    EXPECT_EQ(out.bx, 0x0010);
    EXPECT_EQ(out.cx, 0xFFFF);
  }
}

TEST_P(ProfileTable, StateSizeAnswersAsTheAdapter) {
  const ProfileAnswers& p = GetParam();
  Machine m(MachineConfig::profile(p.adapter));
  // CX = 7 asks for all three parts of the video state at once, and state_blocks is the size for
  // that combination. A row with another mask would need another number.
  const Regs out = video(m, Regs{.ax = 0x1C00, .bx = 0x4321, .cx = 7});
  if (p.state_blocks) {
    EXPECT_EQ(out.al(), 0x1C);
    EXPECT_EQ(out.bx, *p.state_blocks);
  } else {
    EXPECT_EQ(out.ax, 0x1C00);
    EXPECT_EQ(out.bx, 0x4321);
  }
}

TEST_P(ProfileTable, PowerOnModeIsSetWithBlankTextMemory) {
  const ProfileAnswers& p = GetParam();
  Machine m(MachineConfig::profile(p.adapter));
  const Regs mode = video(m, Regs{.ax = 0x0F00});
  EXPECT_EQ(mode.al(), p.mode);
  EXPECT_EQ(mode.ah(), 80);
  EXPECT_EQ(m.bios_byte(0x49), p.mode);
  // The BIOS data word at 40:63 holds the CRTC index port, which is 3B4h for monochrome mode 7 and
  // 3D4h for the colour modes.
  EXPECT_EQ(m.bios_word(0x63), p.mode == 7 ? 0x3B4 : 0x3D4);
  const std::uint32_t text = static_cast<std::uint32_t>(p.text_segment) << 4;
  for (std::uint32_t cell = 0; cell < 80 * 25; ++cell) {
    // Read as a little-endian word, a blank cell is the space 20h in the low byte and the
    // attribute 07h in the high byte. The last of the 2000 cells lies at offset 3998.
    ASSERT_EQ(m.memory().read16(text + 2 * cell), 0x0720) << "cell " << cell;
  }
  // Column 79 of row 24 is cell 24 * 80 + 79 = 1999, the last one of the loop above, here read
  // through the coordinate accessor.
  EXPECT_EQ(m.text_cell(79, 24), 0x0720);
  EXPECT_EQ(m.cursor_position(), (CellPosition{0, 0}));
}

TEST_P(ProfileTable, NamesRoundTrip) {
  const ProfileAnswers& p = GetParam();
  EXPECT_EQ(adapter_name(p.adapter), p.name);
  EXPECT_EQ(adapter_from_name(p.name), p.adapter);
}

// A default-constructed optional is empty, which marks a call as unsupported in the table.
constexpr std::optional<std::uint8_t> kNo;

INSTANTIATE_TEST_SUITE_P(
    AllProfiles, ProfileTable,
    testing::Values(
        ProfileAnswers{Adapter::kMda, "mda", kNo, false, kNo, 0, std::nullopt, 7, 0xB000},
        ProfileAnswers{Adapter::kHercules, "hercules", kNo, false, kNo, 0, std::nullopt, 7, 0xB000},
        ProfileAnswers{Adapter::kCga, "cga", kNo, false, kNo, 0, std::nullopt, 3, 0xB800},
        ProfileAnswers{Adapter::kEgaColour, "ega", kNo, false, 0x09, 0, std::nullopt, 3, 0xB800},
        ProfileAnswers{Adapter::kEgaMono, "ega-mono", kNo, false, 0x0B, 1, std::nullopt, 7, 0xB000},
        ProfileAnswers{Adapter::kEgaCgaMonitor, "ega-cga", kNo, false, 0x01, 0, std::nullopt, 3,
                       0xB800},
        ProfileAnswers{Adapter::kMcgaColour, "mcga", 0x0C, true, kNo, 0, std::nullopt, 3, 0xB800},
        ProfileAnswers{Adapter::kMcgaMono, "mcga-mono", 0x0B, true, kNo, 0, std::nullopt, 3,
                       0xB800},
        ProfileAnswers{Adapter::kMcgaDigital, "mcga-digital", 0x0A, true, kNo, 0, std::nullopt, 3,
                       0xB800},
        ProfileAnswers{Adapter::kVgaColour, "vga", 0x08, true, 0x09, 0, 15, 3, 0xB800},
        ProfileAnswers{Adapter::kVgaMono, "vga-mono", 0x07, true, 0x0B, 1, 15, 7, 0xB000}),
    [](const testing::TestParamInfo<ProfileAnswers>& param) {
      // GoogleTest accepts only letters, digits and underscores in parameter names, so "ega-mono"
      // becomes "ega_mono". Names must still differ after the replacement.
      std::string name(param.param.name);
      for (char& c : name) {
        if (c == '-') c = '_';
      }
      return name;
    });

TEST(MachineConfigDefaults, DefaultIsTheVgaColourProfileInMode3) {
  const MachineConfig c;
  EXPECT_EQ(c.adapter, Adapter::kVgaColour);
  EXPECT_EQ(c.video_mode, 3);
  EXPECT_EQ(c.text_rows, 25);
  EXPECT_EQ(c.text_columns, 80);
  EXPECT_EQ(c.state_blocks, std::optional<std::uint16_t>(15));
  // An unknown name yields an empty optional, not the default adapter.
  EXPECT_FALSE(adapter_from_name("svga").has_value());
}

}  // namespace
}  // namespace pcscreen::pc
