// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.hpp"
#include "host/call_frame.hpp"
#include "host/reference_host.hpp"
#include "pc/core/machine_core.hpp"
#include "pcscreen/far_ptr.hpp"
#include "pcscreen/records.hpp"

namespace pcscreen::host {

// The host program's typed view of the driver: one method per function code, arguments in the
// function table's order. Each method puts its strings and out-parameters into the host's
// per-call scratch memory, builds the frame, calls driver_entry and decodes the results from
// emulated memory. Out-parameters are pre-filled with kSentinel, so a call that writes nothing
// shows as sentinel values (and `out_untouched()`).
class Client {
  friend class SessionSnapshot;  // saves and restores the state below
 public:
  static constexpr std::uint8_t kSentinel = 0xA5;
  static constexpr std::uint16_t kSentinelWord = 0xA5A5;

  Client(pc::MachineCore& core, ReferenceHost& host, driver::Driver& driver);

  // A raw frame, sent as it stands.
  std::int16_t call(std::span<const std::uint16_t> frame);
  // The status word the last call returned.
  std::int16_t status() const { return status_; }
  // The frame of the last call.
  std::span<const std::uint16_t> last_frame() const { return last_frame_; }
  // Whether a driver call is under way: what the display shows then may be half of it.
  bool in_call() const { return call_depth_ > 0; }
  // Runs after every driver call returns, the moment a live front end may show a whole frame.
  void set_after_call(std::function<void()> after_call) { after_call_ = std::move(after_call); }
  // The record the last typed call placed for the driver (its out-parameter, or an input the
  // driver is only to read: the text of write_text, a shape, a colour), null when it placed
  // none, and whether the driver left its bytes as placed. Asking with none is a test's mistake.
  FarPtr last_out() const { return out_; }
  bool out_untouched() const;

  // --- start-up, suspend, shutdown ---
  std::int16_t terminate();
  std::int16_t suspend();
  // Options as text (nullopt passes a null pointer) and the host's own service table.
  std::int16_t init(std::optional<std::string_view> options);
  std::int16_t init(std::optional<std::string_view> options, FarPtr services);
  // What the last FN_INIT wrote through version_out, and the text it points at ("" if none).
  std::optional<FarPtr> version_pointer() const { return version_; }
  std::string version() const;

  // --- display ---
  FarPtr screen_info();
  bool attrs_differ(std::uint16_t attribute_a, std::uint16_t attribute_b);
  bool attr_visible(std::uint16_t attribute);
  std::uint16_t adjust_attr(std::uint16_t attribute);  // the word as the driver rewrote it

  // --- screen image ---
  std::int16_t set_cursor(std::uint16_t col, std::uint16_t row);
  std::int16_t hide_cursor();
  std::int16_t begin_update();
  std::int16_t end_update();
  std::int16_t flush();
  std::int16_t invalidate();
  // The text is copied into host memory; count is its length.
  std::int16_t write_text(std::uint16_t col, std::uint16_t row, std::string_view text,
                          std::uint16_t attribute);
  std::int16_t write_text(std::uint16_t col, std::uint16_t row, std::uint16_t count, FarPtr text,
                          std::uint16_t attribute);
  std::string read_text(std::uint16_t col, std::uint16_t row, std::uint16_t count);
  std::int16_t fill_rect(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                         std::uint16_t height, std::uint16_t ch, std::uint16_t attribute);
  std::int16_t scroll_up(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                         std::uint16_t height, std::uint16_t ch, std::uint16_t attribute);
  std::int16_t scroll_down(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                           std::uint16_t height, std::uint16_t ch, std::uint16_t attribute);
  std::int16_t set_rect_attr(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                             std::uint16_t height, std::uint16_t attribute);
  FarPtr save_region(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                     std::uint16_t height);
  std::int16_t restore_region(FarPtr block, std::uint16_t col, std::uint16_t row);

  // --- windows (records live in host program memory: ReferenceHost::program_alloc) ---
  std::uint32_t measure_window(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                               std::uint16_t height, std::uint16_t planes);
  std::int16_t open_window(FarPtr record, std::uint16_t attribute);
  std::int16_t swap_window(FarPtr record);
  std::int16_t close_window(FarPtr record);
  std::int16_t draw_image(std::uint16_t col_offset, std::uint16_t row_offset, std::uint16_t stride,
                          std::uint16_t row_limit, FarPtr pixels);
  bool image_lost();

  // --- graphics ---
  std::int16_t xor_band(std::uint16_t x, std::uint16_t y, std::uint16_t width,
                        std::uint16_t height);
  std::int16_t leave_graphics();

  // --- keyboard and mouse ---
  std::uint16_t get_key();
  bool key_ready();
  std::int16_t flush_keys();
  MouseState mouse_state();
  MouseClick mouse_click();
  std::int16_t mouse_move(std::uint16_t col, std::uint16_t row);
  std::int16_t mouse_shape(FarPtr shape);
  std::int16_t mouse_shape(std::span<const std::uint8_t> shape);  // copied into host memory

  // --- palette and sound ---
  std::int16_t beep();
  ColourTriple get_color(std::uint16_t index);
  std::int16_t set_color(std::uint16_t index, const ColourTriple& rgb);
  std::int16_t set_color(std::uint16_t index, FarPtr rgb);

 private:
  // FN_FILL_RECT and the two scrolls share one argument list.
  std::int16_t rect_call(std::int16_t code, std::uint16_t col, std::uint16_t row,
                         std::uint16_t width, std::uint16_t height, std::uint16_t ch,
                         std::uint16_t attribute);
  // Starts a typed call: the scratch memory of the previous call is reused.
  void begin_call();
  // Room for an out-parameter, filled with `fill` (the sentinel, or the value to be rewritten).
  FarPtr place_out(std::span<const std::uint8_t> fill);
  FarPtr place_out_sentinel(std::uint16_t size);
  FarPtr place_bytes(std::span<const std::uint8_t> bytes);
  std::int16_t invoke(const CallFrame& frame);
  std::int16_t simple(std::int16_t code);
  std::int16_t enter_driver(std::span<const std::uint16_t> frame);

  std::uint16_t read_word(FarPtr at) const;
  FarPtr read_far(FarPtr at) const;
  bool read_flag(FarPtr at) const;

  pc::MachineCore& core_;
  ReferenceHost& host_;
  driver::Driver& driver_;
  std::int16_t status_ = 0;
  std::vector<std::uint16_t> last_frame_;
  FarPtr out_{};
  std::vector<std::uint8_t> out_placed_;
  std::optional<FarPtr> version_;
  int call_depth_ = 0;
  std::function<void()> after_call_;
};

}  // namespace pcscreen::host
