// SPDX-License-Identifier: MIT
#pragma once

namespace pcscreen::frontend::window {

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// Where the picture goes in the window, in the window's pixels.
struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// The shape the monitor gives a picture: as scanned, or 4:3 (the width kept, the height 3/4
// of it) with `aspect`.
Size shown_shape(Size picture, bool aspect);

// The window that shows the picture `scale` times, in its shape.
Size window_size_for(Size picture, int scale, bool aspect);

// Where a window of `wanted` size goes on a display whose usable area is `usable`, when it was
// at `at`: no larger than the area (the picture is then fitted into it, smaller), and moved
// the least that puts it wholly inside, so that no part opens off the screen when nothing
// else (a window manager) places it.
Placement window_on_display(Size wanted, Placement usable, Placement at);

// The largest whole multiple of the picture's shape that fits in `area`, centred; a picture
// larger than the area is shrunk to fit, still in its shape.
Placement fit_picture(Size picture, bool aspect, Size area);

// The picture's pixel under a point of the window, clamped to the picture.
struct PicturePoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};
PicturePoint picture_point(const Placement& placement, Size picture, int window_x, int window_y);

}  // namespace pcscreen::frontend::window
