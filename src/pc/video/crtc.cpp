// SPDX-License-Identifier: MIT
#include "pc/video/crtc.hpp"

namespace pcscreen::pc {

namespace {
// Emulates the index and data ports of a CRT controller. Each access first passes decodes(), which
// drops it if the address is not the one in use; in() and out() then apply the model's limits on
// reading and writing. An even port selects the register that the next odd port access reaches.
constexpr std::uint16_t kMonoBase = 0x3B4;
constexpr std::uint16_t kColourBase = 0x3D4;
constexpr std::uint8_t kProtect = 0x80;  // bit 7 of register 11h on a VGA
}  // namespace

Crtc::Crtc(PortBus& ports, Model model, std::uint16_t base) : model_(model), fixed_base_(base) {
  if (model_ == Model::k6845) {
    ports.attach(static_cast<std::uint16_t>(base - 4), static_cast<std::uint16_t>(base + 3), *this);
  } else {
    ports.attach(kMonoBase, kMonoBase + 1, *this);
    ports.attach(kColourBase, kColourBase + 1, *this);
  }
}

std::uint16_t Crtc::base() const {
  // Until a callback is set, the constructor's base answers.
  if (model_ == Model::k6845 || !colour_select_) return fixed_base_;
  return colour_select_() ? kColourBase : kMonoBase;
}

bool Crtc::decodes(std::uint16_t port) const {
  if (model_ == Model::k6845) return true;
  // Dropping bit 0 lets 3D5h match base 3D4h.
  return (port & 0xFFFE) == base();
}

bool Crtc::readable(std::uint8_t index) const {
  switch (model_) {
    case Model::k6845:
      return index >= kCursorHigh && index <= 0x11;
    case Model::kEga:
      return index >= kStartHigh && index <= 0x11;
    case Model::kVga:
      return index < kRegisters;
  }
  return false;
}

std::uint8_t Crtc::in(std::uint16_t port) {
  if (!decodes(port)) return 0xFF;
  if ((port & 1) == 0) return model_ == Model::kVga ? index_ : 0xFF;
  return readable(index_) ? regs_[index_] : 0x00;
}

void Crtc::out(std::uint16_t port, std::uint8_t value) {
  if (!decodes(port)) return;
  if ((port & 1) == 0) {
    index_ = static_cast<std::uint8_t>(value & 0x1F);
    return;
  }
  if (index_ >= register_count()) return;
  // Register 11h itself stays writable, so a program can clear the protection.
  if (model_ == Model::kVga && (regs_[kVerticalRetraceEnd] & kProtect) != 0 && index_ < 8) {
    // Registers 0-7 are write-protected; only the line compare bit of the overflow goes through.
    if (index_ == kOverflow)
      regs_[kOverflow] = static_cast<std::uint8_t>((regs_[kOverflow] & ~0x10) | (value & 0x10));
    return;
  }
  regs_[index_] = value;
}

int Crtc::row_stride() const {
  if (model_ == Model::k6845) return regs_[kHorizontalDisplayed];
  // The offset register counts in twos: 28h gives 80 cells.
  return regs_[kOffset] * 2;
}

}  // namespace pcscreen::pc
