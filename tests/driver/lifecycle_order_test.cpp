// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "screen/text_session.hpp"

namespace pcscreen::driver::testing {
namespace {

using screen::testing::cell;
using screen::testing::TextSession;

// Always four upper-case digits with leading zeros, so 0x7 becomes "0007"; the expected lines
// below are compared as text and depend on this form.
std::string hex4(std::uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// The video BIOS functions that start-up and shutdown call themselves; detection, the graphics
// probe and the attribute set-up make calls of their own, which other tests follow.
bool lifecycle_video_call(std::uint8_t ah) {
  // Calls with any other AH are dropped by `take_calls`, so a new kind of BIOS call in start-up or
  // shutdown stays out of the comparison until its number is added here.
  static const std::set<std::uint8_t> functions{0x00, 0x01, 0x02, 0x03, 0x06,
                                                0x08, 0x0F, 0x1C, 0xFE};
  return functions.contains(ah);
}

// One line per interrupt or host call the driver made itself, with the registers that carry
// the call's arguments.
std::string describe(pc::Machine& machine, const pc::TraceEvent& e) {
  if (e.kind == pc::TraceEvent::Kind::kFarCall) return "call " + machine.routine_name(e.routine);
  const platform::Regs& r = e.in;
  // Every interrupt but 0x21 is labelled as int 10, which holds because `take_calls` passes on no
  // other vectors.
  std::string line = (e.vector == 0x21 ? "int 21 ax=" : "int 10 ax=") + hex4(r.ax);
  const auto add = [&](const char* name, std::uint16_t value) {
    line += std::string(" ") + name + "=" + hex4(value);
  };
  if (e.vector == 0x21) {
    // Other DOS calls show AX alone, so the handler address given when a vector is set is not
    // compared.
    if (r.ax == 0x2B01) {
      add("cx", r.cx);
      add("dx", r.dx);
    }
    return line;
  }
  // For 0x1C the buffer address in ES:BX is left out of the line; the last test in the file checks
  // it instead. Functions 0x00 and 0x0F fall to the default and show AX alone.
  switch (r.ah()) {
    case 0x01:
    case 0x1C:
      add("cx", r.cx);
      break;
    case 0x02:
      add("bx", r.bx);
      add("dx", r.dx);
      break;
    case 0x03:
    case 0x08:
      add("bx", r.bx);
      break;
    case 0x06:
      add("bx", r.bx);
      add("cx", r.cx);
      add("dx", r.dx);
      break;
    case 0xFE:
      add("es", r.es);
      add("di", r.di);
      break;
    default:
      break;
  }
  return line;
}

// Keeps the order of the trace and empties it at the end, so each result covers just the calls
// since the previous one.
std::vector<std::string> take_calls(pc::Machine& machine) {
  std::vector<std::string> calls;
  for (const pc::TraceEvent& e : machine.trace().events()) {
    // Deeper events were made from within another traced call, not by the driver directly.
    if (e.depth != 0) continue;
    const bool dos = e.kind == pc::TraceEvent::Kind::kInterrupt && e.vector == 0x21;
    const bool video = e.kind == pc::TraceEvent::Kind::kInterrupt && e.vector == 0x10 &&
                       lifecycle_video_call(e.in.ah());
    if (dos || video || e.kind == pc::TraceEvent::Kind::kFarCall) {
      calls.push_back(describe(machine, e));
    }
  }
  machine.trace().clear();
  return calls;
}

using Calls = std::vector<std::string>;

// Each vector is read (AH 35) before it is replaced (AH 25), since the old handler must be known
// to be put back later. `kGiveBack` therefore has only the two AH 25 calls.
const Calls kHook{"int 21 ax=351B", "int 21 ax=251B", "int 21 ax=3523", "int 21 ax=2523"};
const Calls kTwoAllocs{"call host alloc", "call host alloc"};
// The order matters to the comparison: cursor first, then both vectors, then the two blocks of
// `kTwoAllocs`.
const Calls kGiveBack{"int 10 ax=0200 bx=0000 dx=1900",  // the cursor below the 25 rows
                      "int 21 ax=251B", "int 21 ax=2523", "call host free", "call host free"};

// Joins the parts into one flat list in the order given; an empty part adds nothing.
Calls join(std::initializer_list<Calls> parts) {
  Calls all;
  for (const Calls& part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The driver's own calls, in order, through one whole life: start-up, a repeated FN_INIT while
// started, suspend, resume and terminate.
struct OrderCase {
  const char* name;
  // The video mode the machine is in before the first FN_INIT.
  std::uint8_t entry_mode;
  // When false, the machine's state blocks are removed, so the driver still asks with 1C00 but no
  // 1C01 save follows.
  bool state_save;
  bool desqview;
  // The calls expected in each stage; an empty list means that the stage must make none of the
  // recorded calls.
  Calls first_init, repeated_init, suspend, resume, terminate;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

class LifecycleOrder : public ::testing::TestWithParam<OrderCase> {};

// All five stages run on one session, so each depends on the state left by the one before.
// `take_calls` after each stage keeps their calls apart.
TEST_P(LifecycleOrder, BiosAndHostCallsComeInTheirOrder) {
  const OrderCase& c = GetParam();
  pc::MachineConfig config = pc::MachineConfig::profile(pc::Adapter::kVgaColour);
  config.video_mode = c.entry_mode;
  if (!c.state_save) config.state_blocks.reset();
  config.desqview.present = c.desqview;
  TextSession s(config);
  // A text row is 80 cells of 2 bytes, 160 in all, so this is column 0 of row 5. Its attribute
  // 0x1E must come back as bx=1E00 in `kRestoreTail`, proving that the sampled colour is used to
  // clear the screen.
  s.machine.memory().write16(0xB8000 + 5 * 160, cell(' ', 0x1E));  // sampled at row 5
  // Read before the driver starts, so that it is the cursor shape found on entry and not one set
  // later.
  const std::uint16_t shape = s.machine.bios_word(0x60);
  s.machine.trace().enable();

  ASSERT_EQ(s.client.init(""), 0);
  EXPECT_EQ(take_calls(s.machine), c.first_init) << "first FN_INIT";
  ASSERT_EQ(s.client.init(""), 0);
  EXPECT_EQ(take_calls(s.machine), c.repeated_init) << "FN_INIT while started";
  s.client.suspend();
  EXPECT_EQ(take_calls(s.machine), c.suspend) << "FN_SUSPEND";
  ASSERT_EQ(s.client.init(""), 0);
  EXPECT_EQ(take_calls(s.machine), c.resume) << "FN_INIT while suspended";
  s.client.terminate();
  Calls terminate = c.terminate;
  for (std::string& line : terminate) {
    // "shape" stands in the expected lists for a cursor call whose CX is known only once the
    // machine exists.
    if (line == "shape") line = "int 10 ax=0100 cx=" + hex4(shape);
  }
  EXPECT_EQ(take_calls(s.machine), terminate) << "FN_TERMINATE";
}

// DX holds the row in its high byte and the column in its low one, so 0500 is row 5, column 0, the
// cell the test prepared.
const Calls kSampleRowFive{"int 10 ax=0F00", "int 10 ax=0200 bx=0000 dx=0500",
                           "int 10 ax=0800 bx=0000"};
// Homes the cursor, then clears with function 06, where AL of 0 blanks the window and BH gives the
// attribute.
const Calls kRestoreTail{"int 10 ax=0200 bx=0000 dx=0000",
                         "int 10 ax=0600 bx=1E00 cx=0000 dx=1950"};
const Calls kDesqviewBuffer{"int 10 ax=FE00 es=B800 di=0000"};

// In "saved_state" the machine is already in mode 3, so no mode is set, and 1C01 at the start is
// answered by 1C02 at the end. "mode_and_shape" enters in mode 2 without state saving: each
// FN_INIT sets mode 3, and terminating sets mode 2 and the cursor shape again. In "desqview" the
// state functions are not called although the machine has them, and each FN_INIT asks for the
// buffer address.
INSTANTIATE_TEST_SUITE_P(Paths, LifecycleOrder,
                         ::testing::Values(
                             OrderCase{
                                 "saved_state",
                                 3,
                                 true,
                                 false,
                                 join({{"int 21 ax=2B01 cx=4445 dx=5153", "int 10 ax=1C00 cx=0007",
                                        "int 10 ax=1C01 cx=0007"},
                                       kSampleRowFive,
                                       kHook,
                                       kTwoAllocs}),
                                 {},
                                 kGiveBack,
                                 join({kHook, kTwoAllocs}),
                                 join({kGiveBack, {"int 10 ax=1C02 cx=0007"}, kRestoreTail}),
                             },
                             OrderCase{
                                 "mode_and_shape",
                                 2,
                                 false,
                                 false,
                                 join({{"int 21 ax=2B01 cx=4445 dx=5153", "int 10 ax=1C00 cx=0007",
                                        "int 10 ax=0300 bx=0000"},
                                       kSampleRowFive,
                                       {"int 10 ax=0003"},
                                       kHook,
                                       kTwoAllocs}),
                                 {"int 10 ax=0003"},
                                 kGiveBack,
                                 join({{"int 10 ax=0003"}, kHook, kTwoAllocs}),
                                 join({kGiveBack, {"int 10 ax=0002", "shape"}, kRestoreTail}),
                             },
                             OrderCase{
                                 "desqview",
                                 3,
                                 true,
                                 true,
                                 join({{"int 21 ax=2B01 cx=4445 dx=5153", "int 10 ax=0300 bx=0000"},
                                       kSampleRowFive,
                                       kDesqviewBuffer,
                                       kHook,
                                       kTwoAllocs}),
                                 kDesqviewBuffer,
                                 kGiveBack,
                                 join({kDesqviewBuffer, kHook, kTwoAllocs}),
                                 join({kGiveBack, {"int 10 ax=0003", "shape"}, kRestoreTail}),
                             }),
                         [](const auto& test) { return std::string(test.param.name); });

// The saved state goes back from the buffer it was saved into.
TEST(LifecycleOrderSavedState, IsRestoredFromTheBufferItWasSavedInto) {
  TextSession s;
  // Enabled before the start, because the save happens during FN_INIT.
  s.machine.trace().enable();
  s.start();
  s.client.terminate();
  std::vector<FarPtr> buffers;
  for (const pc::TraceEvent& e : s.machine.trace().events()) {
    if (e.depth == 0 && e.kind == pc::TraceEvent::Kind::kInterrupt && e.vector == 0x10 &&
        (e.in.ax == 0x1C01 || e.in.ax == 0x1C02)) {
      // The buffer is passed in ES:BX, and FarPtr takes the offset first.
      buffers.push_back(FarPtr{e.in.bx, e.in.es});
    }
  }
  // One save and one restore; the check also guards the two indexes below.
  ASSERT_EQ(buffers.size(), 2u);
  EXPECT_EQ(buffers[0], buffers[1]);
  // Two null pointers would pass the equality check, so that case is excluded separately.
  EXPECT_FALSE(buffers[0].is_null());
}

}  // namespace
}  // namespace pcscreen::driver::testing
