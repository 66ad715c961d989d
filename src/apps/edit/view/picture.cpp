// SPDX-License-Identifier: MIT
#include "apps/edit/view/picture.hpp"

#include <cmath>

#include "apps/edit/ui/popup.hpp"
#include "apps/edit/ui/window_memory.hpp"
#include "apps/edit/user_input.hpp"
#include "apps/edit/view/screen.hpp"
#include "host/host_memory.hpp"
#include "host/session.hpp"

namespace pcscreen::apps::edit {
namespace {

constexpr int kPlanes = 4;
constexpr int kWindowWidth = 24;  // cells, frame included
constexpr int kWindowHeight = 12;

}  // namespace

int logo_colour(int x, int y, int width, int height) {
  const double cx = width / 2.0;
  const double cy = height / 2.0;
  // Pixels of mode 12h are square, so the disc is round on the screen.
  const double radius = std::min(width, height) / 2.0 - 2;
  const double dx = x + 0.5 - cx;
  const double dy = y + 0.5 - cy;
  const double distance = std::sqrt(dx * dx + dy * dy);
  if (distance > radius) return 0;
  // Below the middle, black bands that widen towards the bottom.
  if (dy > 0) {
    const int band = static_cast<int>(dy) % 12;
    if (band < static_cast<int>(dy / cy * 6)) return 0;
  }
  return 1 + static_cast<int>(distance / radius * 15) % 15;
}

std::vector<std::uint8_t> logo_pixels(int width_bytes, int lines) {
  const int width = width_bytes * 8;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_bytes * lines * kPlanes), 0);
  for (int y = 0; y < lines; ++y) {
    for (int x = 0; x < width; ++x) {
      const int colour = logo_colour(x, y, width, lines);
      for (int plane = 0; plane < kPlanes; ++plane) {
        if ((colour >> plane & 1) == 0) continue;
        const std::size_t at =
            static_cast<std::size_t>((y * kPlanes + plane) * width_bytes + x / 8);
        pixels[at] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      }
    }
  }
  return pixels;
}

void show_picture(Ui& ui) {
  Screen& screen = ui.screen;
  const ScreenFacts& before = screen.facts();
  const Rect rect{(before.columns - kWindowWidth) / 2, (before.rows - kWindowHeight) / 2,
                  kWindowWidth, kWindowHeight};
  Popup picture(screen, ui.memory, rect, ui.theme.dialog, kPlanes);
  if (!picture.shown()) return;
  // The graphics mode may have just begun: its cell height is known now.
  const int width_bytes = rect.width - 2;
  const int lines = (rect.height - 2) * screen.facts().graphics_cell_height;
  const std::vector<std::uint8_t> pixels = logo_pixels(width_bytes, lines);
  const FarPtr image = ui.memory.take(static_cast<std::uint32_t>(pixels.size()));
  if (image.is_null()) {
    screen.report("there is no room for the picture's " + std::to_string(pixels.size()) +
                  " bytes of pixels");
    return;
  }
  host::copy_into_memory(screen.session().machine().memory(), image.linear(), pixels);
  screen.draw_image(0, 0, width_bytes, rect.height - 2, image);
  screen.hide_cursor();
  {
    // Inside the picture's interior, so that every pixel it covers is the image's, which
    // FN_DRAW_IMAGE can always draw again.
    const Rect note{rect.col + 2, rect.row + rect.height - 6, rect.width - 4, 5};
    Popup caption(screen, ui.memory, note, ui.theme.dialog);
    if (!caption.shown()) return;
    screen.begin_update();
    draw_frame(screen, note, ui.theme.dialog, "FN_DRAW_IMAGE");
    screen.write(note.col + 2, note.row + 1, "Drawn by program", ui.theme.dialog);
    screen.write(note.col + 2, note.row + 2, "in 16 colours.", ui.theme.dialog);
    screen.write(note.col + 2, note.row + 3, "Press a key.", ui.theme.dialog);
    screen.end_update();
    // The one key the note asks for closes the note and the picture together.
    ui.input.next();
  }
  ui.memory.give_back(image);
}

}  // namespace pcscreen::apps::edit
