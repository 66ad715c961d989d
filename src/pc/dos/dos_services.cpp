// SPDX-License-Identifier: MIT
#include "pc/dos/dos_services.hpp"

#include "pc/core/machine_fault.hpp"

namespace pcscreen::pc {

using platform::Regs;

namespace {

// Answers interrupt 21h from a few DOS functions and a date kept in the object. install() has to
// run first: it points vector 21h at service(), which picks the function by AH and answers in the
// caller's registers, and vector 23h at a handler that throws a MachineFault. check_ctrl_c() reads
// keys through interrupt 16h and then issues 23h.
constexpr std::uint16_t kDesqviewCx = 0x4445;  // "DE"
constexpr std::uint16_t kDesqviewDx = 0x5153;  // "SQ"
constexpr std::uint8_t kKeyboardVector = 0x16;

bool leap(unsigned year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned days_in(unsigned year, unsigned month) {
  constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

}  // namespace

DosServices::DosServices(MachineCore& core, const MachineConfig::Desqview& desqview)
    : core_(core), desqview_(desqview) {}

void DosServices::install() {
  core_.set_vector(kVector, core_.bind_firmware_interrupt("DOS", [this](Regs& r) { service(r); }));
  core_.set_vector(kCtrlCVector, core_.bind_firmware_interrupt("DOS Ctrl+C", [](Regs&) {
    throw MachineFault("Ctrl+C: DOS ended the program (interrupt 23h was not hooked)");
  }));
}

void DosServices::service(Regs& regs) {
  switch (regs.ah()) {
    case 0x25:
      core_.set_vector(regs.al(), FarPtr{regs.dx, regs.ds});
      break;
    case 0x35: {
      const FarPtr v = core_.vector(regs.al());
      regs.bx = v.offset;
      regs.es = v.segment;
      break;
    }
    case 0x2A:
      regs.cx = year_;
      regs.set_dh(month_);
      regs.set_dl(day_);
      regs.set_al(0);  // the day of the week is not kept
      break;
    case 0x2B:
      // Tested before set_date(), which would refuse these registers: CX 4445h is the year 17477,
      // past 2099, so without DESQview the caller gets AL FFh.
      if (desqview_.present && regs.cx == kDesqviewCx && regs.dx == kDesqviewDx) {
        regs.bx = desqview_.version;
        regs.set_al(0);
        break;
      }
      set_date(regs);
      break;
    case 0x30:
      regs.ax = 0x0005;  // DOS 5.0
      regs.bx = 0;
      regs.cx = 0;
      break;
    default:
      regs.set_al(0);
      break;
  }
}

void DosServices::set_date(Regs& regs) {
  const unsigned year = regs.cx;
  const unsigned month = regs.dh();
  const unsigned day = regs.dl();
  // The month is checked before days_in() uses it as an index. 29 February passes for 1992 and
  // fails for 1993; a refused date leaves the stored one as it was.
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 ||
      day > days_in(year, month)) {
    regs.set_al(0xFF);
    return;
  }
  year_ = static_cast<std::uint16_t>(year);
  month_ = static_cast<std::uint8_t>(month);
  day_ = static_cast<std::uint8_t>(day);
  regs.set_al(0);
}

void DosServices::check_ctrl_c() {
  Regs peek{.ax = 0x0100};
  core_.firmware_interrupt(kKeyboardVector, peek);
  if (peek.zf() || peek.al() != 0x03) return;
  // The peek left the key in the buffer, so it is removed here, before interrupt 23h, whose
  // default handler throws.
  Regs read{.ax = 0x0000};
  core_.firmware_interrupt(kKeyboardVector, read);
  Regs regs;
  core_.firmware_interrupt(kCtrlCVector, regs);
}

}  // namespace pcscreen::pc
