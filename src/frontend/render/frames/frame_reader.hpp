// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/frames/planar_frame.hpp"
#include "frontend/render/frames/text_frame.hpp"
#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend {

// The text screen the adapter is showing, or empty while it shows graphics or nothing.
std::optional<TextFrame> read_6845_text(const DisplayHardware& hardware);
std::optional<TextFrame> read_ega_vga_text(const DisplayHardware& hardware);

// The screen of an EGA/VGA 16-colour planar graphics mode (640x480 for mode 12h), or empty
// while the adapter shows text.
// `words` is storage to reuse for the frame's plane words.
std::optional<PlanarFrame> read_planar_frame(const DisplayHardware& hardware,
                                             std::vector<std::uint32_t> words = {});

// A blank raster the size of the picture the adapter sends, in its border colour: what the
// monitor shows while the display is turned off or in a mode drawn by no reader here.
RgbImage blank_picture(const DisplayHardware& hardware);

// The sixteen attribute colours of an EGA, MCGA or VGA as its monitor shows them: through the
// colour plane enable and palette registers, then the DAC where there is one.
std::array<Rgb, 16> ega_vga_colours(const DisplayHardware& hardware);

}  // namespace pcscreen::frontend
