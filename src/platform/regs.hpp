// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::platform {

// The register set passed to and returned from a software interrupt.
struct Regs {
  // Masks for single bits of the flags word: carry is bit 0, zero bit 6 and interrupt enable bit
  // 9.
  static constexpr std::uint16_t kCarry = 0x0001;
  static constexpr std::uint16_t kZero = 0x0040;
  static constexpr std::uint16_t kInterrupt = 0x0200;

  // Everything starts at zero, so a caller names only the registers it needs. Designated
  // initialisers must follow this declaration order, so moving a member can break callers.
  std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  std::uint16_t si = 0, di = 0, bp = 0;
  std::uint16_t ds = 0, es = 0;
  std::uint16_t flags = 0;

  // The byte halves are worked out from the word on each call and never stored: ax 1234h gives ah
  // 12h and al 34h.
  constexpr std::uint8_t al() const { return lo(ax); }
  constexpr std::uint8_t ah() const { return hi(ax); }
  constexpr std::uint8_t bl() const { return lo(bx); }
  constexpr std::uint8_t bh() const { return hi(bx); }
  constexpr std::uint8_t cl() const { return lo(cx); }
  constexpr std::uint8_t ch() const { return hi(cx); }
  constexpr std::uint8_t dl() const { return lo(dx); }
  constexpr std::uint8_t dh() const { return hi(dx); }
  constexpr void set_al(std::uint8_t v) { set_lo(ax, v); }
  constexpr void set_ah(std::uint8_t v) { set_hi(ax, v); }
  constexpr void set_bl(std::uint8_t v) { set_lo(bx, v); }
  constexpr void set_bh(std::uint8_t v) { set_hi(bx, v); }
  constexpr void set_cl(std::uint8_t v) { set_lo(cx, v); }
  constexpr void set_ch(std::uint8_t v) { set_hi(cx, v); }
  constexpr void set_dl(std::uint8_t v) { set_lo(dx, v); }
  constexpr void set_dh(std::uint8_t v) { set_hi(dx, v); }

  constexpr bool zf() const { return (flags & kZero) != 0; }
  constexpr bool cf() const { return (flags & kCarry) != 0; }
  constexpr void set_zf(bool on) { set_flag(kZero, on); }
  constexpr void set_cf(bool on) { set_flag(kCarry, on); }

  // Compares all nine registers and the flags word, so two sets that differ in one flag bit are
  // unequal.
  friend constexpr bool operator==(const Regs&, const Regs&) = default;

 private:
  static constexpr std::uint8_t lo(std::uint16_t w) { return static_cast<std::uint8_t>(w & 0xFF); }
  static constexpr std::uint8_t hi(std::uint16_t w) { return static_cast<std::uint8_t>(w >> 8); }
  // Changes the caller's word in place and keeps its high byte: 1234h with v 56h becomes 1256h.
  static constexpr void set_lo(std::uint16_t& w, std::uint8_t v) {
    w = static_cast<std::uint16_t>((w & 0xFF00) | v);
  }
  static constexpr void set_hi(std::uint16_t& w, std::uint8_t v) {
    w = static_cast<std::uint16_t>((w & 0x00FF) | (v << 8));
  }
  // Touches only the bits in the mask: clearing kZero in 0241h leaves 0201h.
  constexpr void set_flag(std::uint16_t bit, bool on) {
    flags = static_cast<std::uint16_t>(on ? (flags | bit) : (flags & ~bit));
  }
};

}  // namespace pcscreen::platform
