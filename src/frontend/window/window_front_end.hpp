// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

#include "frontend/render/renderer.hpp"
#include "frontend/render/rgb_image.hpp"
#include "frontend/window/monitor_blink.hpp"
#include "frontend/window/picture_fit.hpp"
#include "frontend/window/speaker_output.hpp"
#include "live/front_end.hpp"

namespace pcscreen::frontend::window {

// No window can be opened: no display, and no video driver SDL can use without one.
class WindowUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowOptions {
  int scale = 1;        // whole-number enlargement of the monitor's picture
  bool aspect = false;  // the 4:3 shape of the tube instead of square pixels
  bool full_screen = false;
  bool quiet = false;                          // the speaker stays silent
  std::filesystem::path screenshot_dir = ".";  // where F12 writes its PNG files
  std::string title = "pcscreen";
  std::string command = "pcscreen run";  // how messages name the command
  // Tests: keep a copy of the window's pixels, read back from SDL before each redraw shows.
  bool read_back = false;
};

// The emulated PC's monitor in a window, and the window's keyboard and mouse for the PC.
//
// The picture is the renderer's, at the monitor's size or a whole multiple of it, centred in a
// window that may be resized or made full screen (Alt+Enter); blink and the text cursor follow
// the timer's ticks. The window is drawn only when what it shows changed. Keys go to the
// keyboard controller as the PC keyboard's scan codes for the key at the same place; F12 saves
// a PNG of the picture instead. The mouse moves the emulated mouse in the mode's cells or
// pixels, and the host's pointer hides over the window while the PC's mouse cursor shows.
class WindowFrontEnd final : public live::FrontEnd {
 public:
  // Throws WindowUnavailable when SDL has no video.
  WindowFrontEnd(WindowOptions options, std::ostream& messages);
  ~WindowFrontEnd() override;
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  void present(pc::Machine& machine) override;
  bool wait_for_input(live::InputSink& sink, live::Clock::time_point deadline) override;

  // The user closed the window (or the process was asked to quit).
  bool closed() const { return closed_; }
  // The picture as the window shows it now: the frame with the blink and the cursor.
  const RgbImage& shown() const { return shown_; }
  // Times the window was drawn.
  std::size_t redraws() const { return redraws_; }
  // With read_back: the window's pixels at the last redraw.
  const RgbImage& read_back() const { return read_back_; }
  // The PNG the last F12 wrote.
  const std::optional<std::filesystem::path>& last_screenshot() const { return screenshot_; }
  SDL_Window* sdl_window() const { return window_; }
  bool full_screen() const { return full_screen_; }
  // Plays out what the speaker has queued (at the end of a run).
  void finish_sound() { speaker_.drain(2500); }

 private:
  // How a window point becomes a position of the emulated mouse.
  struct MouseGeometry {
    enum class Kind { kNone, kCells, kPixels } kind = Kind::kNone;
    int unit_width = 1;  // picture pixels per cell or per pixel of the mode
    int unit_height = 1;
  };

  void fit_window(Size picture);
  // Sets the window to `wanted`, or less, and moves it wholly onto its display.
  void keep_on_display(Size wanted);
  void update_texture(LineBand band);
  void draw();
  void show_pointer(bool show);
  void toggle_full_screen();
  void save_screenshot();
  bool handle(const SDL_Event& event, live::InputSink& sink);
  bool handle_key(const SDL_KeyboardEvent& key, live::InputSink& sink);
  void handle_motion(int x, int y, live::InputSink& sink);
  void release_held_keys(live::InputSink& sink);

  WindowOptions options_;
  std::ostream& messages_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Size texture_size_;
  Renderer frame_renderer_;
  RgbImage shown_;
  Overlay overlay_;
  MouseGeometry mouse_;
  SpeakerOutput speaker_;
  std::set<SDL_Scancode> held_;       // keys down on the PC
  std::set<SDL_Scancode> swallowed_;  // keys the window took (F12, Alt+Enter) until released
  std::optional<live::MouseMove> last_move_;
  std::optional<std::filesystem::path> screenshot_;
  RgbImage read_back_;
  std::size_t redraws_ = 0;
  bool redraw_ = true;
  bool pointer_shown_ = true;
  bool full_screen_ = false;
  bool closed_ = false;
  bool close_requested_ = false;  // the window was asked to close once: Alt+X went to the PC
  bool swallow_quit_ = false;     // SDL's quit that comes with that first close
  bool mouse_present_ = false;
  bool video_ = false;
};

}  // namespace pcscreen::frontend::window
