// SPDX-License-Identifier: MIT
#include "frontend/terminal/terminal_modes.hpp"

#include "frontend/terminal/input/terminal_protocol.hpp"
#include "frontend/terminal/output/graphics/kitty_image.hpp"

namespace pcscreen::frontend::terminal {

namespace {

// Builds the byte strings that set a terminal up for full-screen use and put it back. Nothing is
// sent from here: the caller sends them and keeps the record of modes that leave_sequence turns
// into the matching undo.
constexpr const char* kAlternateScreenOn = "\x1b[?1049h";
constexpr const char* kAlternateScreenOff = "\x1b[?1049l";
constexpr const char* kClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr const char* kResetAttributes = "\x1b[0m";
constexpr const char* kCursorDefaultShape = "\x1b[0 q";
constexpr const char* kCursorShown = "\x1b[?25h";

}  // namespace

std::string enter_sequence(bool mouse) {
  std::string bytes = std::string(kAlternateScreenOn) + kClear;
  if (mouse) bytes += protocol::kEnableMouse;
  // The primary attributes query goes last because the front end takes its answer as the sign that
  // the earlier queries have been answered or never will be.
  return bytes + std::string(protocol::kEnableBracketedPaste) +
         std::string(protocol::kQueryKittyFlags) + std::string(protocol::kQueryKittyGraphics) +
         std::string(protocol::kQueryCellPixels) + std::string(protocol::kQueryAreaPixels) +
         std::string(protocol::kQueryPrimaryAttributes);
}

std::string motion_sequence(bool on) {
  return std::string(on ? protocol::kEnableAnyMotion : protocol::kDisableAnyMotion);
}

std::string keyboard_protocol_sequence(bool kitty) {
  return std::string(kitty ? protocol::kPushKittyFlags : protocol::kEnableModifyOtherKeys);
}

// Undoes only the optional modes set in the record, but always resets pen, paste mode and cursor.
// The alternate screen is left last, so that the image and keyboard modes are undone on the screen
// where they were set.
std::string leave_sequence(const TerminalModes& modes) {
  std::string bytes = kResetAttributes;
  // The terminal keeps an image after the program is gone unless it is deleted.
  if (modes.kitty_graphics) bytes += delete_kitty_image(kKittyImage);
  if (modes.kitty_keyboard) bytes += protocol::kPopKittyFlags;
  if (modes.modify_other_keys) bytes += protocol::kResetModifyOtherKeys;
  bytes += protocol::kDisableBracketedPaste;
  if (modes.motion) bytes += protocol::kDisableAnyMotion;
  if (modes.mouse) bytes += protocol::kDisableMouse;
  return bytes + kCursorDefaultShape + kCursorShown + kAlternateScreenOff;
}

}  // namespace pcscreen::frontend::terminal
