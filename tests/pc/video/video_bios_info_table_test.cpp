// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc/pc_test_calls.hpp"
#include "pc/video/bios/video_rom.hpp"

// The video BIOS's fonts and what it tells about itself, on each adapter family: the font
// vector of 1122h-1124h, the pointers of 1130h, the static functionality table against the
// services the same BIOS answers, and the palette read-back whatever state a program left the
// attribute controller's flip-flop in.
namespace pcscreen::pc {
namespace {

using platform::Regs;
using namespace test_calls;

// Checks what the video BIOS reports about itself against what it does, on each adapter profile
// concerned. The font tests plant known vectors and register values, make the call and expect
// either the right ROM pointer or everything unchanged. The functionality test takes the static
// table found through 1Bh and tries each listed mode and service on a new machine. The last test
// leaves the attribute controller expecting data before each BIOS call, then checks that the right
// registers were read or written. This helper only makes adapter names usable as gtest names,
// which may not contain a dash.
std::string adapter_test_name(Adapter adapter) {
  std::string name(adapter_name(adapter));
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

const std::vector<Adapter> kAllAdapters{
    Adapter::kMda,         Adapter::kHercules,      Adapter::kCga,        Adapter::kEgaColour,
    Adapter::kEgaMono,     Adapter::kEgaCgaMonitor, Adapter::kMcgaColour, Adapter::kMcgaMono,
    Adapter::kMcgaDigital, Adapter::kVgaColour,     Adapter::kVgaMono};

// The MDA, Hercules and CGA are left out: on them the font calls must change nothing.
bool has_fonts(AdapterFamily f) {
  return f == AdapterFamily::kEga || f == AdapterFamily::kMcga || f == AdapterFamily::kVga;
}

// Not a font address, so finding it again afterwards proves that the call left the vector alone.
constexpr FarPtr kSentinelVector{0x5678, 0x1234};

// --- 1122h-1124h: the graphics font, through interrupt 43h ---

class GraphicsFont : public testing::TestWithParam<Adapter> {};

TEST_P(GraphicsFont, PointsInterrupt43hAtTheRomFontTheAdapterHas) {
  const Adapter adapter = GetParam();
  for (const auto& [al, height] : {std::pair{0x22, 14}, {0x23, 8}, {0x24, 16}}) {
    SCOPED_TRACE(al);
    Machine m(MachineConfig::profile(adapter));
    m.set_vector(0x43, kSentinelVector);
    // This is the character height word the BIOS data has at 0x85, seen as a linear address. No
    // font is 9 lines high, so a 9 read back means the call was ignored.
    m.memory().write16(0x485, 9);
    // Noted beforehand because these calls set only the graphics font, so the row count of the
    // text screen must survive.
    const std::uint8_t rows = m.bios_byte(0x84);
    video(m, Regs{.ax = static_cast<std::uint16_t>(0x1100 | al), .bx = 0});
    // The EGA has no 8 x 16 font, so 1124h has to leave it as it was.
    const bool sets = has_fonts(m.family()) && !(height == 16 && m.family() == AdapterFamily::kEga);
    if (sets) {
      EXPECT_EQ(m.vector(0x43), VideoRom::font(height));
      EXPECT_EQ(m.bios_word(0x85), height);
    } else {
      EXPECT_EQ(m.vector(0x43), kSentinelVector);
      EXPECT_EQ(m.bios_word(0x85), 9);
    }
    EXPECT_EQ(m.bios_byte(0x84), rows) << "the text screen keeps its rows";
  }
}

INSTANTIATE_TEST_SUITE_P(AllProfiles, GraphicsFont, testing::ValuesIn(kAllAdapters),
                         [](const testing::TestParamInfo<Adapter>& p) {
                           return adapter_test_name(p.param);
                         });

// --- 1130h: font information ---

class FontPointers : public testing::TestWithParam<Adapter> {};

TEST_P(FontPointers, EachSelectorOnEachAdapter) {
  const Adapter adapter = GetParam();
  Machine m(MachineConfig::profile(adapter));
  const AdapterFamily f = m.family();
  const bool ega = f == AdapterFamily::kEga;
  // Selectors 0 and 1 return the current vectors 1Fh and 43h, so made-up values show that they are
  // really read and not taken from a constant.
  const FarPtr graphics_chars{0x0010, 0x2345};
  const FarPtr font_vector{0x0020, 0x3456};
  m.set_vector(0x1F, graphics_chars);
  m.set_vector(0x43, font_vector);
  const FarPtr no_fonts = VideoRom::at(VideoRom::kNoAlternateFonts);
  // The index is the selector in BH. An empty entry means the call must leave the registers alone:
  // 6 and 7 on the EGA, 8 and 9 everywhere. Selector 4 is the upper half of the 8 x 8 font, 128 *
  // 8 = 1024 bytes in.
  const std::optional<FarPtr> expected[] = {
      graphics_chars,
      font_vector,
      VideoRom::at(VideoRom::kFont8x14),
      VideoRom::at(VideoRom::kFont8x8),
      VideoRom::at(VideoRom::kFont8x8).plus(128 * 8),
      no_fonts,
      ega ? std::nullopt : std::optional<FarPtr>(VideoRom::at(VideoRom::kFont8x16)),
      ega ? std::nullopt : std::optional<FarPtr>(no_fonts),
      std::nullopt,
      std::nullopt};
  for (std::uint8_t bh = 0; bh < std::size(expected); ++bh) {
    SCOPED_TRACE(bh);
    // Recognisable values in every register the call may set, so an ignored selector can be told
    // from an answered one.
    const Regs in{.ax = 0x1130,
                  .bx = static_cast<std::uint16_t>(bh << 8),
                  .cx = 0xCCCC,
                  .dx = 0xDDDD,
                  .bp = 0xAAAA,
                  .es = 0xBBBB};
    const Regs out = video(m, in);
    if (!has_fonts(f) || !expected[bh]) {
      EXPECT_EQ(out.es, in.es);
      EXPECT_EQ(out.bp, in.bp);
      EXPECT_EQ(out.cx, in.cx);
      EXPECT_EQ(out.dx, in.dx);
      continue;
    }
    EXPECT_EQ((FarPtr{out.bp, out.es}), *expected[bh]);
    // Height and rows describe the current screen whichever font was asked for, so they are
    // compared with the BIOS data and not with the selector.
    EXPECT_EQ(out.cx, m.bios_word(0x85));
    EXPECT_EQ(out.dl(), m.bios_byte(0x84));
  }
}

INSTANTIATE_TEST_SUITE_P(AllProfiles, FontPointers, testing::ValuesIn(kAllAdapters),
                         [](const testing::TestParamInfo<Adapter>& p) {
                           return adapter_test_name(p.param);
                         });

// --- 1Bh: the static functionality table says what the same BIOS does ---

class StaticFunctionality : public testing::TestWithParam<Adapter> {};

std::uint8_t table_byte(Machine& m, FarPtr table, std::uint16_t at) {
  return m.memory().read8(table.plus(at).linear());
}

TEST_P(StaticFunctionality, EveryBitAgreesWithTheBiosAnswer) {
  const Adapter adapter = GetParam();
  Machine probe(MachineConfig::profile(adapter));
  const FarPtr state{0x0000, 0x3000};
  ASSERT_EQ(video(probe, Regs{.ax = 0x1B00, .bx = 0, .di = state.offset, .es = state.segment}).al(),
            0x1B);
  // The state block begins with a far pointer to the static table, offset first and then segment.
  const FarPtr table{probe.memory().read16(state.linear()),
                     probe.memory().read16(state.plus(2).linear())};
  ASSERT_EQ(table, VideoRom::at(VideoRom::kStaticFunctionality));

  auto mode_set = [&](std::uint8_t mode) {
    Machine m(MachineConfig::profile(adapter));
    set_mode(m, mode);
    // A refused mode leaves another number in the byte at 0x49.
    return m.bios_byte(0x49) == mode;
  };
  for (std::uint8_t mode = 0; mode < 0x14; ++mode) {
    // One bit for each mode, lowest first: mode 0x12 = 18 is bit 2 of byte 2.
    const bool listed = (table_byte(probe, table, mode / 8) >> (mode % 8)) & 1;
    EXPECT_EQ(listed, mode_set(mode)) << "mode " << int{mode};
  }
  // A supported call returns its function number in AL. The calls below go in with AL at 0 or 1,
  // so an ignored one cannot match. Each gets a new machine because some of them change settings.
  auto answers = [&](Regs regs, std::uint8_t al) {
    Machine m(MachineConfig::profile(adapter));
    return video(m, regs).al() == al;
  };
  const std::uint8_t services = table_byte(probe, table, 0x0A);
  EXPECT_EQ((services & 0x02) != 0, answers(Regs{.ax = 0x1200, .bx = 0x33}, 0x12))
      << "grey summing";
  EXPECT_EQ((services & 0x08) != 0, answers(Regs{.ax = 0x1200, .bx = 0x31}, 0x12))
      << "default palette loading";
  EXPECT_EQ((services & 0x10) != 0, answers(Regs{.ax = 0x1200, .bx = 0x34}, 0x12))
      << "cursor emulation";
  const std::uint8_t more = table_byte(probe, table, 0x0B);
  EXPECT_EQ((more & 0x02) != 0, answers(Regs{.ax = 0x1C00, .cx = 7}, 0x1C)) << "video state";
  EXPECT_EQ((more & 0x08) != 0, answers(Regs{.ax = 0x1A00}, 0x1A)) << "display combination";
  {
    Machine m(MachineConfig::profile(adapter));
    set_blink(m, false);
    // The blink call returns no sign of success, so its effect is read from bit 5 of the byte at
    // 0x65 instead.
    EXPECT_EQ((more & 0x04) != 0, (m.bios_byte(0x65) & 0x20) == 0) << "blink control";
  }
  // Scan lines of text modes: 350 lines are offered where 1230h answers.
  const std::uint8_t lines = table_byte(probe, table, 0x07);
  EXPECT_EQ((lines & 0x02) != 0, answers(Regs{.ax = 0x1201, .bx = 0x30}, 0x12)) << "350 lines";
  // No call is tried for 400 lines: every adapter in this suite must list them.
  EXPECT_NE(lines & 0x04, 0) << "400 lines";
}

INSTANTIATE_TEST_SUITE_P(TheAdaptersWithTheTable, StaticFunctionality,
                         testing::Values(Adapter::kMcgaColour, Adapter::kMcgaMono,
                                         Adapter::kMcgaDigital, Adapter::kVgaColour,
                                         Adapter::kVgaMono),
                         [](const testing::TestParamInfo<Adapter>& p) {
                           return adapter_test_name(p.param);
                         });

// --- 1007h-1009h: the palette read back whatever the flip-flop was left at ---

TEST(PaletteReadBack, ResetsTheFlipFlopBeforeAndAfter) {
  for (const Adapter adapter : {Adapter::kVgaColour, Adapter::kVgaMono}) {
    SCOPED_TRACE(std::string(adapter_name(adapter)));
    Machine m(MachineConfig::profile(adapter));
    const Vga& vga = *m.vga();
    // The input status register is six above the CRTC base, at 0x3DA in colour and 0x3BA in
    // monochrome, so the port has to follow the adapter.
    const std::uint16_t status = static_cast<std::uint16_t>(m.crtc().base() + 6);
    std::uint8_t palette[17];
    for (std::uint8_t i = 0; i < 16; ++i)
      palette[i] = vga.attribute_register(i);
    // The overscan is register 0x11 but comes 17th in the BIOS table, so it is kept at position 16
    // here.
    palette[16] = vga.attribute_register(0x11);
    // A program wrote an index and left the flip-flop waiting for data.
    auto leave_flip_flop_at_data = [&] {
      // Reading the status register sets the flip-flop to "index", so the write that follows is
      // certain to be taken as an index. 0x25 selects register 5 with bit 5 set to keep the
      // display on, and the next write would then go into register 5 as data.
      m.ports().in(status);
      m.ports().out(0x3C0, 0x25);
    };

    leave_flip_flop_at_data();
    // Without a reset first, the index the BIOS writes would land in register 5 as data and the
    // wrong register would be read.
    EXPECT_EQ(video(m, Regs{.ax = 0x1007, .bx = 0x0009}).bh(), palette[9]);
    leave_flip_flop_at_data();
    EXPECT_EQ(video(m, Regs{.ax = 0x1008, .bx = 0x00FF}).bh(), palette[16]);
    leave_flip_flop_at_data();
    const FarPtr table{0x0000, 0x3000};
    video(m, Regs{.ax = 0x1009, .dx = table.offset, .es = table.segment});
    for (std::uint8_t i = 0; i < 17; ++i) {
      EXPECT_EQ(m.memory().read8(table.plus(i).linear()), palette[i]) << "entry " << int{i};
    }
    // Reading must not alter anything; a stray write would show here, most likely in register 5.
    for (std::uint8_t i = 0; i < 16; ++i) {
      EXPECT_EQ(vga.attribute_register(i), palette[i]) << "register " << int{i} << " kept";
    }
    EXPECT_EQ(vga.attribute_register(0x11), palette[16]);

    // Afterwards the flip-flop is at "index": the next two writes set a register.
    m.ports().out(0x3C0, 0x12);
    m.ports().out(0x3C0, 0x07);
    // Had the flip-flop been left at "data", 0x12 would have been taken as a value and 0x07 as an
    // index, and register 0x12 would not hold 7.
    EXPECT_EQ(vga.attribute_register(0x12), 0x07);
    // The index 0x12 had bit 5 clear, which blanks the screen; 0x20 switches the display on again.
    m.ports().out(0x3C0, 0x20);

    // A palette write through the BIOS from the same state lands in the register named.
    leave_flip_flop_at_data();
    video(m, Regs{.ax = 0x1000, .bx = 0x2A03});
    EXPECT_EQ(vga.attribute_register(3), 0x2A);
    // Register 5 is the one the program had selected, so it would have taken the first byte
    // written without a reset.
    EXPECT_EQ(vga.attribute_register(5), palette[5]);
    EXPECT_TRUE(vga.display_enabled());
  }
}

}  // namespace
}  // namespace pcscreen::pc
