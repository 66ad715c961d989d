// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bios_calls.hpp"
#include "host/session.hpp"
#include "pc/core/address_space.hpp"
#include "pcscreen/function_codes.hpp"

// Every function that takes a far pointer, called with 0000:0000 in its place: no result goes
// through the pointer (on a PC, address 0 is the interrupt vector table) and no argument is read
// from it. The same call with a real pointer is the reference: the vector table must come out
// exactly as it does there, and that call must write its result, so the null case can fail.
namespace pcscreen::driver {
namespace {

constexpr std::uint8_t kMark = 0x6B;
constexpr std::uint16_t kBufferBytes = 256;

// One argument of the frame: a word, a pointer that is null in the case under test and a
// marked host buffer in the reference call, or the host's service table.
struct Arg {
  enum Kind { kWord, kPointer, kServices } kind;
  std::uint16_t value = 0;
};
constexpr Arg w(std::uint16_t v) {
  return {Arg::kWord, v};
}
constexpr Arg kPtr{Arg::kPointer};
constexpr Arg kServices{Arg::kServices};

struct Forbidden {
  std::uint8_t vector;
  std::uint16_t ax;
};

struct NullCase {
  const char* what;
  std::int16_t code;
  std::vector<Arg> args;
  bool started;                        // on a started driver; else the first FN_INIT
  bool writes_result;                  // the reference call changes the buffer
  std::optional<Forbidden> forbidden;  // a call that data read through the pointer would cause
  bool does_nothing = false;           // documented to change nothing at all with a null pointer
};

using Table = std::array<std::uint8_t, 0x400>;

struct CallRun {
  Table vectors_before{};
  Table vectors_after{};
  bool buffer_changed = false;
  bool memory_changed = false;
  std::vector<pc::TraceEvent> events;
};

// Conventional memory (vector table, BIOS data, DOS, the driver's data, the host's memory and
// arena) and text memory: everything a stray write could reach but the planes.
std::vector<std::uint8_t> ram_image(const pc::Machine& m) {
  std::vector<std::uint8_t> image;
  for (const auto& [first, length] :
       {std::pair<std::uint32_t, std::size_t>{0, 0xA0000}, {0xB0000, 0x10000}}) {
    const auto part = m.memory().const_span(first, length);
    EXPECT_EQ(part.size(), length);
    image.insert(image.end(), part.begin(), part.end());
  }
  return image;
}

Table vector_table(pc::Machine& m) {
  Table t;
  for (std::uint32_t i = 0; i < t.size(); ++i)
    t[i] = m.memory().read8(i);
  return t;
}

CallRun run_call(const NullCase& c, bool null_pointers) {
  pc::MachineConfig config;
  config.mouse_buttons = 2;
  host::Session session(config);
  if (c.started) {
    EXPECT_EQ(session.client().init("M"), 0);  // with the mouse
  }
  session.machine().keyboard().store_key(0x1C0D);  // FN_GET_KEY finds a key waiting
  const FarPtr buffer = session.host().program_alloc(kBufferBytes);
  for (std::uint16_t i = 0; i < kBufferBytes; ++i)
    session.machine().memory().write8(buffer.plus(i).linear(), kMark);

  std::vector<std::uint16_t> frame{static_cast<std::uint16_t>(c.code)};
  for (const Arg& a : c.args) {
    switch (a.kind) {
      case Arg::kWord:
        frame.push_back(a.value);
        break;
      case Arg::kPointer: {
        const FarPtr p = null_pointers ? FarPtr{} : buffer;
        frame.push_back(p.offset);
        frame.push_back(p.segment);
        break;
      }
      case Arg::kServices:
        frame.push_back(session.host().services().offset);
        frame.push_back(session.host().services().segment);
        break;
    }
  }
  CallRun r;
  r.vectors_before = vector_table(session.machine());
  const std::vector<std::uint8_t> memory_before = ram_image(session.machine());
  session.machine().trace().enable();
  session.client().call(frame);
  r.events = session.machine().trace().events();
  r.vectors_after = vector_table(session.machine());
  r.memory_changed = ram_image(session.machine()) != memory_before;
  for (std::uint16_t i = 0; i < kBufferBytes; ++i) {
    if (session.machine().memory().read8(buffer.plus(i).linear()) != kMark) r.buffer_changed = true;
  }
  return r;
}

class NullResultPointer : public ::testing::TestWithParam<NullCase> {};

TEST_P(NullResultPointer, LeavesTheVectorTableAsTheCallWithARealPointerDoes) {
  const NullCase& c = GetParam();
  const CallRun reference = run_call(c, false);
  const CallRun null = run_call(c, true);
  EXPECT_EQ(reference.buffer_changed, c.writes_result) << "the reference call's result";
  for (std::size_t i = 0; i < null.vectors_after.size(); ++i) {
    ASSERT_EQ(null.vectors_after[i], reference.vectors_after[i])
        << "vector table byte " << i << " (0000:" << std::hex << i << ")";
  }
  if (c.started) {
    EXPECT_TRUE(null.vectors_after == null.vectors_before) << "a started driver sets no vector";
  }
  if (c.does_nothing) {
    EXPECT_FALSE(null.memory_changed) << "nothing in memory changes";
  }
  if (c.forbidden) {
    for (const pc::TraceEvent& e : null.events) {
      if (e.kind != pc::TraceEvent::Kind::kInterrupt || e.depth != 0) continue;
      EXPECT_FALSE(e.vector == c.forbidden->vector && e.in.ax == c.forbidden->ax)
          << "int " << std::hex << int{e.vector} << " ax=" << e.in.ax
          << " made from data at 0000:0000";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryPointerArgument, NullResultPointer,
    ::testing::Values(
        NullCase{"init_version", FN_INIT, {kPtr, kServices, kPtr}, false, true, {}},
        NullCase{"repeated_init", FN_INIT, {kPtr, kServices, kPtr}, true, true, {}},
        NullCase{"screen_info", FN_GET_SCREEN_INFO, {kPtr}, true, true, {}, true},
        NullCase{"write_text", FN_WRITE_TEXT, {w(0), w(0), w(8), kPtr, w(0x0700)}, true, false, {}},
        NullCase{"read_text", FN_READ_TEXT, {w(0), w(0), w(40), kPtr}, true, true, {}, true},
        NullCase{"measure_window",
                 FN_MEASURE_WINDOW,
                 {w(2), w(2), w(10), w(5), w(0), kPtr},
                 true,
                 true,
                 {}},
        NullCase{"open_window", FN_OPEN_WINDOW, {kPtr, w(0x0700)}, true, true, {}, true},
        NullCase{"swap_window", FN_SWAP_WINDOW, {kPtr}, true, true, {}, true},
        NullCase{"close_window", FN_CLOSE_WINDOW, {kPtr}, true, false, {}, true},
        NullCase{"get_key", FN_GET_KEY, {kPtr}, true, true, {}},
        NullCase{"key_ready", FN_KEY_READY, {kPtr}, true, true, {}, true},
        NullCase{"mouse_state", FN_MOUSE_STATE, {kPtr}, true, true, {}},
        NullCase{"mouse_click", FN_MOUSE_CLICK, {kPtr}, true, true, {}, true},
        NullCase{"mouse_shape", FN_MOUSE_SHAPE, {kPtr}, true, false, Forbidden{0x33, 0x000A}, true},
        NullCase{"draw_image", FN_DRAW_IMAGE, {w(0), w(0), w(8), w(4), kPtr}, true, false, {}},
        NullCase{"image_lost", FN_IMAGE_LOST, {kPtr}, true, true, {}, true},
        NullCase{
            "attrs_differ", FN_ATTRS_DIFFER, {kPtr, w(0x1700), w(0x1200)}, true, true, {}, true},
        NullCase{"attr_visible", FN_ATTR_VISIBLE, {kPtr, w(0x1700)}, true, true, {}, true},
        NullCase{"adjust_attr", FN_ADJUST_ATTR, {kPtr}, true, true, {}, true},
        NullCase{
            "save_region", FN_SAVE_REGION, {w(0), w(0), w(4), w(2), kPtr}, true, true, {}, true},
        NullCase{"restore_region", FN_RESTORE_REGION, {kPtr, w(0), w(0)}, true, false, {}, true},
        NullCase{"get_color", FN_GET_COLOR, {w(1), kPtr}, true, true, {}, true},
        NullCase{
            "set_color", FN_SET_COLOR, {w(1), kPtr}, true, false, Forbidden{0x10, 0x1010}, true}),
    [](const ::testing::TestParamInfo<NullCase>& p) { return std::string(p.param.what); });

// Address 0 may hold bytes that look like a window record; a null record is still no record.
TEST(NullWindowRecord, SwapAndCloseIgnoreARecordLookalikeAtAddressZero) {
  host::Session session;
  ASSERT_EQ(session.client().init(""), 0);
  session.client().write_text(0, 0, "AB", 0x1700);
  const std::uint32_t size = session.client().measure_window(0, 0, 1, 1, 0);
  ASSERT_LE(size, 0x1Cu) << "the lookalike must stay within vectors 0-6";
  const FarPtr record = session.host().program_alloc(size);
  session.client().open_window(record, 0x7000);
  // The exceptions' vectors 0-6 are never taken here; they hold a copy of the open record.
  pc::AddressSpace& memory = session.machine().memory();
  for (std::uint32_t i = 0; i < size; ++i)
    memory.write8(i, memory.read8(record.plus(static_cast<std::uint16_t>(i)).linear()));

  const auto image = [&] { return ram_image(session.machine()); };
  const std::vector<std::uint8_t> before = image();
  for (const std::int16_t code : {FN_SWAP_WINDOW, FN_CLOSE_WINDOW}) {
    const std::uint16_t frame[] = {static_cast<std::uint16_t>(code), 0, 0};
    session.client().call(frame);
    EXPECT_TRUE(image() == before) << "code " << code << " changed memory";
  }
  // The real record swaps: the same call with its address changes the screen.
  session.client().swap_window(record);
  EXPECT_FALSE(image() == before);
}

}  // namespace
}  // namespace pcscreen::driver
