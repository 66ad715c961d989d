// SPDX-License-Identifier: MIT
// The door's runs (out_pairs, write_bytes_under_register, write_columns_under_register) against
// the same operations one by one, on two identical emulated PCs: the planes, the registers, the
// virtual time, the trace and where a timer interrupt lands must all come out the same.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pc/core/machine_core.hpp"
#include "pc/video/vga.hpp"
#include "platform/door.hpp"
#include "platform/regs.hpp"

namespace pcscreen {
namespace {

constexpr std::uint16_t kGraphicsIndex = 0x3CE;
constexpr std::uint16_t kSequencerIndex = 0x3C4;

// A machine core with a VGA whose planes hold a pattern, and a timer handler that notes the
// bit mask register each time it runs.
struct Pc {
  Pc() : vga(core, pc::Vga::Model::kVga) {
    std::mt19937 random(7);
    for (std::uint32_t offset = 0; offset < 0x10000; ++offset)
      vga.set_planes_at(static_cast<std::uint16_t>(offset), static_cast<std::uint32_t>(random()));
    core.set_vector(0x08, core.bind_firmware_interrupt("timer", [this](platform::Regs&) {
      ticks_seen.push_back(vga.graphics_register(8));
    }));
  }
  void gc(std::uint8_t index, std::uint8_t value) {
    core.out(kGraphicsIndex, index);
    core.out(kGraphicsIndex + 1, value);
  }

  pc::MachineCore core;
  pc::Vga vga;
  std::vector<std::uint8_t> ticks_seen;
};

void expect_same(const Pc& a, const Pc& b) {
  for (std::uint32_t offset = 0; offset < 0x10000; ++offset) {
    const auto at = static_cast<std::uint16_t>(offset);
    ASSERT_EQ(a.vga.planes_at(at), b.vga.planes_at(at)) << "plane word " << offset;
  }
  for (std::size_t index = 0; index < 9; ++index)
    EXPECT_EQ(a.vga.graphics_register(index), b.vga.graphics_register(index)) << index;
  for (std::size_t index = 0; index < 5; ++index)
    EXPECT_EQ(a.vga.sequencer_register(index), b.vga.sequencer_register(index)) << index;
  EXPECT_EQ(a.vga.latches(), b.vga.latches());
  EXPECT_EQ(const_cast<Pc&>(a).core.clock().now_ns(), const_cast<Pc&>(b).core.clock().now_ns());
  EXPECT_EQ(a.ticks_seen, b.ticks_seen);
}

struct RunCase {
  std::string name;
  std::uint8_t mode;  // graphics mode register: write mode in bits 0-1
  std::uint16_t index_port;
  std::uint8_t index;
  std::uint16_t segment;
  std::uint8_t misc_output;  // E3h decodes the window; E1h turns RAM access off
  int tick_after;            // operations until a timer tick falls due; -1 for none
};

void PrintTo(const RunCase& c, std::ostream* os) {
  *os << c.name;
}

class RegisterRun : public testing::TestWithParam<RunCase> {
 protected:
  void prepare(Pc& pc, const RunCase& c) {
    pc.core.out(0x3C2, c.misc_output);
    pc.gc(5, c.mode);
    pc.gc(0, 0x05);  // set/reset colour, for write mode 3
    pc.gc(1, 0x03);  // enable set/reset on planes 0 and 1, for write mode 0
    pc.core.write8({0x1234, 0xA000}, 0);
    static_cast<void>(pc.core.read8({0x0100, 0xA000}));  // latches from a known place
    if (c.tick_after >= 0) {
      const std::uint64_t to_tick = pc.core.clock().ns_to_next_tick();
      const std::uint64_t steps = static_cast<std::uint64_t>(c.tick_after) + 1;
      pc.core.advance_ns(to_tick - steps * pc::VirtualClock::kStepNs);
    }
  }
};

TEST_P(RegisterRun, IsTheSameAsItsOperationsOneByOne) {
  const RunCase& c = GetParam();
  // Glyph lines of three cells in a column, 80 bytes apart, and one offset twice.
  std::vector<std::uint8_t> values;
  std::vector<std::uint16_t> offsets;
  for (int cell = 0; cell < 3; ++cell) {
    for (int line = 0; line < 16; ++line) {
      values.push_back(static_cast<std::uint8_t>(0x81 * line + 0x3C * cell));
      offsets.push_back(static_cast<std::uint16_t>(line * 80 + 40 - cell));
    }
  }
  values.push_back(0x0F);
  offsets.push_back(offsets.front());
  if (c.index_port == kSequencerIndex) {
    for (std::uint8_t& value : values) {
      value &= 0x0F;  // map masks
    }
  }

  Pc bulk, single;
  prepare(bulk, c);
  prepare(single, c);
  platform::Door& door = bulk.core;
  door.write_bytes_under_register(c.index_port, c.index, values, c.segment, offsets, 0x5A);
  for (std::size_t i = 0; i < values.size(); ++i) {
    single.core.out(c.index_port, c.index);
    single.core.out(static_cast<std::uint16_t>(c.index_port + 1), values[i]);
    single.core.write8({offsets[i], c.segment}, 0x5A);
  }
  expect_same(bulk, single);
  if (c.tick_after >= 0) {
    EXPECT_EQ(bulk.ticks_seen.size(), 1u) << "the tick fell inside the run";
  }
  if (c.segment != 0xA000) {
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      const FarPtr at{offsets[i], c.segment};
      EXPECT_EQ(bulk.core.memory().read8(at.linear()), single.core.memory().read8(at.linear()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterRun,
    testing::Values(RunCase{"BitMaskWriteMode2", 0x0A, kGraphicsIndex, 8, 0xA000, 0xE3, -1},
                    RunCase{"BitMaskWriteMode0", 0x00, kGraphicsIndex, 8, 0xA000, 0xE3, -1},
                    RunCase{"BitMaskWriteMode3", 0x03, kGraphicsIndex, 8, 0xA000, 0xE3, -1},
                    RunCase{"BitMaskWithTheWindowOff", 0x0A, kGraphicsIndex, 8, 0xA000, 0xE1, -1},
                    RunCase{"FunctionSelectRegister", 0x02, kGraphicsIndex, 3, 0xA000, 0xE3, -1},
                    RunCase{"MapMaskOfTheSequencer", 0x00, kSequencerIndex, 2, 0xA000, 0xE3, -1},
                    RunCase{"IntoPlainMemory", 0x0A, kGraphicsIndex, 8, 0xB800, 0xE3, -1},
                    RunCase{"TimerTickInTheMiddle", 0x0A, kGraphicsIndex, 8, 0xA000, 0xE3, 70},
                    RunCase{"TimerTickOnTheLastOperation", 0x0A, kGraphicsIndex, 8, 0xA000, 0xE3,
                            146}),
    [](const testing::TestParamInfo<RunCase>& param_info) { return param_info.param.name; });

struct ColumnCase {
  std::string name;
  std::uint8_t mode;  // graphics mode register: write mode in bits 0-1
  std::uint16_t index_port;
  std::uint8_t index;
  std::uint16_t segment;
  std::uint8_t misc_output;  // E3h decodes the window; E1h turns RAM access off
  std::uint8_t map_mask;     // sequencer register 2
  std::uint16_t first;       // offset of the first column
  std::uint16_t stride;      // offset from one line of a column to the next
  int tick_after;            // operations until a timer tick falls due; -1 for none
};

void PrintTo(const ColumnCase& c, std::ostream* os) {
  *os << c.name;
}

class ColumnRun : public testing::TestWithParam<ColumnCase> {
 protected:
  static void prepare(Pc& pc, const ColumnCase& c) {
    pc.core.out(0x3C2, c.misc_output);
    pc.gc(5, c.mode);
    pc.gc(0, 0x05);  // set/reset colour, for write mode 3
    pc.gc(1, 0x03);  // enable set/reset on planes 0 and 1, for write mode 0
    pc.core.out(kSequencerIndex, 2);
    pc.core.out(kSequencerIndex + 1, c.map_mask);
    pc.core.write8({0x1234, 0xA000}, 0);
    static_cast<void>(pc.core.read8({0x0100, 0xA000}));  // latches from a known place
  }
  // Brings the next tick to the run's operation `tick_after` (counted from 0).
  static void set_tick(Pc& pc, int tick_after) {
    if (tick_after < 0) return;
    const std::uint64_t to_tick = pc.core.clock().ns_to_next_tick();
    const std::uint64_t steps = static_cast<std::uint64_t>(tick_after) + 1;
    pc.core.advance_ns(to_tick - steps * pc::VirtualClock::kStepNs);
  }
};

TEST_P(ColumnRun, IsTheSameAsItsOperationsOneByOne) {
  const ColumnCase& c = GetParam();
  // Three glyph columns of 16 lines, an empty column, one of a single line and one of 19.
  std::vector<std::vector<std::uint8_t>> values;
  for (const int lines : {16, 16, 16, 0, 1, 19}) {
    std::vector<std::uint8_t> column;
    for (int line = 0; line < lines; ++line) {
      const auto value = static_cast<std::uint8_t>(0x81 * line + 0x3C * values.size());
      column.push_back(c.index_port == kSequencerIndex ? value & 0x0F : value);
    }
    values.push_back(column);
  }
  std::vector<platform::Door::RegisterColumn> columns;
  for (std::size_t k = 0; k < values.size(); ++k)
    columns.push_back({values[k], static_cast<std::uint16_t>(c.first - k)});

  Pc bulk, single;
  for (Pc* pc : {&bulk, &single}) {
    prepare(*pc, c);
    set_tick(*pc, c.tick_after);
  }
  platform::Door& door = bulk.core;
  door.write_columns_under_register(c.index_port, c.index, c.segment, columns, c.stride, 0x5A);
  for (const auto& column : columns) {
    std::uint16_t offset = column.offset;
    for (const std::uint8_t value : column.values) {
      single.core.out(c.index_port, c.index);
      single.core.out(static_cast<std::uint16_t>(c.index_port + 1), value);
      single.core.write8({offset, c.segment}, 0x5A);
      offset = static_cast<std::uint16_t>(offset + c.stride);
    }
  }
  expect_same(bulk, single);
  EXPECT_EQ(bulk.ticks_seen.size(), c.tick_after >= 0 ? 1u : 0u) << "the tick fell in the run";
  if (c.segment != 0xA000) {
    for (std::uint32_t offset = 0; offset < 0x10000; ++offset) {
      const FarPtr at{static_cast<std::uint16_t>(offset), c.segment};
      ASSERT_EQ(bulk.core.memory().read8(at.linear()), single.core.memory().read8(at.linear()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnRun,
    testing::Values(
        ColumnCase{"BitMaskWriteMode2", 0x0A, kGraphicsIndex, 8, 0xA000, 0xE3, 0x0F, 40, 80, -1},
        ColumnCase{"BitMaskWriteMode0", 0x00, kGraphicsIndex, 8, 0xA000, 0xE3, 0x0F, 40, 80, -1},
        ColumnCase{"BitMaskWriteMode1", 0x01, kGraphicsIndex, 8, 0xA000, 0xE3, 0x0F, 40, 80, -1},
        ColumnCase{"BitMaskWriteMode3", 0x03, kGraphicsIndex, 8, 0xA000, 0xE3, 0x0F, 40, 80, -1},
        ColumnCase{"SomePlanesMapped", 0x0A, kGraphicsIndex, 8, 0xA000, 0xE3, 0x05, 40, 80, -1},
        ColumnCase{"NoPlaneMapped", 0x0A, kGraphicsIndex, 8, 0xA000, 0xE3, 0x00, 40, 80, -1},
        ColumnCase{"WithTheWindowOff", 0x0A, kGraphicsIndex, 8, 0xA000, 0xE1, 0x0F, 40, 80, -1},
        ColumnCase{"WrapAtTheEndOfTheSegment", 0x0A, kGraphicsIndex, 8, 0xA000, 0xE3, 0x0F, 0xFF20,
                   80, -1},
        ColumnCase{"StrideZero", 0x0A, kGraphicsIndex, 8, 0xA000, 0xE3, 0x0F, 40, 0, -1},
        ColumnCase{"FunctionSelectRegister", 0x02, kGraphicsIndex, 3, 0xA000, 0xE3, 0x0F, 40, 80,
                   -1},
        ColumnCase{"MapMaskOfTheSequencer", 0x00, kSequencerIndex, 2, 0xA000, 0xE3, 0x0F, 40, 80,
                   -1},
        ColumnCase{"IntoPlainMemory", 0x0A, kGraphicsIndex, 8, 0xB800, 0xE3, 0x0F, 40, 80, -1},
        ColumnCase{"TickInsideAColumn", 0x0A, kGraphicsIndex, 8, 0xA000, 0xE3, 0x0F, 40, 80, 70},
        ColumnCase{"TickOnAColumnsLastWrite", 0x0A, kGraphicsIndex, 8, 0xA000, 0xE3, 0x0F, 40, 80,
                   47},
        ColumnCase{"TickOnTheFirstOperation", 0x0A, kGraphicsIndex, 8, 0xA000, 0xE3, 0x0F, 40, 80,
                   0},
        ColumnCase{"TickOnTheLastOperation", 0x0A, kGraphicsIndex, 8, 0xA000, 0xE3, 0x0F, 40, 80,
                   203}),
    [](const testing::TestParamInfo<ColumnCase>& param_info) { return param_info.param.name; });

// Runs laid out as a row of cells is: columns of one length, side by side one byte apart,
// leftwards (as the graphics writer paints a run) or rightwards. The VGA stores such a block
// along its scan lines when its stores cannot meet; every layout must still come out as its
// operations one by one, including the ones that overlap or wrap and must go down the columns.
struct BlockCase {
  std::string name;
  std::size_t columns;
  std::size_t lines;
  std::uint16_t stride;
  std::uint16_t first;  // offset of the first column
  int step;             // from one column's offset to the next: -1 or +1
  std::uint8_t mode;    // graphics mode register
  std::uint8_t map_mask;
};

void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << c.name;
}

class BlockRun : public testing::TestWithParam<BlockCase> {};

TEST_P(BlockRun, IsTheSameAsItsOperationsOneByOne) {
  const BlockCase& c = GetParam();
  std::vector<std::vector<std::uint8_t>> values(c.columns);
  for (std::size_t k = 0; k < c.columns; ++k) {
    for (std::size_t line = 0; line < c.lines; ++line)
      values[k].push_back(static_cast<std::uint8_t>(0x9D * line + 0x35 * k + (k * line) / 3));
  }
  std::vector<platform::Door::RegisterColumn> columns;
  for (std::size_t k = 0; k < c.columns; ++k) {
    columns.push_back(
        {values[k], static_cast<std::uint16_t>(c.first + c.step * static_cast<int>(k))});
  }
  Pc bulk, single;
  for (Pc* pc : {&bulk, &single}) {
    pc->gc(5, c.mode);
    pc->gc(0, 0x06);  // set/reset colour, for write mode 3
    pc->gc(1, 0x05);  // set/reset on planes 0 and 2, for write mode 0
    pc->gc(3, 0x98);  // rotate by 0 and XOR with the latches, then rotate for write mode 3
    pc->core.out(kSequencerIndex, 2);
    pc->core.out(kSequencerIndex + 1, c.map_mask);
    static_cast<void>(pc->core.read8({0x0321, 0xA000}));  // latches from a known place
  }
  platform::Door& door = bulk.core;
  door.write_columns_under_register(kGraphicsIndex, 8, 0xA000, columns, c.stride, 0xB4);
  for (const auto& column : columns) {
    std::uint16_t offset = column.offset;
    for (const std::uint8_t value : column.values) {
      single.core.out(kGraphicsIndex, 8);
      single.core.out(kGraphicsIndex + 1, value);
      single.core.write8({offset, 0xA000}, 0xB4);
      offset = static_cast<std::uint16_t>(offset + c.stride);
    }
  }
  expect_same(bulk, single);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BlockRun,
    testing::Values(BlockCase{"ARowOf80CellsLeftwards", 80, 16, 80, 2479, -1, 0x0A, 0x0F},
                    BlockCase{"ARowOf80CellsRightwards", 80, 16, 80, 2400, 1, 0x0A, 0x0F},
                    BlockCase{"SixteenBySixteen", 16, 16, 80, 615, -1, 0x0A, 0x0F},
                    BlockCase{"ColumnsPastAGroupOf16", 17, 16, 80, 100, -1, 0x0A, 0x0F},
                    BlockCase{"LinesPastAGroupOf16", 33, 19, 80, 200, 1, 0x0A, 0x0F},
                    BlockCase{"ThirtyTwoLines", 40, 32, 80, 300, -1, 0x0A, 0x0F},
                    BlockCase{"FourteenLines", 80, 14, 80, 2479, -1, 0x0A, 0x0F},
                    BlockCase{"EightLines", 23, 8, 80, 1000, -1, 0x0A, 0x0F},
                    BlockCase{"NineLinesOf9Columns", 9, 9, 80, 1000, 1, 0x0A, 0x0F},
                    BlockCase{"OneLine", 80, 1, 80, 40, 1, 0x0A, 0x0F},
                    BlockCase{"TwoColumns", 2, 16, 80, 40, -1, 0x0A, 0x0F},
                    BlockCase{"OneColumn", 1, 16, 80, 40, -1, 0x0A, 0x0F},
                    BlockCase{"WiderThanABlock", 129, 16, 160, 40, 1, 0x0A, 0x0F},
                    BlockCase{"LinesOfTheirOwnWidth", 80, 16, 80, 0, 1, 0x0A, 0x0F},
                    BlockCase{"LinesThatOverlap", 80, 16, 79, 2479, -1, 0x0A, 0x0F},
                    BlockCase{"LinesThatWrap", 80, 16, 80, 0xFBF0, 1, 0x0A, 0x0F},
                    BlockCase{"ColumnsThatWrap", 20, 16, 80, 5, -1, 0x0A, 0x0F},
                    BlockCase{"MoreThan32Lines", 20, 33, 80, 500, 1, 0x0A, 0x0F},
                    BlockCase{"WriteMode0", 80, 16, 80, 2479, -1, 0x00, 0x0F},
                    BlockCase{"WriteMode1", 80, 16, 80, 2479, -1, 0x01, 0x0F},
                    BlockCase{"WriteMode3", 80, 16, 80, 2479, -1, 0x03, 0x0F},
                    BlockCase{"SomePlanes", 80, 16, 80, 2479, -1, 0x0A, 0x06},
                    BlockCase{"ReadMode1Bit", 80, 16, 80, 2479, -1, 0x02 | 0x08, 0x0F}),
    [](const testing::TestParamInfo<BlockCase>& param_info) { return param_info.param.name; });

TEST(ColumnRunTrace, TracesEveryOperationOfTheRun) {
  Pc bulk, single;
  bulk.core.trace().enable();
  single.core.trace().enable();
  const std::uint8_t glyph[] = {0x80, 0x40, 0xFF};
  const platform::Door::RegisterColumn columns[] = {{glyph, 10}, {glyph, 9}};
  platform::Door& door = bulk.core;
  door.write_columns_under_register(kGraphicsIndex, 8, 0xA000, columns, 80, 0x0E);
  for (const auto& column : columns) {
    for (std::size_t j = 0; j < column.values.size(); ++j) {
      single.core.out(kGraphicsIndex, 8);
      single.core.out(kGraphicsIndex + 1, column.values[j]);
      single.core.write8({static_cast<std::uint16_t>(column.offset + 80 * j), 0xA000}, 0x0E);
    }
  }
  EXPECT_EQ(bulk.core.trace().lines(), single.core.trace().lines());
  EXPECT_EQ(bulk.core.trace().size(), 12u);
  expect_same(bulk, single);
}

// A run far longer than a tick's worth of operations: every tick lands where it would one by
// one, and the run goes on in bulk after each.
TEST(LongRuns, DeliverEveryTickOnTheWay) {
  const std::size_t ops_per_tick = pc::VirtualClock::kTickNs / pc::VirtualClock::kStepNs;
  std::vector<std::uint8_t> glyph(19);
  for (std::size_t j = 0; j < glyph.size(); ++j)
    glyph[j] = static_cast<std::uint8_t>(0x11 * j + 1);
  std::vector<platform::Door::RegisterColumn> columns;
  while (columns.size() * glyph.size() * 3 < 3 * ops_per_tick)
    columns.push_back({glyph, static_cast<std::uint16_t>(columns.size() * 7)});
  std::vector<std::uint8_t> masks;
  std::vector<std::uint16_t> offsets;
  for (const auto& column : columns) {
    for (std::size_t j = 0; j < glyph.size(); ++j) {
      masks.push_back(glyph[j]);
      offsets.push_back(static_cast<std::uint16_t>(column.offset + 80 * j));
    }
  }

  Pc columns_pc, bytes_pc, single;
  for (Pc* pc : {&columns_pc, &bytes_pc, &single})
    pc->gc(5, 0x0A);
  platform::Door& columns_door = columns_pc.core;
  columns_door.write_columns_under_register(kGraphicsIndex, 8, 0xA000, columns, 80, 0x0C);
  platform::Door& bytes_door = bytes_pc.core;
  bytes_door.write_bytes_under_register(kGraphicsIndex, 8, masks, 0xA000, offsets, 0x0C);
  for (std::size_t i = 0; i < masks.size(); ++i) {
    single.core.out(kGraphicsIndex, 8);
    single.core.out(kGraphicsIndex + 1, masks[i]);
    single.core.write8({offsets[i], 0xA000}, 0x0C);
  }
  ASSERT_EQ(single.ticks_seen.size(), 3u);
  expect_same(columns_pc, single);
  expect_same(bytes_pc, single);
}

TEST(RegisterRunTrace, TracesEveryPortWriteOfTheRun) {
  Pc bulk, single;
  bulk.core.trace().enable();
  single.core.trace().enable();
  const std::vector<std::uint8_t> masks = {0x80, 0x40, 0xFF};
  const std::vector<std::uint16_t> offsets = {0, 80, 160};
  platform::Door& door = bulk.core;
  door.write_bytes_under_register(kGraphicsIndex, 8, masks, 0xA000, offsets, 0x0E);
  for (std::size_t i = 0; i < masks.size(); ++i) {
    single.core.out(kGraphicsIndex, 8);
    single.core.out(kGraphicsIndex + 1, masks[i]);
    single.core.write8({offsets[i], 0xA000}, 0x0E);
  }
  EXPECT_EQ(bulk.core.trace().lines(), single.core.trace().lines());
  EXPECT_EQ(bulk.core.trace().size(), 6u);
  expect_same(bulk, single);
}

TEST(PortPairs, AreTheSameAsTheirWritesOneByOne) {
  for (const bool traced : {false, true}) {
    Pc bulk, single;
    bulk.core.trace().enable(traced);
    single.core.trace().enable(traced);
    const platform::Door::PortPair pairs[] = {{5, 0x0A}, {7, 0x00}, {8, 0x3C}, {3, 0x18}};
    platform::Door& door = bulk.core;
    door.out_pairs(kGraphicsIndex, pairs);
    for (const auto& pair : pairs)
      single.gc(pair.index, pair.value);
    EXPECT_EQ(bulk.core.trace().lines(), single.core.trace().lines()) << traced;
    expect_same(bulk, single);
  }
}

TEST(PortPairs, DeliverATickThatFallsDueOnTheWay) {
  Pc bulk, single;
  for (Pc* pc : {&bulk, &single}) {
    const std::uint64_t to_tick = pc->core.clock().ns_to_next_tick();
    pc->core.advance_ns(to_tick - 3 * pc::VirtualClock::kStepNs);  // due at the third write
  }
  const platform::Door::PortPair pairs[] = {{8, 0x11}, {8, 0x22}, {8, 0x33}};
  platform::Door& door = bulk.core;
  door.out_pairs(kGraphicsIndex, pairs);
  for (const auto& pair : pairs)
    single.gc(pair.index, pair.value);
  ASSERT_EQ(single.ticks_seen.size(), 1u);
  expect_same(bulk, single);
}

}  // namespace
}  // namespace pcscreen
