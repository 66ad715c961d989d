// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::input {

// The key codes the host receives: characters as themselves, named keys 101h-122h, Alt with a
// digit or letter 200h plus its character, a mouse click 1000h, anything else KEY_NONE.
using KeyCode = std::uint16_t;

inline constexpr KeyCode KEY_NONE = 0x000;
inline constexpr KeyCode KEY_ENTER = 0x101;
inline constexpr KeyCode KEY_TAB = 0x102;
inline constexpr KeyCode KEY_ESCAPE = 0x103;
inline constexpr KeyCode KEY_BACKSPACE = 0x104;
inline constexpr KeyCode KEY_INSERT = 0x105;
inline constexpr KeyCode KEY_CTRL_ENTER = 0x106;
inline constexpr KeyCode KEY_DELETE = 0x107;
inline constexpr KeyCode KEY_CTRL_BACKSPACE = 0x108;
inline constexpr KeyCode KEY_UP = 0x109;
inline constexpr KeyCode KEY_DOWN = 0x10A;
inline constexpr KeyCode KEY_LEFT = 0x10B;
inline constexpr KeyCode KEY_RIGHT = 0x10C;
inline constexpr KeyCode KEY_PAGE_UP = 0x10D;
inline constexpr KeyCode KEY_PAGE_DOWN = 0x10E;
inline constexpr KeyCode KEY_CTRL_LEFT = 0x10F;
inline constexpr KeyCode KEY_CTRL_RIGHT = 0x110;
inline constexpr KeyCode KEY_SHIFT_TAB = 0x111;
inline constexpr KeyCode KEY_HOME = 0x112;
inline constexpr KeyCode KEY_END = 0x113;
inline constexpr KeyCode KEY_CTRL_HOME = 0x114;
inline constexpr KeyCode KEY_CTRL_END = 0x115;
inline constexpr KeyCode KEY_CTRL_PAGE_UP = 0x116;
inline constexpr KeyCode KEY_CTRL_PAGE_DOWN = 0x117;
inline constexpr KeyCode KEY_F1 = 0x119;
inline constexpr KeyCode KEY_F2 = 0x11A;
inline constexpr KeyCode KEY_F3 = 0x11B;
inline constexpr KeyCode KEY_F4 = 0x11C;
inline constexpr KeyCode KEY_F5 = 0x11D;
inline constexpr KeyCode KEY_F6 = 0x11E;
inline constexpr KeyCode KEY_F7 = 0x11F;
inline constexpr KeyCode KEY_F8 = 0x120;
inline constexpr KeyCode KEY_F9 = 0x121;
inline constexpr KeyCode KEY_F10 = 0x122;
inline constexpr KeyCode KEY_ALT_0 = 0x230;  // to KEY_ALT_9, 239h
inline constexpr KeyCode KEY_ALT_A = 0x241;  // to KEY_ALT_Z, 25Ah
inline constexpr KeyCode KEY_MOUSE_CLICK = 0x1000;

}  // namespace pcscreen::input
