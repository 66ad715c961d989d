// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc/core/machine_core.hpp"
#include "pc/sound/speaker.hpp"
#include "pc_test_calls.hpp"

// Fixed tables and timers of the emulated PC: the default DAC contents a program reads back
// after a mode set, the interval timer's counting modes, and the trace text of far calls.
namespace pcscreen::pc {
namespace {

using platform::Regs;
using namespace test_calls;

// --- the standard 256-colour DAC table ---

struct DacEntry {
  int index;
  std::uint8_t red, green, blue;
};

// Entries of the standard 256-colour table of IBM-compatible VGA firmware (6-bit values): the
// 16 CGA colours, 16 greys, then 9 rings of 24 hues (blue, magenta, red, yellow, green, cyan)
// at three intensities and three saturations, and 8 black.
const std::vector<DacEntry> kStandardDac{
    {0, 0x00, 0x00, 0x00},   {6, 0x2A, 0x15, 0x00},   {8, 0x15, 0x15, 0x15},
    {15, 0x3F, 0x3F, 0x3F},  {16, 0x00, 0x00, 0x00},  {17, 0x05, 0x05, 0x05},
    {23, 0x18, 0x18, 0x18},  {31, 0x3F, 0x3F, 0x3F},  {32, 0x00, 0x00, 0x3F},
    {33, 0x10, 0x00, 0x3F},  {36, 0x3F, 0x00, 0x3F},  {37, 0x3F, 0x00, 0x2F},
    {40, 0x3F, 0x00, 0x00},  {41, 0x3F, 0x10, 0x00},  {44, 0x3F, 0x3F, 0x00},
    {45, 0x2F, 0x3F, 0x00},  {48, 0x00, 0x3F, 0x00},  {49, 0x00, 0x3F, 0x10},
    {52, 0x00, 0x3F, 0x3F},  {53, 0x00, 0x2F, 0x3F},  {55, 0x00, 0x10, 0x3F},
    {56, 0x1F, 0x1F, 0x3F},  {64, 0x3F, 0x1F, 0x1F},  {79, 0x1F, 0x27, 0x3F},
    {80, 0x2D, 0x2D, 0x3F},  {92, 0x3F, 0x3F, 0x2D},  {103, 0x2D, 0x31, 0x3F},
    {104, 0x00, 0x00, 0x1C}, {116, 0x1C, 0x1C, 0x00}, {127, 0x00, 0x07, 0x1C},
    {128, 0x0E, 0x0E, 0x1C}, {151, 0x0E, 0x11, 0x1C}, {152, 0x14, 0x14, 0x1C},
    {175, 0x14, 0x16, 0x1C}, {176, 0x00, 0x00, 0x10}, {188, 0x10, 0x10, 0x00},
    {199, 0x00, 0x04, 0x10}, {200, 0x08, 0x08, 0x10}, {223, 0x08, 0x0A, 0x10},
    {224, 0x0B, 0x0B, 0x10}, {236, 0x10, 0x10, 0x0B}, {247, 0x0B, 0x0C, 0x10},
    {248, 0x00, 0x00, 0x00}, {255, 0x00, 0x00, 0x00}};

// The DAC as a program reads it back with 1017h.
std::vector<std::uint8_t> read_dac(Machine& m) {
  const FarPtr buffer{0x0000, 0x3000};
  video(m, Regs{.ax = 0x1017, .bx = 0, .cx = 256, .dx = buffer.offset, .es = buffer.segment});
  std::vector<std::uint8_t> dac(768);
  for (std::size_t i = 0; i < dac.size(); ++i)
    dac[i] = m.memory().read8(buffer.linear() + static_cast<std::uint32_t>(i));
  return dac;
}

struct DacMode {
  Adapter adapter;
  std::uint8_t mode;
  int first;  // entries from here on are the standard table
};

class DefaultDac : public testing::TestWithParam<DacMode> {};

TEST_P(DefaultDac, TheModeSetLoadsTheStandardTable) {
  const DacMode& c = GetParam();
  Machine m(MachineConfig::profile(c.adapter));
  set_mode(m, c.mode);
  const std::vector<std::uint8_t> dac = read_dac(m);
  for (const DacEntry& e : kStandardDac) {
    if (e.index < c.first) continue;
    const auto at = static_cast<std::size_t>(3 * e.index);
    EXPECT_EQ(dac[at], e.red) << "red of " << e.index;
    EXPECT_EQ(dac[at + 1], e.green) << "green of " << e.index;
    EXPECT_EQ(dac[at + 2], e.blue) << "blue of " << e.index;
  }
}

// The MCGA has no palette registers and loads the whole table; a VGA's 16-colour modes put the
// 64 EGA colours first.
INSTANTIATE_TEST_SUITE_P(Modes, DefaultDac,
                         testing::Values(DacMode{Adapter::kMcgaColour, 3, 0},
                                         DacMode{Adapter::kMcgaDigital, 1, 0},
                                         DacMode{Adapter::kVgaColour, 3, 64},
                                         DacMode{Adapter::kVgaColour, 0x12, 64}),
                         [](const testing::TestParamInfo<DacMode>& p) {
                           return std::string(adapter_name(p.param.adapter)) == "mcga-digital"
                                      ? "mcga_digital_mode" + std::to_string(p.param.mode)
                                      : std::string(adapter_name(p.param.adapter)) + "_mode" +
                                            std::to_string(p.param.mode);
                         });

// --- the interval timer's modes ---

struct TimerMode {
  std::uint8_t written;  // mode bits of the control word
  std::uint16_t count;   // 160 clocks after the gate opened on a count of 100
  bool output;
};

class TimerModes : public testing::TestWithParam<TimerMode> {
 protected:
  void out(std::uint16_t port, std::uint8_t value) { core.ports().out(port, value); }
  std::uint8_t in(std::uint16_t port) { return core.ports().in(port); }

  MachineCore core;
  Speaker speaker{core};
};

TEST_P(TimerModes, ModesSixAndSevenCountAsTwoAndThree) {
  const TimerMode& c = GetParam();
  out(0x61, 0x00);                                              // gate 2 low
  out(0x43, static_cast<std::uint8_t>(0xB0 | c.written << 1));  // counter 2, low then high
  out(0x42, 100);
  out(0x42, 0);
  out(0x61, 0x01);  // the gate opens: counting starts (modes 1 and 5 are triggered)
  core.advance_ns(160ull * 1'000'000'000ull / 1193182ull + 1);
  out(0x43, 0xC8);  // read back count and status of counter 2
  const std::uint8_t status = in(0x42);
  const std::uint16_t count = static_cast<std::uint16_t>(in(0x42) | (in(0x42) << 8));
  EXPECT_EQ(count, c.count);
  EXPECT_EQ(status, (c.output ? 0x80 : 0x00) | 0x30 | (c.written << 1))
      << "the mode bits as written, count loaded";
  EXPECT_EQ((in(0x61) & 0x20) != 0, c.output);
}

INSTANTIATE_TEST_SUITE_P(AllEight, TimerModes,
                         testing::Values(TimerMode{0, 65476, true}, TimerMode{1, 65476, true},
                                         TimerMode{2, 40, true}, TimerMode{3, 80, false},
                                         TimerMode{4, 65476, true}, TimerMode{5, 65476, true},
                                         TimerMode{6, 40, true}, TimerMode{7, 80, false}),
                         [](const testing::TestParamInfo<TimerMode>& p) {
                           return "mode" + std::to_string(p.param.written);
                         });

// --- the trace text of far calls ---

TEST(TraceText, AFarCallShowsTheRoutineItsArgumentsAndItsResult) {
  struct Call {
    std::vector<std::uint16_t> args;
    std::uint32_t result;
    std::string text;
  };
  const std::vector<Call> calls{
      {{}, 0x00000000, "call 1234:0056 () -> 0000:0000"},
      {{0x0001}, 0x0000ABCD, "call 1234:0056 (0001) -> 0000:abcd"},
      {{0x0010, 0xFFFF, 0x0000}, 0x2000FFF0, "call 1234:0056 (0010 ffff 0000) -> 2000:fff0"}};
  for (const Call& call : calls) {
    TraceEvent e;
    e.kind = TraceEvent::Kind::kFarCall;
    e.routine = FarPtr{0x0056, 0x1234};
    e.args = call.args;
    e.result = call.result;
    EXPECT_EQ(e.to_string(), call.text);
    e.depth = 2;
    EXPECT_EQ(e.to_string(), "    " + call.text) << "nested calls are indented";
  }
}

TEST(TraceText, ACallThroughTheDoorIsTracedAsItRan) {
  MachineCore core;
  const FarPtr routine =
      core.bind_far_routine("sum", [](std::span<const std::uint16_t> args) -> std::uint32_t {
        return 0x00010000u | static_cast<std::uint32_t>(args[0] + args[1]);
      });
  core.trace().enable();
  const std::uint16_t args[] = {0x0102, 0x0304};
  EXPECT_EQ(core.far_call(routine, args), 0x00010406u);
  ASSERT_EQ(core.trace().lines().size(), 1u) << core.trace().text();
  char expected[64];
  std::snprintf(expected, sizeof expected, "call %04x:%04x (0102 0304) -> 0001:0406",
                routine.segment, routine.offset);
  EXPECT_EQ(core.trace().lines()[0], expected);
}

}  // namespace
}  // namespace pcscreen::pc
