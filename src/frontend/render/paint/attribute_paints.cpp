// SPDX-License-Identifier: MIT
#include "frontend/render/paint/attribute_paints.hpp"

#include <cstring>
#include <type_traits>

#include "frontend/render/paint/text_painter.hpp"

namespace pcscreen::frontend {
namespace {

Rgb cursor_colour(const TextFrame& frame, std::uint8_t attribute, const ScreenCell& cell) {
  if (frame.style == AttributeStyle::kColour) return cell.foreground;
  // The monochrome cursor shows at the cell's intensity even where the character is hidden.
  return (attribute & 0x08) != 0 ? frame.mono_intense : frame.mono_normal;
}

}  // namespace

bool AttributePaints::update(const TextFrame& frame) {
  const Key key{frame.style,       frame.blink_enabled, frame.colours,
                frame.mono_normal, frame.mono_intense,  frame.underline_line};
  if (key_ == key) return false;
  for (unsigned a = 0; a < 256; ++a) {
    const auto attribute = static_cast<std::uint8_t>(a);
    ScreenCell look = resolve_cell(frame, static_cast<std::uint16_t>(attribute << 8));
    look.code = 0;
    looks_[a] = look;
    static_assert(sizeof(ScreenCell) <= 16 && std::is_trivially_copyable_v<ScreenCell>);
    std::memcpy(look_bytes_[a].data(), &look, sizeof look);
    colours_[a] = CellColours(look.foreground, look.background);
    cursors_[a] = cursor_colour(frame, attribute, look);
    // The underline's line is that of the 6845's or the VGA's cell: 0-31.
    underlines_[a] = static_cast<std::int8_t>(look.underline ? frame.underline_line : -1);
  }
  key_ = key;
  return true;
}

}  // namespace pcscreen::frontend
