// SPDX-License-Identifier: MIT
#include <cstdint>
#include <vector>

#include "pc/video/vga_test_fixture.hpp"

namespace pcscreen::pc {
namespace {

using testing::VgaFixture;

// Exercises the card's port interface, then the path from an attribute colour through palette and
// DAC to RGB, and last the EGA and MCGA variants. Most registers are reached by writing an index
// to one port and using the next for data, but the attribute controller takes index and data
// through 3C0h in turn. A flip-flop tracks which is due, and reading input status sets it back to
// index, so attribute writes start with that read. Results are checked through the ports and
// directly on the card object.
class VgaPortsTest : public VgaFixture {};

TEST_F(VgaPortsTest, GraphicsAndSequencerRegistersReadBackThroughTheirPorts) {
  // Each register gets its own value and all are written before any is read, so a write that lands
  // in the wrong register shows up.
  for (std::uint8_t i = 0; i <= 8; ++i)
    gc(i, static_cast<std::uint8_t>(0x40 + i));
  for (std::uint8_t i = 0; i <= 8; ++i) {
    EXPECT_EQ(gc_read(i), 0x40 + i) << "graphics " << int{i};
    EXPECT_EQ(vga.graphics_register(i), 0x40 + i);
  }
  for (std::uint8_t i = 0; i <= 4; ++i)
    seq(i, static_cast<std::uint8_t>(0x20 + i));
  for (std::uint8_t i = 0; i <= 4; ++i) {
    core.ports().out(0x3C4, i);
    EXPECT_EQ(core.ports().in(0x3C5), 0x20 + i) << "sequencer " << int{i};
    EXPECT_EQ(vga.sequencer_register(i), 0x20 + i);
  }
  core.ports().out(0x3CE, 0x05);
  EXPECT_EQ(core.ports().in(0x3CE), 0x05);
  core.ports().out(0x3C4, 0x02);
  EXPECT_EQ(core.ports().in(0x3C4), 0x02);
}

TEST_F(VgaPortsTest, MiscOutputIsWrittenAt3C2AndReadAt3CC) {
  core.ports().out(0x3C2, 0x67);
  EXPECT_EQ(core.ports().in(0x3CC), 0x67);
  EXPECT_EQ(vga.misc_output(), 0x67);
}

TEST_F(VgaPortsTest, InputStatusAnswersOnlyAtTheSelectedAddressing) {
  core.ports().out(0x3C2, 0x63);  // colour: 3DAh
  EXPECT_EQ(core.ports().in(0x3BA), 0xFF);
  core.ports().out(0x3C2, 0x62);  // monochrome: 3BAh
  EXPECT_EQ(core.ports().in(0x3DA), 0xFF);
  std::vector<std::uint8_t> bits;
  for (int i = 0; i < 4; ++i)
    bits.push_back(core.ports().in(0x3BA) & 0x01);
  EXPECT_EQ(bits, (std::vector<std::uint8_t>{0, 1, 0, 1}));
}

TEST_F(VgaPortsTest, InputStatusAlternatesDisplayBitAndShowsRetraceNowAndThen) {
  int retrace_reads = 0;
  std::uint8_t previous = core.ports().in(0x3DA);
  for (int i = 0; i < 64; ++i) {
    const std::uint8_t status = core.ports().in(0x3DA);
    EXPECT_NE(status & 0x01, previous & 0x01) << "read " << i;
    if ((status & 0x08) != 0) {
      ++retrace_reads;
      EXPECT_NE(status & 0x01, 0) << "no picture is drawn during vertical retrace";
    }
    EXPECT_EQ(status & 0xF6, 0) << "only bits 0 and 3 are ever set";
    previous = status;
  }
  EXPECT_GT(retrace_reads, 0);
  // The display bit alternates, so 32 of the 64 reads have it set, and retrace may appear only in
  // those. Staying below 32 means that some blanked reads are outside retrace.
  EXPECT_LT(retrace_reads, 32);
}

TEST_F(VgaPortsTest, StatusReadResetsTheAttributeFlipFlop) {
  core.ports().in(0x3DA);
  core.ports().out(0x3C0, 0x11);  // index: overscan
  EXPECT_TRUE(vga.attribute_expects_data());
  core.ports().in(0x3DA);  // back to index: the next byte is an index again
  EXPECT_FALSE(vga.attribute_expects_data());
  // 31h is index 11h plus bit 5. Without the status read above, this byte would have been stored
  // as data for the pending index.
  core.ports().out(0x3C0, 0x31);  // overscan index with the display's palette source
  core.ports().out(0x3C0, 0x2A);
  EXPECT_EQ(vga.attribute_register(0x11), 0x2A);
  EXPECT_EQ(core.ports().in(0x3C0), 0x31);
  EXPECT_EQ(core.ports().in(0x3C1), 0x2A);
}

TEST_F(VgaPortsTest, ReadingTheOtherStatusPortLeavesTheFlipFlopAlone) {
  core.ports().out(0x3C2, 0x63);
  core.ports().in(0x3DA);
  core.ports().out(0x3C0, 0x31);
  core.ports().in(0x3BA);  // not decoded with colour addressing
  EXPECT_TRUE(vga.attribute_expects_data());
}

TEST_F(VgaPortsTest, PaletteRegistersTakeWritesOnlyWhileTheProcessorOwnsThePalette) {
  // Bit 5 of the index decides who owns the palette: 23h is register 3 with the bit set, so 15h is
  // dropped, while 03h lets it through and turns the display off.
  attribute(0x23, 0x15);  // palette source: display
  EXPECT_EQ(vga.attribute_register(3), 0x03) << "unchanged from power-on";
  attribute(0x03, 0x15);  // palette source: processor
  EXPECT_EQ(vga.attribute_register(3), 0x15);
  EXPECT_FALSE(vga.display_enabled());
  attribute(0x34, 0x0E);  // colour select is not a palette register
  EXPECT_EQ(vga.attribute_register(0x14), 0x0E);
  EXPECT_TRUE(vga.display_enabled());
}

TEST_F(VgaPortsTest, BlinkFollowsModeControlBitThree) {
  attribute(0x30, 0x08);
  EXPECT_TRUE(vga.blink_enabled());
  attribute(0x30, 0x01);
  EXPECT_FALSE(vga.blink_enabled());
}

TEST_F(VgaPortsTest, DacRoundTripThroughThePortsWithAutoIncrement) {
  core.ports().out(0x3C8, 0x20);
  // Nine bytes fill three registers, 20h to 22h. Only six bits of each are kept, so FFh, 40h and
  // 7Fh read back as 3Fh, 00h and 3Fh.
  const std::uint8_t written[] = {1, 2, 3, 63, 0, 42, 0xFF, 0x40, 0x7F};
  for (std::uint8_t v : written)
    core.ports().out(0x3C9, v);
  EXPECT_EQ(core.ports().in(0x3C8), 0x23) << "the write index moved on past three registers";
  EXPECT_EQ(core.ports().in(0x3C7) & 0x03, 0x00);

  core.ports().out(0x3C7, 0x20);
  EXPECT_EQ(core.ports().in(0x3C7) & 0x03, 0x03);
  std::vector<std::uint8_t> read;
  for (int i = 0; i < 9; ++i)
    read.push_back(core.ports().in(0x3C9));
  EXPECT_EQ(read, (std::vector<std::uint8_t>{1, 2, 3, 63, 0, 42, 0x3F, 0x00, 0x3F}));
  EXPECT_EQ(vga.dac(0x21), (DacColour{63, 0, 42}));
}

TEST_F(VgaPortsTest, DacRegisterChangesOnlyWhenItsBlueArrives) {
  const DacColour before = vga.dac(7);
  core.ports().out(0x3C8, 7);
  core.ports().out(0x3C9, 10);
  core.ports().out(0x3C9, 20);
  EXPECT_EQ(vga.dac(7), before);
  core.ports().out(0x3C9, 30);
  EXPECT_EQ(vga.dac(7), (DacColour{10, 20, 30}));
}

TEST_F(VgaPortsTest, PixelMaskReadsBack) {
  core.ports().out(0x3C6, 0x0F);
  EXPECT_EQ(core.ports().in(0x3C6), 0x0F);
  EXPECT_EQ(vga.dac_pixel_mask(), 0x0F);
}

class VgaColourTest : public VgaFixture {
 protected:
  // Components are six-bit values, 0 to 63, and must go out in the order red, green, blue, since
  // the third byte commits the register.
  void set_dac(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    core.ports().out(0x3C8, index);
    core.ports().out(0x3C9, r);
    core.ports().out(0x3C9, g);
    core.ports().out(0x3C9, b);
  }
};

TEST_F(VgaColourTest, AttributeColourGoesThroughPaletteAndDacWidenedToEightBits) {
  attribute(0x05, 0x2B);  // colour 5 uses DAC register 2Bh
  // Hands the palette back to the display after the write above. Index 20h is register 0 with bit
  // 5 set, so the data byte only completes the pair and changes nothing.
  attribute(0x20, 0x00);
  set_dac(0x2B, 63, 21, 0);
  EXPECT_EQ(vga.rgb_of_attribute_colour(5), (Rgb{0xFF, 0x55, 0x00}));
  EXPECT_EQ(vga.dac_index_of_attribute_colour(5), 0x2B);
}

TEST_F(VgaColourTest, ColourSelectSuppliesTheHighIndexBits) {
  attribute(0x05, 0x1B);
  attribute(0x14, 0x06);  // bits 3-2 = 01b, bits 1-0 = 10b
  attribute(0x20, 0x00);
  // Colour select bits 3-2 supply 40h and the palette value 1Bh fills the rest: 40h | 1Bh = 5Bh.
  // With mode control bit 7 set, only 0Bh remains of the palette value and bits 1-0 add 20h,
  // giving 6Bh.
  EXPECT_EQ(vga.dac_index_of_attribute_colour(5), 0x5B) << "bits 7-6 always from colour select";
  attribute(0x30, 0x81);  // mode control bit 7: bits 5-4 from colour select as well
  EXPECT_EQ(vga.dac_index_of_attribute_colour(5), 0x6B);
  attribute(0x14, 0x05);
  EXPECT_EQ(vga.dac_index_of_attribute_colour(5), 0x5B);
}

TEST_F(VgaColourTest, ColourPlaneEnableAndPixelMaskNarrowTheColour) {
  attribute(0x01, 0x11);
  attribute(0x12, 0x01);  // only plane 0 reaches the palette: colour 3 shows as 1
  attribute(0x20, 0x00);
  EXPECT_EQ(vga.dac_index_of_attribute_colour(3), 0x11);
  // The mask is applied last, to the finished DAC index: 11h & 0Fh = 01h.
  core.ports().out(0x3C6, 0x0F);
  EXPECT_EQ(vga.dac_index_of_attribute_colour(3), 0x01);
}

TEST_F(VgaColourTest, BorderUsesTheOverscanRegisterAsAWholeDacIndex) {
  attribute(0x14, 0x0C);
  attribute(0x31, 0xC8);
  set_dac(0xC8, 0, 63, 0);
  EXPECT_EQ(vga.overscan_rgb(), (Rgb{0x00, 0xFF, 0x00}));
}

// Does not use VgaFixture, because each test attaches a card of its own model to its own core.
class VgaModelTest : public ::testing::Test {};

TEST_F(VgaModelTest, EgaHasNoDacAndItsRegistersCannotBeRead) {
  // Declared before the card so that it outlives it; locals are destroyed in reverse order.
  MachineCore core;
  Vga ega(core, Vga::Model::kEga);
  for (std::uint16_t port = 0x3C6; port <= 0x3C9; ++port) {
    EXPECT_FALSE(core.ports().answered(port)) << std::hex << port;
  }
  core.ports().out(0x3CE, 0x08);
  core.ports().out(0x3CF, 0x3C);
  EXPECT_EQ(core.ports().in(0x3CF), 0xFF);
  EXPECT_EQ(ega.graphics_register(8), 0x3C) << "the register took the write";
  EXPECT_EQ(core.ports().in(0x3CC), 0xFF);
  EXPECT_EQ(core.ports().in(0x3C1), 0xFF);
}

TEST_F(VgaModelTest, EgaPaletteValuesAreRgbRgbColours) {
  MachineCore core;
  Vga ega(core, Vga::Model::kEga);
  struct Case {
    std::uint8_t palette;
    Rgb expected;
  };
  // Bits 2-0 add AAh to red, green and blue, and bits 5-3 add 55h. 14h has bits 4 and 2 set: green
  // 55h, red AAh.
  const Case cases[] = {
      {0x01, {0x00, 0x00, 0xAA}}, {0x14, {0xAA, 0x55, 0x00}}, {0x38, {0x55, 0x55, 0x55}},
      {0x3F, {0xFF, 0xFF, 0xFF}}, {0x24, {0xFF, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    core.ports().in(0x3DA);
    core.ports().out(0x3C0, 0x02);
    core.ports().out(0x3C0, c.palette);
    EXPECT_EQ(ega.rgb_of_attribute_colour(2), c.expected) << std::hex << int{c.palette};
  }
}

TEST_F(VgaModelTest, McgaDecodesOnlyItsDacAndShowsColourNumbersThroughIt) {
  MachineCore core;
  Vga mcga(core, Vga::Model::kMcga);
  for (std::uint16_t port : {0x3C0, 0x3C1, 0x3C2, 0x3C4, 0x3C5, 0x3CC, 0x3CE, 0x3CF}) {
    EXPECT_FALSE(core.ports().answered(port)) << std::hex << port;
  }
  core.ports().out(0x3C8, 3);
  for (std::uint8_t v : {63, 0, 21})
    core.ports().out(0x3C9, v);
  // No palette stands in between here: colour 3 is DAC register 3, and 21 of 63 widens to 55h.
  EXPECT_EQ(mcga.rgb_of_attribute_colour(3), (Rgb{0xFF, 0x00, 0x55}));
  core.memory().write8(Vga::kWindowBase + 1234, 0x5A);
  EXPECT_EQ(core.memory().read8(Vga::kWindowBase + 1234), 0x5A) << "plain memory at A000h";
}

TEST_F(VgaModelTest, McgaAndVgaAnswerTheDacPorts) {
  for (Vga::Model model : {Vga::Model::kMcga, Vga::Model::kVga}) {
    MachineCore core;
    Vga vga(core, model);
    core.ports().out(0x3C8, 3);
    for (std::uint8_t v : {4, 5, 6})
      core.ports().out(0x3C9, v);
    EXPECT_EQ(vga.dac(3), (DacColour{4, 5, 6}));
  }
}

}  // namespace
}  // namespace pcscreen::pc
