#pragma once

#include <cstdint>

#include "frontend/render/render_options.hpp"
#include "frontend/render/rgb_image.hpp"
#include "frontend/render/text_frame.hpp"
#include "frontend/render/text_screen.hpp"

namespace pcscreen::frontend {

// The colours, underline and blink one cell (character low byte, attribute high byte) shows.
ScreenCell resolve_cell(const TextFrame& frame, std::uint16_t cell);

// The characters and colours of the whole screen.
TextScreen text_screen_of(const TextFrame& frame);

// The raster of a text screen, dot for dot: frame.width x frame.height pixels.
RgbImage paint_text(const TextFrame& frame, const RenderOptions& options);

}  // namespace pcscreen::frontend
