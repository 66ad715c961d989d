// SPDX-License-Identifier: MIT
#include "frontend/terminal/terminal_modes.hpp"

#include "frontend/terminal/input/terminal_protocol.hpp"

namespace pcscreen::frontend::terminal {

namespace {

constexpr const char* kAlternateScreenOn = "\x1b[?1049h";
constexpr const char* kAlternateScreenOff = "\x1b[?1049l";
constexpr const char* kClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr const char* kEndSynchronized = "\x1b[?2026l";
constexpr const char* kResetAttributes = "\x1b[0m";
constexpr const char* kCursorDefaultShape = "\x1b[0 q";
constexpr const char* kCursorShown = "\x1b[?25h";

}  // namespace

std::string enter_sequence() {
  return std::string(kAlternateScreenOn) + kClear + std::string(protocol::kEnableMouse) +
         std::string(protocol::kEnableBracketedPaste) + std::string(protocol::kQueryKittyFlags) +
         std::string(protocol::kQueryPrimaryAttributes);
}

std::string keyboard_protocol_sequence(bool kitty) {
  return std::string(kitty ? protocol::kPushKittyFlags : protocol::kEnableModifyOtherKeys);
}

std::string leave_sequence() {
  // Both keyboard protocols are undone: the pop and the reset do nothing where nothing was
  // turned on, and the record of what to send is fixed before the terminal answers.
  return std::string(kEndSynchronized) + kResetAttributes + std::string(protocol::kPopKittyFlags) +
         std::string(protocol::kResetModifyOtherKeys) +
         std::string(protocol::kDisableBracketedPaste) + std::string(protocol::kDisableMouse) +
         kCursorDefaultShape + kCursorShown + kAlternateScreenOff;
}

}  // namespace pcscreen::frontend::terminal
