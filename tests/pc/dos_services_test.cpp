// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "pc/core/machine.hpp"
#include "pc_test_calls.hpp"

namespace pcscreen::pc {
namespace {

using platform::Regs;
using test_calls::dos;
using test_calls::video;

// Calls the emulated DOS and video BIOS through registers and checks the answers. desqview_test
// makes the DOS set-date call with month 51h and day 53h in DX, which no calendar has: a plain
// machine refuses it with FFh in AL, while one with desqview.present set answers with its version
// in BX.
Regs desqview_test(Machine& m) {
  return dos(m, Regs{.ax = 0x2B01, .cx = 0x4445, .dx = 0x5153});
}

TEST(Desqview, AbsentTheTestIsAnInvalidDate) {
  Machine m;
  const Regs r = desqview_test(m);
  EXPECT_EQ(r.al(), 0xFF);
  // The video BIOS knows no function FEh: ES:DI come back as they went.
  const Regs v = video(m, Regs{.ax = 0xFE00, .di = 0x0000, .es = 0xB800});
  EXPECT_EQ(v.es, 0xB800);
  EXPECT_EQ(v.di, 0x0000);
}

TEST(Desqview, PresentItAnswersWithItsVersionAndBuffer) {
  MachineConfig c;
  c.desqview = {.present = true, .version = 0x021F, .buffer_segment = 0x9A00};
  Machine m(c);
  const Regs r = desqview_test(m);
  EXPECT_NE(r.al(), 0xFF);
  EXPECT_EQ(r.bx, 0x021F);
  const Regs v = video(m, Regs{.ax = 0xFE00, .di = 0x0000, .es = 0xB800});
  EXPECT_EQ(v.es, 0x9A00);
  EXPECT_EQ(v.di, 0x0000);
}

TEST(Dos, AValidDateIsSetAndReadBack) {
  Machine m;
  // DH is the month and DL the day, so 060Fh is 15 June.
  EXPECT_EQ(dos(m, Regs{.ax = 0x2B00, .cx = 1995, .dx = 0x060F}).al(), 0);
  const Regs r = dos(m, Regs{.ax = 0x2A00});
  EXPECT_EQ(r.cx, 1995);
  EXPECT_EQ(r.dx, 0x060F);
  EXPECT_EQ(dos(m, Regs{.ax = 0x2B00, .cx = 1995, .dx = 0x021E}).al(), 0xFF);  // 30 February
}

TEST(Dos, Version) {
  // The temporary Machine lives until the whole expression ends, which is long enough for the
  // call.
  EXPECT_EQ(dos(*std::make_unique<Machine>(), Regs{.ax = 0x3000}).al(), 5);
}

}  // namespace
}  // namespace pcscreen::pc
