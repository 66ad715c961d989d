#include "frontend/render/renderer.hpp"

#include "frontend/render/frame_reader.hpp"
#include "frontend/render/text_painter.hpp"

namespace pcscreen::frontend {

ScreenPicture render_display(const DisplayHardware& hardware, const RenderOptions& options) {
  const bool ega_class = pc::is_ega_class(hardware.traits.family) && hardware.vga != nullptr;
  const std::optional<TextFrame> text =
      ega_class ? read_ega_vga_text(hardware) : read_6845_text(hardware);
  if (text) return {paint_text(*text, options), text_screen_of(*text)};
  if (ega_class) {
    if (std::optional<RgbImage> planar = read_planar_picture(hardware)) {
      return {std::move(*planar), std::nullopt};
    }
  }
  return {blank_picture(hardware), std::nullopt};
}

}  // namespace pcscreen::frontend
