#pragma once

#include <optional>

#include "frontend/render/display_hardware.hpp"
#include "frontend/render/render_options.hpp"
#include "frontend/render/rgb_image.hpp"
#include "frontend/render/text_screen.hpp"

namespace pcscreen::frontend {

// What the monitor shows, dot for dot, and in text modes the characters behind it.
struct ScreenPicture {
  RgbImage image;
  std::optional<TextScreen> text;  // empty in graphics modes and while the picture is off
};

// Draws the screen from the adapter's registers, video memory and BIOS data alone.
ScreenPicture render_display(const DisplayHardware& hardware, const RenderOptions& options = {});

}  // namespace pcscreen::frontend
