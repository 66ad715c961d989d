// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pcscreen/far_ptr.hpp"
#include "pcscreen/records.hpp"

namespace pcscreen::host {
class Session;
class Client;
}  // namespace pcscreen::host

namespace pcscreen::apps::edit {

// What ScreenInfo says about the display in use.
struct ScreenFacts {
  std::uint16_t type = 0;
  int columns = 80;
  int rows = 25;
  std::uint16_t graphics_kind = 0;
  std::uint16_t limits = 0;
  int graphics_cell_height = 16;  // pixel lines of a text row in the graphics mode
};

// The driver could not start, so there is no screen to show anything on.
class DriverStartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The driver as the editor calls it: every call goes through the typed client, and every
// status is checked. A call that fails is remembered, so that the editor shows it to the user
// at the next chance (the screen itself may be what failed).
class Screen {
 public:
  explicit Screen(host::Session& session);

  // --- start-up and shutdown ---
  // FN_INIT with the option letters; throws DriverStartError when a screen image is missing.
  void start(const std::string& options);
  void stop();     // FN_TERMINATE
  void suspend();  // FN_SUSPEND
  const ScreenFacts& facts() const { return facts_; }
  bool has_mouse() const { return has_mouse_; }
  // Whether the screen is in the 640 x 480 graphics mode: started with option G, or while a
  // window with pixel planes is open.
  bool graphics() const { return started_in_graphics_ || pixel_windows_ > 0; }

  // --- drawing into the shadow image ---
  void write(int col, int row, std::string_view codes, std::uint16_t attribute);
  void fill(int col, int row, int width, int height, char code, std::uint16_t attribute);
  void set_cursor(int col, int row);
  void hide_cursor();
  void begin_update();
  void end_update();

  // --- windows ---
  std::uint32_t measure_window(int col, int row, int width, int height, int planes);
  void open_window(FarPtr record, std::uint16_t attribute);
  void swap_window(FarPtr record);
  void close_window(FarPtr record);
  void draw_image(int col_offset, int row_offset, int stride, int row_limit, FarPtr pixels);
  bool image_lost();

  // --- keyboard, mouse, sound, colours ---
  std::uint16_t get_key();
  bool key_ready();
  // The mouse's place in text cells, and its buttons; empty without a mouse.
  std::optional<MouseState> mouse_state();
  std::optional<MouseClick> mouse_click();
  void mouse_shape(std::span<const std::uint8_t> shape);
  void beep();
  ColourTriple get_color(int index);
  void set_color(int index, const ColourTriple& rgb);

  // A failure of the editor's own that the user must hear of, shown like the driver's.
  void report(std::string failure) {
    if (!failure_) failure_ = std::move(failure);
  }
  // The first failure since the last take, as a sentence; empty when all went well.
  std::optional<std::string> take_failure();
  // The session's client, for the few calls outside the screen (the host's own memory).
  host::Session& session() { return session_; }

 private:
  void check(std::int16_t status, const char* function);
  void read_facts();
  void set_pointer_shape();
  // Mouse rows in the graphics mode come in units of 8 pixel lines.
  std::uint16_t mouse_row_to_text(std::uint16_t row) const;

  host::Session& session_;
  host::Client& client_;
  ScreenFacts facts_;
  bool has_mouse_ = false;
  bool started_in_graphics_ = false;
  int pixel_windows_ = 0;
  int measured_planes_ = 0;
  std::optional<std::string> failure_;
};

}  // namespace pcscreen::apps::edit
