// SPDX-License-Identifier: MIT
#include "apps/edit/user_input.hpp"

#include "apps/edit/pc_bios.hpp"
#include "apps/edit/view/screen.hpp"
#include "host/reference_host.hpp"
#include "input/key_codes.hpp"

namespace pcscreen::apps::edit {
namespace {

constexpr std::uint16_t kLeftButton = 1;

}  // namespace

bool UserInputReader::take_break() {
  if (host_.break_flag() == 0) return false;
  host_.set_break_flag(0);
  return true;
}

UserInput UserInputReader::next() {
  for (;;) {
    if (take_break()) return {kBreakKey, false, std::nullopt};
    const std::uint16_t key = screen_.get_key();
    // A break that came in during get_key() wins, and the key just read is dropped.
    if (take_break()) return {kBreakKey, false, std::nullopt};
    if (key == input::KEY_NONE) continue;
    UserInput in{key, bios_.shift_held(), std::nullopt};
    if (key == input::KEY_MOUSE_CLICK) {
      in.click = screen_.mouse_click();
      // A click code without a recorded place is of no use, so waiting goes on.
      if (!in.click) continue;
    }
    return in;
  }
}

std::optional<MouseState> UserInputReader::drag() {
  // Any key ends a drag, and stays in the buffer for the loop to read: so Esc, Alt+X or a key
  // typed before the release is never lost, however the release comes (or if it never does).
  // So does Ctrl+Break.
  if (screen_.key_ready() || host_.break_flag() != 0) return std::nullopt;
  const std::optional<MouseState> state = screen_.mouse_state();
  if (!state || (state->buttons & kLeftButton) == 0) return std::nullopt;
  return state;
}

}  // namespace pcscreen::apps::edit
