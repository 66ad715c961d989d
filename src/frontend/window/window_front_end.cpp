// SPDX-License-Identifier: MIT
#include "frontend/window/window_front_end.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/frames/frame_reader.hpp"
#include "frontend/render/output/png_io.hpp"
#include "frontend/render/output/screen_dump.hpp"
#include "frontend/window/sdl_scancode_map.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen::frontend::window {

namespace {

// The picture the window opens with, before the first frame: the VGA's text raster.
constexpr Size kFirstPicture{720, 400};
// Full screen at the desktop's own resolution: no mode switch, the picture scaled into it.
constexpr Uint32 kFullScreen = SDL_WINDOW_FULLSCREEN_DESKTOP;

LineBand unite(LineBand a, LineBand b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int first = std::min(a.first, b.first);
  const int end = std::max(a.first + a.count, b.first + b.count);
  return LineBand{first, end - first};
}

// Rounds up, so 0.3 ms left waits 1 ms. Rounding down would give 0 and make the caller spin until
// the deadline. A deadline already past gives 0, which only polls.
int milliseconds_until(live::Clock::time_point deadline) {
  const auto left = deadline - live::Clock::now();
  if (left <= live::Clock::duration::zero()) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

std::optional<pc::MouseButton> pc_button(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return pc::MouseButton::kLeft;
    case SDL_BUTTON_RIGHT:
      return pc::MouseButton::kRight;
    case SDL_BUTTON_MIDDLE:
      return pc::MouseButton::kMiddle;
    default:
      return std::nullopt;
  }
}

// Whether the video driver SDL chose puts the window on a screen: the ones that do not are
// taken only when SDL_VIDEODRIVER names them.
bool shows_on_a_display(const char* driver) {
  if (driver == nullptr) return false;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // The whole variable must equal the driver's name, whatever its case; a list that merely
  // contains the name does not count.
  return asked != nullptr && SDL_strcasecmp(asked, driver) == 0;
}

}  // namespace

// Sets up video, window and renderer in that order. The destructor does not run when a constructor
// throws, so each failure below must itself undo what was set up before it.
WindowFrontEnd::WindowFrontEnd(WindowOptions options, std::ostream& messages)
    : options_(std::move(options)),
      messages_(messages),
      frame_renderer_(RenderOptions{.cursor = false}),
      speaker_(messages, options_.command) {
  options_.scale = std::max(options_.scale, 1);
  // Without a runtime folder and a Wayland display name no Wayland compositor can be reached,
  // and probing for one only prints the Wayland library's own complaint before ours: the
  // other drivers are tried, as SDL would after that probe.
  if (SDL_getenv("SDL_VIDEODRIVER") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
      SDL_getenv("XDG_RUNTIME_DIR") == nullptr) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen,dummy");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw WindowUnavailable(std::string("no display to open a window on (") + SDL_GetError() +
                            "); set DISPLAY, or SDL_VIDEODRIVER=offscreen to run without one");
  }
  if (!shows_on_a_display(SDL_GetCurrentVideoDriver())) {
    // SDL falls back to a driver without a screen when it finds no display: only a user who
    // asked for one by name gets it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowUnavailable(
        "no display to open a window on (SDL found none); set DISPLAY, or "
        "SDL_VIDEODRIVER=offscreen to run without one");
  }
  // From here on the destructor has video to shut down.
  video_ = true;
  // SDL reads this hint when a texture is created, so it must be set before the first one. Nearest
  // scaling keeps the dots sharp.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  // The click that brings the window to the front also reaches the program.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  const Size size = window_size_for(kFirstPicture, options_.scale, options_.aspect);
  full_screen_ = options_.full_screen;
  const Uint32 flags = SDL_WINDOW_RESIZABLE | (full_screen_ ? kFullScreen : 0u);
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             size.width, size.height, flags);
  // Done after creation, because the window must exist before SDL can tell which display it is on.
  if (window_ != nullptr) keep_on_display(size);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (window_ != nullptr && renderer_ == nullptr) {
    // Second try, with SDL's software renderer, when no default one can be made.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (renderer_ == nullptr) {
    // Copied before the cleanup, whose own SDL calls could replace the error text.
    const std::string reason = SDL_GetError();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw WindowUnavailable("cannot open a window: " + reason);
  }
  // Keys are read as physical keys; no input method should come between.
  SDL_StopTextInput();
}

// Releases things in the reverse order of their making: the texture belongs to the renderer, and
// the renderer to the window. The pointer is given back if the program had it hidden.
WindowFrontEnd::~WindowFrontEnd() {
  speaker_.close();
  if (!pointer_shown_) SDL_ShowCursor(SDL_ENABLE);
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Renders the machine's screen, copies only the changed lines into `shown_`, paints the overlay on
// them and passes the same lines to the texture. `shown_` is thus the picture with its overlay,
// while the renderer's own picture stays without it.
void WindowFrontEnd::present(pc::Machine& machine) {
  if (!options_.quiet) speaker_.update(machine.speaker());
  const DisplayHardware hardware = display_hardware_of(machine);
  const ScreenPicture& picture = frame_renderer_.render(hardware);
  const Size size{picture.image.width(), picture.image.height()};
  LineBand band = frame_renderer_.changed_lines();
  // A new picture size makes the old contents useless: everything is copied again and the window
  // is fitted to the new size.
  if (size != Size{shown_.width(), shown_.height()}) {
    shown_ = RgbImage(size.width, size.height);
    band = LineBand{0, size.height};
    fit_window(size);
  }
  // Taken before the overlay widens the band, so it tells whether the screen itself changed as a
  // whole.
  const bool whole = band.first == 0 && band.count == size.height;

  Overlay overlay;
  if (picture.text) {
    if (const std::optional<TextFrame> frame = current_text_frame(machine)) {
      // The overlay depends on the blink phase, so it can change while the text stays the same.
      overlay = text_overlay(*frame, *picture.text, blink_phase(machine.ticks()));
      // The size of one character cell in picture dots, by which handle_motion() divides. Cells 9
      // dots wide and 16 lines high, with nothing doubled, give 9 by 16.
      mouse_ = MouseGeometry{MouseGeometry::Kind::kCells, frame->cell_width * frame->dot_width,
                             frame->cell_height * frame->line_repeat};
    }
  } else if (whole || mouse_.kind == MouseGeometry::Kind::kCells) {
    // In graphics the geometry is read again only when the whole picture changed or the last one
    // was text; otherwise the earlier one still holds.
    if (const std::optional<PlanarFrame> planar = read_planar_frame(hardware)) {
      // Both units are divisors in handle_motion(), so they must be at least 1.
      mouse_ = MouseGeometry{MouseGeometry::Kind::kPixels, std::max(planar->dot_width, 1),
                             std::max(planar->lines_per_memory_line, 1)};
    } else {
      mouse_ = MouseGeometry{};
    }
  }
  if (overlay != overlay_) {
    band = unite(band, unite(overlay_lines(overlay_), overlay_lines(overlay)));
    overlay_ = std::move(overlay);
  }
  if (!band.empty() && !shown_.empty()) {
    band.first = std::clamp(band.first, 0, size.height);
    // Keeps the copy inside the picture when the overlay reaches below its last line.
    band.count = std::min(band.count, size.height - band.first);
    // Fresh lines from the renderer wipe out the old overlay, so this must come before painting
    // the new one.
    std::memcpy(shown_.row(band.first), picture.image.row(band.first),
                shown_.row_bytes() * static_cast<std::size_t>(band.count));
    paint_overlay(overlay_, band, shown_);
    update_texture(band);
    redraw_ = true;
  }
  // Kept for the event handlers, which have no access to the machine.
  mouse_present_ = machine.mouse().present();
  // While the program shows its own mouse pointer, the desktop's is hidden so that there are not
  // two.
  show_pointer(!(mouse_present_ && machine.mouse().visible()));
  // Also true after a window event with no change in the picture, such as an expose or a resize.
  if (redraw_) draw();
}

// In full screen the size is the desktop's, so nothing is done; toggle_full_screen() calls this
// again on the way back.
void WindowFrontEnd::fit_window(Size picture) {
  if (full_screen_) return;
  keep_on_display(window_size_for(picture, options_.scale, options_.aspect));
  redraw_ = true;
}

// Sets the window to the wanted size as adjusted to the usable area of the display it is on.
void WindowFrontEnd::keep_on_display(Size wanted) {
  // A driver without a screen has no edge to keep to: its window takes any size.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr &&
      (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0)) {
    SDL_SetWindowSize(window_, wanted.width, wanted.height);
    return;
  }
  SDL_Rect usable{0, 0, 0, 0};
  const int display = SDL_GetWindowDisplayIndex(window_);
  // When SDL cannot tell the display or its bounds, an empty rectangle is passed on in their
  // place.
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = {0, 0, 0, 0};
  Placement at;
  SDL_GetWindowPosition(window_, &at.x, &at.y);
  const Placement placed = window_on_display(wanted, {usable.x, usable.y, usable.w, usable.h}, at);
  SDL_SetWindowSize(window_, placed.width, placed.height);
  // The window is moved only if its place must change, so a resize alone leaves it where the user
  // put it.
  if (placed.x != at.x || placed.y != at.y) SDL_SetWindowPosition(window_, placed.x, placed.y);
}

void WindowFrontEnd::update_texture(LineBand band) {
  if (band.empty()) return;
  const Size size{shown_.width(), shown_.height()};
  // A texture cannot change its size, so a new picture size needs a new one. After a failed
  // creation the pointer is null and the next call tries again.
  if (texture_ == nullptr || size != texture_size_) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                 size.width, size.height);
    texture_size_ = size;
    // A new texture holds nothing defined yet, so every line must be sent, not just the changed
    // ones.
    band = LineBand{0, size.height};
  }
  if (texture_ == nullptr) return;
  const SDL_Rect rows{0, band.first, size.width, band.count};
  // The source pointer starts at the band's first line, matching the top of the target rectangle.
  SDL_UpdateTexture(texture_, &rows, shown_.row(band.first), static_cast<int>(shown_.row_bytes()));
}

// Redraws the whole window from the texture, even if only one line changed, because the back
// buffer's contents are not kept after a present.
void WindowFrontEnd::draw() {
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  // Black fills the borders that the fitted picture leaves free.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (texture_ != nullptr) {
    const Placement at =
        fit_picture(Size{shown_.width(), shown_.height()}, options_.aspect, Size{width, height});
    const SDL_Rect target{at.x, at.y, at.width, at.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  }
  if (options_.read_back && width > 0 && height > 0) {
    read_back_ = RgbImage(width, height);
    // Must come before the present, after which the drawn pixels may no longer be there to read.
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, read_back_.row(0),
                         static_cast<int>(read_back_.row_bytes()));
  }
  SDL_RenderPresent(renderer_);
  ++redraws_;
  redraw_ = false;
}

void WindowFrontEnd::show_pointer(bool show) {
  if (show == pointer_shown_) return;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  pointer_shown_ = show;
}

// The flag flips first because fit_window() does nothing while it says full screen. Going back
// fits the window to the picture now shown, whose size may have changed meanwhile.
void WindowFrontEnd::toggle_full_screen() {
  full_screen_ = !full_screen_;
  SDL_SetWindowFullscreen(window_, full_screen_ ? kFullScreen : 0u);
  if (!full_screen_ && !shown_.empty()) fit_window(Size{shown_.width(), shown_.height()});
  redraw_ = true;
}

void WindowFrontEnd::save_screenshot() {
  if (shown_.empty()) return;
  std::error_code error;
  std::filesystem::path path;
  for (int n = 1;; ++n) {
    path = options_.screenshot_dir / ("pcscreen-" + std::to_string(n) + ".png");
    // Takes the first free number: with 1 and 2 present, it is 3. If the check itself fails,
    // exists() returns false, the loop ends, and the write has to show whether the path works.
    if (!std::filesystem::exists(path, error)) break;
  }
  try {
    // Saves the picture at its own size with the overlay on it, not the scaled window.
    write_png(path, shown_);
    screenshot_ = path;
    messages_ << options_.command << ": saved " << path.string() << "\n";
  } catch (const PngError& failure) {
    messages_ << options_.command << ": " << failure.what() << "\n";
  }
}

// Waits for the first event up to the deadline, then takes whatever else is already queued and
// returns without waiting further. Returns false once the run should end, and on every call after
// that.
bool WindowFrontEnd::wait_for_input(live::InputSink& sink, live::Clock::time_point deadline) {
  if (closed_) return false;
  bool any = false;
  for (;;) {
    SDL_Event event;
    const int got =
        any ? SDL_PollEvent(&event) : SDL_WaitEventTimeout(&event, milliseconds_until(deadline));
    if (got == 0) {
      // An empty queue ends the call if something was handled or the time is up; a wait that came
      // back early goes on.
      if (any || live::Clock::now() >= deadline) return true;
      continue;
    }
    if (!handle(event, sink)) {
      closed_ = true;
      return false;
    }
    any = true;
  }
}

// Handles one event; false means the run is to end, true that it goes on, even for an event nobody
// uses.
bool WindowFrontEnd::handle(const SDL_Event& event, live::InputSink& sink) {
  switch (event.type) {
    case SDL_QUIT:
      // A quit that follows the window's first close is that close's echo; any other (a
      // second close, SIGINT, SIGTERM) ends the run.
      if (!swallow_quit_) return false;
      swallow_quit_ = false;
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        // The first close asks the program to quit with Alt+X, the quit key of the built-in
        // applications, so the editor can ask about unsaved changes; a second close ends the
        // run whatever the program does.
        if (close_requested_) return false;
        close_requested_ = true;
        // SDL sends a quit of its own after the last window's close, and this lets that one pass.
        swallow_quit_ = true;
        sink.deliver(live::KeyPress{"Alt+X"});
        return true;
      }
      // The key releases will go to another window, so without this the PC would think the keys
      // were still down.
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) release_held_keys(sink);
      redraw_ = true;  // exposed, resized, shown: draw again at the next present
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return handle_key(event.key, sink);
    case SDL_MOUSEMOTION:
      handle_motion(event.motion.x, event.motion.y, sink);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (!mouse_present_) return true;
      // Moves the mouse first, so the button changes at the spot that was clicked. If the position
      // is the one last sent, nothing extra is delivered.
      handle_motion(event.button.x, event.button.y, sink);
      if (const std::optional<pc::MouseButton> button = pc_button(event.button.button)) {
        sink.deliver(live::MouseButtonChange{*button, event.type == SDL_MOUSEBUTTONDOWN});
      }
      return true;
    case SDL_MOUSEWHEEL: {
      // SDL counts up, away from the user, as positive; here it is negative. A y of 1 becomes -1,
      // while a flipped event already has the opposite sign and is used as it stands.
      const int steps =
          event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? event.wheel.y : -event.wheel.y;
      if (steps != 0) sink.deliver(live::Wheel{steps});
      return true;
    }
    default:
      return true;
  }
}

// Takes out the window's own keys, then turns the others into PC bytes. `swallowed_` holds keys
// whose release the PC must not see, `held_` those it believes are down.
bool WindowFrontEnd::handle_key(const SDL_KeyboardEvent& key, live::InputSink& sink) {
  const SDL_Scancode code = key.keysym.scancode;
  const bool down = key.type == SDL_KEYDOWN;
  const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
  if (down) {
    if (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER)) {
      if (key.repeat == 0) toggle_full_screen();
      // Remembered by key alone, so the release is swallowed even if Alt was let go first.
      // Auto-repeat toggles nothing but is swallowed too.
      swallowed_.insert(code);
      return true;
    }
    if (code == SDL_SCANCODE_F12) {
      if (key.repeat == 0) save_screenshot();
      swallowed_.insert(code);
      return true;
    }
  } else {
    // Checked before `held_`, since the window's own keys never get in there.
    if (swallowed_.erase(code) > 0) return true;
    // A key that went down before the window had the keyboard is not down on the PC.
    if (held_.find(code) == held_.end()) return true;
  }
  const HeldModifiers held{(key.keysym.mod & KMOD_CTRL) != 0, (key.keysym.mod & KMOD_SHIFT) != 0,
                           alt};
  const std::optional<ScanCodeSequence> codes = pc_scan_codes(code, down, held);
  // A key the PC lacks is not recorded as held, so its release stops at the check above.
  if (!codes) return true;
  if (down) {
    // An auto-repeat finds the key already in the set, yet its bytes are sent again, as a PC
    // keyboard does.
    held_.insert(code);
  } else {
    held_.erase(code);
  }
  // Pause sends nothing on release, but it still had to leave `held_` first.
  if (codes->size == 0) return true;
  sink.deliver(live::ScanCodes{{codes->codes().begin(), codes->codes().end()}});
  return true;
}

void WindowFrontEnd::handle_motion(int x, int y, live::InputSink& sink) {
  if (!mouse_present_ || mouse_.kind == MouseGeometry::Kind::kNone || shown_.empty()) return;
  int width = 0;
  int height = 0;
  // Mouse events use window coordinates, so the picture is placed by the window's size here, not
  // by the renderer's output size as in draw().
  SDL_GetWindowSize(window_, &width, &height);
  const Size picture{shown_.width(), shown_.height()};
  const Placement at = fit_picture(picture, options_.aspect, Size{width, height});
  const PicturePoint point = picture_point(at, picture, x, y);
  const bool cells = mouse_.kind == MouseGeometry::Kind::kCells;
  // Whole division gives the cell or pixel: dot 100, 50 with cells of 9 by 16 is column 11, row 3.
  const live::MouseMove move{point.x / mouse_.unit_width, point.y / mouse_.unit_height,
                             cells ? live::MouseUnit::kCell : live::MouseUnit::kPixel};
  // Many small motions stay within one cell or pixel, and only the first of them is sent.
  if (last_move_ == move) return;
  last_move_ = move;
  sink.deliver(move);
}

void WindowFrontEnd::release_held_keys(live::InputSink& sink) {
  const std::vector<SDL_Scancode> keys(held_.begin(), held_.end());
  // With the set empty, a late release of one of these keys is ignored by handle_key(), so the PC
  // does not get it twice.
  held_.clear();
  for (SDL_Scancode code : keys) {
    const std::optional<ScanCodeSequence> codes = pc_scan_codes(code, false);
    // Pause has no release bytes and is passed over.
    if (codes && codes->size > 0) {
      sink.deliver(live::ScanCodes{{codes->codes().begin(), codes->codes().end()}});
    }
  }
}

}  // namespace pcscreen::frontend::window
