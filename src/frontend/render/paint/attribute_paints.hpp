// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "frontend/render/frames/text_frame.hpp"
#include "frontend/render/paint/cell_lines.hpp"
#include "frontend/render/rgb_image.hpp"
#include "frontend/render/text_screen.hpp"

namespace pcscreen::frontend {

// How each of the 256 attributes shows: its colours over a cell's dots as the cell painters
// take them, its look in the text screen, its cursor colour and its underline. All 256 are
// worked out together and kept until the frame's colours change (the palette and DAC, blink
// or bright background, the monochrome colours, the underline's line), so a frame of the same
// colours as the last works nothing out again.
class AttributePaints {
 public:
  AttributePaints() = default;
  explicit AttributePaints(const TextFrame& frame) { update(frame); }

  // Makes these the paints of `frame`'s colours; returns whether they had to be worked out.
  bool update(const TextFrame& frame);

  // By attribute, all 256.
  const CellColours* colours() const { return colours_.data(); }
  const std::int8_t* underlines() const { return underlines_.data(); }

  const CellColours& colours(std::uint8_t attribute) const { return colours_[attribute]; }
  // The look of a cell of this attribute, its character code left 0.
  const ScreenCell& look(std::uint8_t attribute) const { return looks_[attribute]; }
  // The same look's bytes, then zeros to 16 bytes: one 16-byte copy fills a cell of the text
  // screen (and a few bytes of the next, which that cell's copy then fills again).
  const std::uint8_t* look_bytes(std::uint8_t attribute) const {
    return look_bytes_[attribute].data();
  }
  Rgb cursor(std::uint8_t attribute) const { return cursors_[attribute]; }
  // The line painted all foreground, or -1.
  int underline(std::uint8_t attribute) const { return underlines_[attribute]; }

 private:
  // What of a frame the paints depend on.
  struct Key {
    AttributeStyle style;
    bool blink_enabled;
    std::array<Rgb, 16> colours;
    Rgb mono_normal, mono_intense;
    int underline_line;
    friend bool operator==(const Key&, const Key&) = default;
  };

  std::optional<Key> key_;
  std::array<CellColours, 256> colours_{};
  std::array<ScreenCell, 256> looks_{};
  std::array<std::array<std::uint8_t, 16>, 256> look_bytes_{};
  std::array<Rgb, 256> cursors_{};
  std::array<std::int8_t, 256> underlines_{};
};

}  // namespace pcscreen::frontend
