// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include "pcscreen/records.hpp"

namespace pcscreen::host {
class ReferenceHost;
}

namespace pcscreen::apps::edit {

class PcBios;
class Screen;

// Ctrl+Break or Ctrl+C, as the editor's own code beside the driver's key codes.
inline constexpr std::uint16_t kBreakKey = 0xF000;

// One thing the user did: a key or a mouse click (with whether Shift was held; Shift with a
// click extends the selection), or a break.
struct UserInput {
  std::uint16_t key = 0;
  bool shift = false;
  std::optional<MouseClick> click;  // with KEY_MOUSE_CLICK: where, in text cells
};

// Reads the user's input through FN_GET_KEY. Keys without a code are skipped; a break shows
// as the driver's break word, which is read and cleared after every key.
class UserInputReader {
 public:
  UserInputReader(Screen& screen, PcBios& bios, host::ReferenceHost& host)
      : screen_(screen), bios_(bios), host_(host) {}

  UserInput next();
  // While a button is held: the mouse's place, or empty once it is released, a key is waiting
  // or Ctrl+Break was pressed. Lets input arrive (FN_KEY_READY) before it reads the mouse
  // (FN_MOUSE_STATE).
  std::optional<MouseState> drag();

 private:
  bool take_break();

  Screen& screen_;
  PcBios& bios_;
  host::ReferenceHost& host_;
};

}  // namespace pcscreen::apps::edit
