// SPDX-License-Identifier: MIT
#pragma once

#include "pc/core/machine.hpp"
#include "pc/core/machine_config.hpp"

namespace pcscreen::frontend {

// Which test card to draw.
enum class TestCardKind {
  kText,    // the character set, the attributes, line drawing and the cursor, in text mode
  kPlanar,  // mode 12h: colour bars, lines and an arrow pointer in the four planes (VGA)
};

// The machine a test card is drawn on: the adapter's profile with `rows` text rows, or mode 12h
// for the planar card.
pc::MachineConfig test_card_machine(pc::Adapter adapter, int rows, TestCardKind kind);

// Draws a test card the way a program without the driver would: through the video BIOS for
// the cursor, blink and palette, and straight into video memory for the picture. The colour
// text card turns blinking off to show the bright backgrounds; the monochrome card keeps it.
void draw_test_card(pc::Machine& machine, TestCardKind kind);

}  // namespace pcscreen::frontend
