// SPDX-License-Identifier: MIT
// A restored session is the session as it was when the snapshot was taken: the same calls give
// the same trace, the same results, the same memory and the same devices as on a new session.
#include "host/session_snapshot.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/session.hpp"
#include "pc/video/vga.hpp"

namespace pcscreen::reliability {
namespace {

// What can be seen of a session from outside: every call's status, the trace, the host's
// counters, the memory, the planes, the clock, the screen and the devices.
struct Observed {
  std::vector<std::int32_t> results;
  std::string trace;
  std::vector<std::uint8_t> memory;
  std::vector<std::uint8_t> planes;
  std::uint64_t now_ns = 0;
  std::string screen;
  std::vector<std::size_t> host;
  std::vector<int> devices;
  std::vector<std::string> errors;
};

// A run that touches every part: start-up with options, drawing, regions, windows with pixels
// in handles, graphics and the band, keys, Ctrl+Break, the mouse, colours, the beep, ticks,
// the tick storm and failures of the host's services. `variant` changes its arguments.
std::vector<std::int32_t> busy_run(host::Session& s, int variant) {
  host::Client& c = s.client();
  pc::Machine& m = s.machine();
  std::vector<std::int32_t> r;
  const auto v = static_cast<std::uint16_t>(variant);
  s.host().fail_alloc_call(3 + v % 2);
  r.push_back(c.init(variant % 2 == 0 ? "M" : "MF"));
  r.push_back(c.fill_rect(0, 0, 80, 25, 'a' + v, 0x1700));
  r.push_back(c.write_text(v, 3, "snapshot", 0x4E00));
  const FarPtr region = c.save_region(2, 2, 10, 5);
  r.push_back(static_cast<std::int32_t>(region.packed()));
  r.push_back(c.scroll_up(0, 0, 40, 10, ' ', 0x0700));
  const std::uint32_t size = c.measure_window(5, 5, 30, 10, 4);
  const FarPtr record = s.host().program_alloc(size);
  r.push_back(c.open_window(record, 0x3F00));
  r.push_back(c.swap_window(record));
  s.host().fail_next_handle_lock();
  r.push_back(c.swap_window(record));
  r.push_back(c.xor_band(v * 8, 40, 100, 20));
  r.push_back(c.set_cursor(4, 4));
  m.advance_ticks(4);
  m.clock().set_tick_storm(true);
  r.push_back(c.write_text(0, 0, "storm", 0x1F00));
  m.clock().set_tick_storm(false);
  m.keyboard().type_text("ok");
  m.keyboard().ctrl_break();
  r.push_back(c.get_key());
  r.push_back(c.key_ready());
  m.mouse().move_to_cell(10 + variant, 12);
  m.mouse().press(pc::MouseButton::kLeft);
  const MouseState mouse = c.mouse_state();
  r.push_back(mouse.column);
  r.push_back(c.mouse_click().button);
  r.push_back(c.set_color(3, ColourTriple{10, 20, static_cast<std::uint16_t>(30 + v)}));
  r.push_back(c.get_color(3).red);
  r.push_back(c.beep());
  r.push_back(c.close_window(record));
  r.push_back(c.restore_region(region, 1, 1));
  r.push_back(static_cast<std::int32_t>(s.host().break_flag()));
  r.push_back(c.suspend());
  r.push_back(c.init("G"));
  r.push_back(c.terminate());
  r.push_back(c.init("M"));
  const FarPtr kept = s.host().program_alloc(c.measure_window(1, 1, 20, 6, 4));
  r.push_back(c.open_window(kept, 0x7000));
  r.push_back(c.swap_window(kept));
  // A second graphics window keeps the pixels of the first in handles.
  const FarPtr above = s.host().program_alloc(c.measure_window(3, 3, 20, 6, 4));
  r.push_back(c.open_window(above, 0x1F00));
  r.push_back(c.swap_window(above));
  // Left behind on purpose, below the driver: keys in the buffer, the mouse moved and held, a
  // new date, display codes, CRTC and mode control registers written directly, the status
  // port's phase, the speaker's counter and gate.
  m.keyboard().type_text("left");
  m.mouse().move_to_cell(3 + variant, 7);
  m.mouse().press(pc::MouseButton::kRight);
  platform::Regs date{.ax = 0x2B00, .cx = static_cast<std::uint16_t>(1995 + variant), .dx = 0x0509};
  m.interrupt(0x21, date);
  platform::Regs codes{.ax = 0x1A01, .bx = 0x0B07};
  m.interrupt(0x10, codes);
  for (const std::uint16_t base : {0x3B4, 0x3D4}) {
    m.out(base, 0x0C);
    m.out(static_cast<std::uint16_t>(base + 1), static_cast<std::uint8_t>(0x11 + v));
    m.out(static_cast<std::uint16_t>(base + 4), 0x09);
    m.out(static_cast<std::uint16_t>(base + 5), 0x15);
  }
  m.in(0x3DA);
  m.in(0x3BA);
  m.out(0x43, 0xB6);
  m.out(0x42, 0x34);
  m.out(0x61, 0x03);
  m.out(0x3C0, 0x31);
  m.out(0x3C8, 0x05);
  m.out(0x3C9, 0x3F);
  m.out(0x3C4, 0x02);
  m.out(0x3CE, 0x05);
  m.disable_interrupts();
  const std::array<std::uint8_t, 3> held{0x1E, 0x9E, 0x30};
  m.keyboard().send_scan_codes(held);
  return r;
}

// Reads, through the door as a program makes them, of every device's state.
std::vector<std::uint32_t> probe(pc::Machine& m) {
  std::vector<std::uint32_t> seen;
  const auto call = [&](std::uint8_t vector, platform::Regs regs) {
    m.interrupt(vector, regs);
    seen.insert(seen.end(), {regs.ax, regs.bx, regs.cx, regs.dx});
  };
  call(0x21, {.ax = 0x2A00});
  call(0x10, {.ax = 0x1A00});
  call(0x10, {.ax = 0x0F00});
  call(0x10, {.ax = 0x0300});
  call(0x16, {.ax = 0x0100});
  call(0x33, {.ax = 0x0003});
  call(0x33, {.ax = 0x0005, .bx = 1});
  for (const std::uint16_t port :
       {0x64, 0x60, 0x3B4, 0x3D4, 0x3B8, 0x3D8, 0x3D9, 0x3C4, 0x3CE, 0x61})
    seen.push_back(m.in(port));
  for (const std::uint16_t base : {0x3B4, 0x3D4}) {
    for (std::uint8_t i = 0; i < 0x19; ++i) {
      m.out(base, i);
      seen.push_back(m.in(static_cast<std::uint16_t>(base + 1)));
    }
  }
  for (int k = 0; k < 3; ++k) {
    seen.push_back(m.in(0x3DA));
    seen.push_back(m.in(0x3BA));
  }
  m.out(0x43, 0x80);
  seen.push_back(m.in(0x42));
  seen.push_back(m.in(0x42));
  m.out(0x3C7, 0x05);
  for (int k = 0; k < 3; ++k)
    seen.push_back(m.in(0x3C9));
  seen.push_back(m.in(0x3C1));
  seen.push_back(m.mode_control().value_or(0xFFFF));
  seen.push_back(m.colour_select().value_or(0xFFFF));
  seen.push_back(m.cursor_shape());
  seen.push_back(static_cast<std::uint32_t>(m.speaker().tones().size()));
  return seen;
}

Observed observe(host::Session& s, std::vector<std::int32_t> results) {
  pc::Machine& m = s.machine();
  Observed o;
  o.results = std::move(results);
  o.trace = m.trace().text();
  o.memory.resize(pc::AddressSpace::kSize);
  for (std::uint32_t i = 0; i < pc::AddressSpace::kSize; ++i)
    o.memory[i] = m.memory().read8(i);
  if (m.vga() != nullptr) {
    for (unsigned p = 0; p < 4; ++p)
      for (std::uint32_t i = 0; i < 0x10000; ++i)
        o.planes.push_back(m.vga()->plane_byte(p, static_cast<std::uint16_t>(i)));
  }
  o.now_ns = m.clock().now_ns();
  o.screen = m.screen_text();
  const host::HostCallCounts& k = s.host().calls();
  o.host = {s.host().live_blocks(), s.host().live_handles(), k.alloc,       k.free,
            k.handle_alloc,         k.handle_free,           k.handle_lock, k.handle_unlock};
  o.devices = {m.mouse().x(),
               m.mouse().y(),
               m.mouse().buttons(),
               m.mouse().visibility_counter(),
               static_cast<int>(m.keyboard().buffered()),
               m.cursor_shape(),
               static_cast<int>(m.speaker().tones().size())};
  o.errors = s.host().errors();
  return o;
}

// The second run on a restored session against the same run on a new one.
Observed run_traced(host::Session& s, int variant) {
  s.machine().trace().clear();
  s.machine().trace().enable();
  std::vector<std::int32_t> results = busy_run(s, variant);
  return observe(s, std::move(results));
}

class SessionSnapshotProfiles : public ::testing::TestWithParam<pc::Adapter> {};

TEST_P(SessionSnapshotProfiles, ARestoredSessionBehavesAsANewOne) {
  pc::MachineConfig config = pc::MachineConfig::profile(GetParam());
  config.mouse_buttons = 2;
  host::Session used(config);
  const host::SessionSnapshot fresh(used);
  busy_run(used, 1);
  fresh.restore(used);
  host::Session brand_new(config);
  EXPECT_EQ(probe(used.machine()), probe(brand_new.machine()));
  EXPECT_EQ(used.client().version_pointer(), brand_new.client().version_pointer());
  EXPECT_EQ(used.client().last_frame().size(), brand_new.client().last_frame().size());
  const Observed restored = run_traced(used, 2);
  const Observed expected = run_traced(brand_new, 2);
  EXPECT_EQ(restored.results, expected.results);
  EXPECT_EQ(restored.trace, expected.trace);
  EXPECT_TRUE(restored.memory == expected.memory);
  EXPECT_TRUE(restored.planes == expected.planes);
  EXPECT_EQ(restored.now_ns, expected.now_ns);
  EXPECT_EQ(restored.screen, expected.screen);
  EXPECT_EQ(restored.host, expected.host);
  EXPECT_EQ(restored.devices, expected.devices);
  EXPECT_EQ(restored.errors, expected.errors);
}

INSTANTIATE_TEST_SUITE_P(AllProfiles, SessionSnapshotProfiles,
                         ::testing::Values(pc::Adapter::kMda, pc::Adapter::kHercules,
                                           pc::Adapter::kCga, pc::Adapter::kEgaColour,
                                           pc::Adapter::kEgaMono, pc::Adapter::kEgaCgaMonitor,
                                           pc::Adapter::kMcgaColour, pc::Adapter::kMcgaMono,
                                           pc::Adapter::kMcgaDigital, pc::Adapter::kVgaColour,
                                           pc::Adapter::kVgaMono));

// A snapshot of a started driver, restored after a run that ended it, starts where the
// snapshot was: the images, vectors and blink hook of that moment, nothing of the run.
TEST(SessionSnapshot, AStartedSessionComesBackStarted) {
  host::Session used;
  ASSERT_EQ(used.client().init("G"), 0);
  used.client().fill_rect(0, 0, 80, 25, 'x', 0x1E00);
  const host::SessionSnapshot started(used);
  for (int round = 0; round < 3; ++round) {
    busy_run(used, round);
    started.restore(used);
  }
  const Observed restored = [&] {
    used.machine().trace().enable();
    used.client().write_text(1, 1, "again", 0x2F00);
    used.client().terminate();
    return observe(used, {used.client().status()});
  }();

  host::Session brand_new;
  ASSERT_EQ(brand_new.client().init("G"), 0);
  brand_new.client().fill_rect(0, 0, 80, 25, 'x', 0x1E00);
  brand_new.machine().trace().enable();
  brand_new.client().write_text(1, 1, "again", 0x2F00);
  brand_new.client().terminate();
  const Observed expected = observe(brand_new, {brand_new.client().status()});
  EXPECT_EQ(restored.trace, expected.trace);
  EXPECT_TRUE(restored.memory == expected.memory);
  EXPECT_TRUE(restored.planes == expected.planes);
  EXPECT_EQ(restored.host, expected.host);
  EXPECT_EQ(restored.devices, expected.devices);
}

// Snapshots taken at different times go back in any order: the restore of the booted one
// forgets the routines bound at start-up, and the started one brings them back.
TEST(SessionSnapshot, SnapshotsOfOneSessionGoBackInAnyOrder) {
  host::Session used;
  const host::SessionSnapshot booted(used);
  ASSERT_EQ(used.client().init("G"), 0);
  const host::SessionSnapshot started(used);
  booted.restore(used);
  started.restore(used);
  used.machine().keyboard().ctrl_break();
  used.machine().advance_ticks(7);
  EXPECT_EQ(used.host().break_flag(), 1);
  EXPECT_EQ(used.client().terminate(), 0);
  EXPECT_TRUE(used.host().errors().empty());
}

TEST(SessionSnapshot, GoesBackOnlyIntoItsOwnSession) {
  host::Session a;
  host::Session b;
  const host::SessionSnapshot snapshot(a);
  EXPECT_THROW(snapshot.restore(b), std::logic_error);
  const pc::MachineSnapshot machine(a.machine());
  EXPECT_THROW(machine.restore(b.machine()), std::logic_error);
}

}  // namespace
}  // namespace pcscreen::reliability
