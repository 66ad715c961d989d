// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/frames/planar_frame.hpp"
#include "frontend/render/frames/text_frame.hpp"
#include "frontend/render/paint/attribute_paints.hpp"
#include "frontend/render/paint/planar_decode.hpp"
#include "frontend/render/render_options.hpp"
#include "frontend/render/rgb_image.hpp"
#include "frontend/render/text_screen.hpp"

namespace pcscreen::frontend {

// What the monitor shows, dot for dot, and in text modes the characters behind it.
struct ScreenPicture {
  RgbImage image;
  std::optional<TextScreen> text;  // empty in graphics modes and while the picture is off
};

// The scan lines [first, first + count) of a picture.
struct LineBand {
  int first = 0;
  int count = 0;
  bool empty() const { return count <= 0; }
  friend bool operator==(const LineBand&, const LineBand&) = default;
};

// Draws the screen from the adapter's registers, video memory and BIOS data alone, and keeps
// the picture for the next frame: a live front end asks for every frame, and after a small
// change only the character rows or memory lines that differ from the last frame are painted
// again. A change of mode, geometry, colours or font paints the whole picture.
class Renderer {
 public:
  explicit Renderer(RenderOptions options = {})
      : options_(options), paints_(std::make_unique<AttributePaints>()) {}

  // The screen as it is now.
  const ScreenPicture& render(const DisplayHardware& hardware);
  // The last picture rendered.
  const ScreenPicture& picture() const { return picture_; }
  // Hands the last picture over; the next frame is painted whole.
  ScreenPicture take_picture();
  // The scan lines the last render painted again (all of them after a change of layout; none
  // when nothing changed), for a front end that uploads only what changed.
  LineBand changed_lines() const { return changed_; }
  // The next render paints the whole picture.
  void invalidate() { shown_ = Shown::kNothing; }

 private:
  enum class Shown { kNothing, kText, kPlanar, kBlank };

  void render_text(TextFrame frame);
  void render_planar(PlanarFrame frame);
  void render_blank(const DisplayHardware& hardware);
  void mark(int first_line, int end_line);
  void ensure_image(int width, int height);

  RenderOptions options_;
  ScreenPicture picture_;
  Shown shown_ = Shown::kNothing;
  TextFrame text_;
  // The attributes' colours, kept until the frame's colours change.
  std::unique_ptr<AttributePaints> paints_;
  PlanarFrame planar_;
  PlanarColours planar_colours_;
  std::vector<std::uint32_t> spare_words_;
  LineBand changed_;
};

// Draws the screen once from the adapter's registers, video memory and BIOS data alone.
ScreenPicture render_display(const DisplayHardware& hardware, const RenderOptions& options = {});

// The characters and colours on the screen, read without painting a picture; empty while it
// shows graphics or nothing.
std::optional<TextScreen> read_display_text(const DisplayHardware& hardware);

}  // namespace pcscreen::frontend
