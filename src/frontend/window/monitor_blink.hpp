// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/render/frames/text_frame.hpp"
#include "frontend/render/renderer.hpp"
#include "frontend/render/rgb_image.hpp"
#include "frontend/render/text_screen.hpp"

namespace pcscreen::frontend::window {

// What the monitor shows of the blink at a moment: the renderer draws every character as if it
// were in its shown phase and leaves the cursor out; the window adds both on the timer.
//
// The phases follow the timer's ticks, at about the VGA's rates: the cursor is on for 4 ticks
// and off for 4 (a period of 0.44 s), blinking characters shown for 8 and hidden for 8.
struct BlinkPhase {
  bool characters_shown = true;
  bool cursor_shown = true;
  friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};
inline constexpr std::uint32_t kCursorPhaseTicks = 4;
inline constexpr std::uint32_t kCharacterPhaseTicks = 8;
BlinkPhase blink_phase(std::uint32_t ticks);

// One rectangle of the picture painted over in one colour.
struct Fill {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  Rgb colour;
  friend bool operator==(const Fill&, const Fill&) = default;
};
using Overlay = std::vector<Fill>;

// The fills that turn the renderer's text picture (drawn without the cursor) into what the
// monitor shows in `phase`: hidden blinking characters show their background, and the cursor
// its scan lines in the colour of the character it sits on.
Overlay text_overlay(const TextFrame& frame, const TextScreen& screen, BlinkPhase phase);

// The scan lines an overlay paints.
LineBand overlay_lines(const Overlay& overlay);

// Paints the fills, cut to the scan lines of `band`.
void paint_overlay(const Overlay& overlay, LineBand band, RgbImage& image);

}  // namespace pcscreen::frontend::window
