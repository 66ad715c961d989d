// SPDX-License-Identifier: MIT
#pragma once

// pcscreen: the C++ interface. A pcscreen::Session is one emulated PC with a host and the
// screen driver loaded into it; the program calls the driver through it, raw (a frame of
// words, as a DOS program calls the entry point) or typed (one method per function code, with
// native C++ types, returning the status word, which must not be ignored). Below the session:
// the helpers every port needs (Popup, SavedRegion, FarBlock, draw_frame, write_padded) and,
// in keys.hpp and drawing.hpp, the key codes and names, frames and the safe attribute set. The
// reference is docs/API.md.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pcscreen/drawing.hpp"
#include "pcscreen/far_ptr.hpp"
#include "pcscreen/function_codes.hpp"
#include "pcscreen/keys.hpp"
#include "pcscreen/pcscreen.h"
#include "pcscreen/popup_steps.hpp"
#include "pcscreen/records.hpp"

namespace pcscreen {

// What went wrong, as the C interface numbers it: every C error but PCSCREEN_OK.
enum class ErrorCode : int {
  kNullHandle = PCSCREEN_E_NULL_HANDLE,
  kNullArgument = PCSCREEN_E_NULL_ARGUMENT,
  kBadArgument = PCSCREEN_E_BAD_ARGUMENT,
  kBadCode = PCSCREEN_E_BAD_CODE,
  kUnavailable = PCSCREEN_E_UNAVAILABLE,
  kAllocation = PCSCREEN_E_ALLOCATION,
  kOutOfMemory = PCSCREEN_E_OUT_OF_MEMORY,
  kInputExhausted = PCSCREEN_E_INPUT_EXHAUSTED,
  kMachineFault = PCSCREEN_E_MACHINE_FAULT,
  kHostMisuse = PCSCREEN_E_HOST_MISUSE,
  kIo = PCSCREEN_E_IO,
  kNoText = PCSCREEN_E_NO_TEXT,
  kBufferTooSmall = PCSCREEN_E_BUFFER_TOO_SMALL,
  kNotSupported = PCSCREEN_E_NOT_SUPPORTED,
  kReentered = PCSCREEN_E_REENTERED,
  kInternal = PCSCREEN_E_INTERNAL,
};

// The one exception the library throws, for every failure of its own, the machine's or the
// host's (running out of memory included). The driver's own answers are never exceptions:
// they are the status words the typed calls return.
class PCSCREEN_API Error : public std::runtime_error {
 public:
  Error(ErrorCode code, const std::string& message);
  ~Error() override;
  ErrorCode code() const { return code_; }

 private:
  ErrorCode code_;
};

enum class Adapter {
  kVga = PCSCREEN_ADAPTER_VGA,
  kVgaMono = PCSCREEN_ADAPTER_VGA_MONO,
  kMda = PCSCREEN_ADAPTER_MDA,
  kHercules = PCSCREEN_ADAPTER_HERCULES,
  kCga = PCSCREEN_ADAPTER_CGA,
  kEga = PCSCREEN_ADAPTER_EGA,
  kEgaMono = PCSCREEN_ADAPTER_EGA_MONO,
  kEgaCga = PCSCREEN_ADAPTER_EGA_CGA,
  kMcga = PCSCREEN_ADAPTER_MCGA,
  kMcgaMono = PCSCREEN_ADAPTER_MCGA_MONO,
  kMcgaDigital = PCSCREEN_ADAPTER_MCGA_DIGITAL,
};

// The PC a session builds, and the reference host's set-up.
struct Profile {
  Adapter adapter = Adapter::kVga;
  int rows = 25;             // 28 and 50 on a VGA, 43 on an EGA or VGA
  int mouse_buttons = 0;     // 0 no mouse, 2 or 3
  bool strict_host = false;  // a misuse of the reference host's services throws
  std::uint16_t chunk_bytes = 8192;
  std::uint16_t handle_count = 32;
  std::vector<std::string> keys;  // typed one per key read ("Down", "Enter", "Alt+X")
  // The ready-made main's --help prints this after its own options (the program's arguments
  // and options, one per line).
  std::string program_help;
};

// The decoded ScreenInfo record.
struct ScreenInfo {
  std::uint16_t type = 0;
  std::uint16_t columns = 0;
  std::uint16_t rows = 0;
  std::uint16_t graphics_kind = 0;
  std::uint16_t limits = 0;
  std::uint16_t pixel_width = 0;
  std::uint16_t pixel_height = 0;
  std::uint16_t cell_width = 0;
  std::uint16_t cell_height = 0;
  std::uint16_t metric_x = 0;
  std::uint16_t metric_y = 0;
  std::uint16_t gfx_cell_width = 0;
  std::uint16_t gfx_cell_height = 0;
  std::uint16_t planes = 0;
};

// A service table as the program's own host writes it into far memory.
struct HostServicesTable {
  FarPtr alloc;
  FarPtr free;
  FarPtr break_flag;
  std::uint16_t chunk_bytes = 0;
  FarPtr handle_alloc;
  FarPtr handle_free;
  FarPtr handle_lock;
  FarPtr handle_unlock;
};

// The header of a window record as FN_OPEN_WINDOW fills it.
struct WindowHeader {
  std::uint16_t state = 0;
  std::uint16_t save_bytes = 0;
  std::uint16_t col = 0;
  std::uint16_t row = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint8_t planes = 0;
  std::uint8_t planes_below = 0;
  std::uint8_t first_swap = 0;
  std::uint8_t fg_not_above_bg = 0;
  std::uint16_t chunk_count = 0;
  std::uint16_t rows_per_chunk = 0;
  FarPtr prev;
};

// What the reference host saw.
struct HostReport {
  unsigned alloc_calls = 0;
  unsigned free_calls = 0;
  unsigned handle_alloc_calls = 0;
  unsigned handle_free_calls = 0;
  unsigned handle_lock_calls = 0;
  unsigned handle_unlock_calls = 0;
  std::size_t live_blocks = 0;
  std::size_t live_handles = 0;
  std::vector<std::string> errors;
};

enum class Screen { kNow, kLast };  // kLast: just before the last FN_TERMINATE
enum class Colours { kNone, kSixteen, kTrueColour };
// The library spells colour the British way; these are the same types for those who do not.
using Colors = Colours;
using ColorTriple = ColourTriple;

// A host routine reached by a far call: argument words in, DX:AX out.
using FarRoutine = std::function<std::uint32_t(std::span<const std::uint16_t>)>;
// Asked when a key read finds no key: wait true for a blocking read. Presses keys through the
// session; returns false once no more input will come.
using KeySource = std::function<bool(bool wait)>;

// How a headless run ended.
struct HeadlessRun {
  std::optional<int> exit_status;  // the program's own, when it returned
  bool script_ended = false;       // it waited for input after the last event
  std::size_t unplayed = 0;        // events left when the program returned first
};

// A live run in the terminal.
struct TerminalOptions {
  bool quiet = false;     // the beep sends no BEL
  std::string save_keys;  // when not empty: the user's input saved as a key script here
  std::string record;     // when not empty: an asciicast v2 recording of the terminal here
};

// A live run in a window.
struct WindowOptions {
  int scale = 1;             // whole-number enlargement of the monitor's picture (1..8)
  bool aspect = false;       // the 4:3 shape of the tube instead of square pixels
  bool full_screen = false;  // start full screen (Alt+Enter toggles)
  bool quiet = false;        // the speaker stays silent
  std::string save_keys;     // when not empty: the user's input saved as a key script here
  std::string title = "pcscreen";
};

class Session;
// A host program: calls the driver through the session, returns its exit status.
using Program = std::function<int(Session&)>;

// One emulated PC with the reference host and the driver loaded into it. It belongs to one
// thread at a time; a moved-from session may only be destroyed or assigned to.
class PCSCREEN_API Session {
 public:
  explicit Session(const Profile& profile = {});
  ~Session();
  Session(Session&&) noexcept;
  Session& operator=(Session&&) noexcept;
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const Profile& profile() const;

  // --- the entry point ---
  // The frame as it stands: code, then argument words. Throws kBadArgument for an empty frame
  // or one shorter than the code's arguments.
  [[nodiscard]] std::int16_t call(std::span<const std::uint16_t> frame);
  [[nodiscard]] std::int16_t status() const;  // of the last call

  // --- start-up, suspend, shutdown ---
  [[nodiscard]] std::int16_t init(std::optional<std::string_view> options = "");
  [[nodiscard]] std::int16_t init(std::optional<std::string_view> options, FarPtr services);
  [[nodiscard]] std::string driver_version() const;  // the text FN_INIT pointed at
  [[nodiscard]] std::int16_t suspend();
  [[nodiscard]] std::int16_t terminate();

  // --- display ---
  [[nodiscard]] FarPtr screen_info_address();
  [[nodiscard]] ScreenInfo screen_info();
  [[nodiscard]] bool attrs_differ(std::uint16_t attribute_a, std::uint16_t attribute_b);
  [[nodiscard]] bool attr_visible(std::uint16_t attribute);
  [[nodiscard]] std::uint16_t adjust_attr(std::uint16_t attribute);

  // --- screen image ---
  [[nodiscard]] std::int16_t set_cursor(std::uint16_t col, std::uint16_t row);
  [[nodiscard]] std::int16_t hide_cursor();
  [[nodiscard]] std::int16_t begin_update();
  [[nodiscard]] std::int16_t end_update();
  [[nodiscard]] std::int16_t flush();
  [[nodiscard]] std::int16_t invalidate();
  [[nodiscard]] std::int16_t write_text(std::uint16_t col, std::uint16_t row, std::string_view text,
                                        std::uint16_t attribute);
  [[nodiscard]] std::int16_t write_text(std::uint16_t col, std::uint16_t row, std::uint16_t count,
                                        FarPtr text, std::uint16_t attribute);
  [[nodiscard]] std::string read_text(std::uint16_t col, std::uint16_t row, std::uint16_t count);
  [[nodiscard]] std::int16_t fill_rect(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                                       std::uint16_t height, std::uint16_t ch,
                                       std::uint16_t attribute);
  [[nodiscard]] std::int16_t scroll_up(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                                       std::uint16_t height, std::uint16_t ch,
                                       std::uint16_t attribute);
  [[nodiscard]] std::int16_t scroll_down(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                                         std::uint16_t height, std::uint16_t ch,
                                         std::uint16_t attribute);
  [[nodiscard]] std::int16_t set_rect_attr(std::uint16_t col, std::uint16_t row,
                                           std::uint16_t width, std::uint16_t height,
                                           std::uint16_t attribute);
  [[nodiscard]] FarPtr save_region(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                                   std::uint16_t height);  // null when no block could be had
  [[nodiscard]] std::int16_t restore_region(FarPtr block, std::uint16_t col, std::uint16_t row);

  // --- windows ---
  [[nodiscard]] std::uint32_t measure_window(std::uint16_t col, std::uint16_t row,
                                             std::uint16_t width, std::uint16_t height,
                                             std::uint16_t planes);
  [[nodiscard]] std::int16_t open_window(FarPtr record, std::uint16_t attribute);
  [[nodiscard]] std::int16_t swap_window(FarPtr record);
  [[nodiscard]] std::int16_t close_window(FarPtr record);
  [[nodiscard]] std::int16_t draw_image(std::uint16_t col_offset, std::uint16_t row_offset,
                                        std::uint16_t stride, std::uint16_t row_limit,
                                        FarPtr pixels);
  [[nodiscard]] bool image_lost();

  // --- graphics ---
  [[nodiscard]] std::int16_t xor_band(std::uint16_t x, std::uint16_t y, std::uint16_t width,
                                      std::uint16_t height);
  [[nodiscard]] std::int16_t leave_graphics();

  // --- keyboard and mouse ---
  [[nodiscard]] std::uint16_t get_key();
  [[nodiscard]] bool key_ready();
  [[nodiscard]] std::int16_t flush_keys();
  // The keyboard BIOS itself (interrupt 16h), for the keys FN_GET_KEY has no code for: the
  // key word, scan code in the high byte and character in the low one. `enhanced` uses the
  // enhanced functions (10h, 11h), which also report F11, F12, Ctrl+Up and the other keys of
  // the enhanced keyboard; the standard ones (00h, 01h) drop them. The read waits for a key
  // (headless, throws kInputExhausted when none will come); the peek leaves it in the buffer
  // and is empty when there is none.
  [[nodiscard]] std::uint16_t bios_read_key(bool enhanced = true);
  [[nodiscard]] std::optional<std::uint16_t> bios_peek_key(bool enhanced = true);
  // The records come back zeroed when the driver answers -1 (no mouse).
  [[nodiscard]] MouseStateRecord mouse_state();
  [[nodiscard]] MouseClickRecord mouse_click();
  [[nodiscard]] std::int16_t mouse_move(std::uint16_t col, std::uint16_t row);
  [[nodiscard]] std::int16_t mouse_shape(FarPtr shape);
  [[nodiscard]] std::int16_t mouse_shape(
      std::span<const std::uint8_t> shape);  // copied into far memory

  // --- palette and sound ---
  [[nodiscard]] std::int16_t beep();
  [[nodiscard]] ColourTriple get_color(std::uint16_t index);
  [[nodiscard]] std::int16_t set_color(std::uint16_t index, const ColourTriple& rgb);
  [[nodiscard]] std::int16_t set_color(std::uint16_t index, FarPtr rgb);

  // --- far memory ---
  // A block of 1..65535 bytes at offset 0 of its own segment; throws kAllocation when none.
  FarPtr far_alloc(std::uint32_t size);
  void far_free(FarPtr block);
  // The range must stay inside the segment (offset + size <= 65536).
  void far_write(FarPtr at, std::span<const std::uint8_t> bytes);
  std::vector<std::uint8_t> far_read(FarPtr at, std::size_t size) const;
  void far_write_word(FarPtr at, std::uint16_t value);
  std::uint16_t far_read_word(FarPtr at) const;
  void far_write_services(FarPtr at, const HostServicesTable& table);
  WindowHeader far_read_window(FarPtr at) const;

  // --- host services ---
  FarPtr bind_routine(std::string_view name, FarRoutine routine);
  FarPtr reference_services() const;
  std::uint16_t break_flag() const;
  void set_break_flag(std::uint16_t value);
  HostReport host_report() const;
  // Throws kHostMisuse, listing every misuse the host recorded (a double free, a block it does
  // not know, a window opened with no measure before it), when there was one.
  void check_host() const;
  void fail_alloc_call(unsigned nth);
  void fail_handle_alloc_from(unsigned nth);
  void fail_next_handle_lock();
  void clear_failures();

  // --- input ---
  void press_key(std::string_view name);  // throws kBadArgument for an unknown name
  void type_text(std::string_view text);
  void ctrl_break();
  void move_mouse(int col, int row);  // throws kNotSupported without a mouse
  void mouse_button(int button, bool down);
  void advance_ticks(unsigned ticks);
  void set_key_source(KeySource source);  // replaces the profile's keys; empty removes it

  // --- screenshots ---
  std::string text(Screen which = Screen::kNow) const;  // throws kNoText in graphics
  std::string ansi(Colours colours, Screen which = Screen::kNow) const;
  std::vector<std::uint8_t> png(Screen which = Screen::kNow, int scale = 1) const;
  void save_png(const std::string& path, Screen which = Screen::kNow, int scale = 1) const;

  // --- running a program ---
  // Headless: key reads are answered from a key script (the text format of docs/KEY_SCRIPTS.md:
  // "key Down", "text Hello", "move 10 5", "pause 18", ...), or from key names, replacing the
  // session's input; virtual time runs as fast as it can. When the script is played out and
  // the program waits for another key, the run ends (script_ended); the program's read fails
  // with kInputExhausted. Throws kBadArgument for a script line that does not parse.
  HeadlessRun run_script(const Program& program, std::string_view script);
  HeadlessRun run_headless(const Program& program, const std::vector<std::string>& keys);
  HeadlessRun run_headless(const Program& program);  // with the session's own input
  // Live in the terminal on standard input and output, in real time, until the program
  // returns; the terminal is given back as it was found. Returns the program's status. Throws
  // kNotSupported when standard input and output are not both a terminal.
  int run_terminal(const Program& program, const TerminalOptions& options = {});
  // Live in a window (the monitor's picture, the window's keys and mouse, the speaker), in
  // real time, until the program returns or the window is closed (then 1). Throws
  // kNotSupported when no window can be opened (no display).
  int run_window(const Program& program, const WindowOptions& options = {});
  // Whether the program's run is over while it still runs: a key read found the key script
  // played out, or the PC stopped. The helpers below make no driver call once it is.
  bool run_over() const;
  // The arguments the ready-made main did not take: those after "--" and every one that is not
  // an option of its own, in order.
  const std::vector<std::string>& program_args() const;
  void set_program_args(std::vector<std::string> args);

 private:
  struct Impl;
  // The library's own front ends (the web page's live runs) reach the inner session through it.
  friend struct SessionInternals;
  std::unique_ptr<Impl> impl_;
};

// --- the helpers every port writes ---

// A block of far memory for as long as the object lives (Session::far_alloc, far_free).
class FarBlock {
 public:
  FarBlock() = default;
  FarBlock(Session& session, std::uint32_t size)
      : session_(&session), block_(session.far_alloc(size)) {}
  ~FarBlock() { reset(); }
  FarBlock(FarBlock&& other) noexcept
      : session_(other.session_), block_(std::exchange(other.block_, FarPtr{})) {}
  FarBlock& operator=(FarBlock&& other) noexcept {
    if (this != &other) {
      reset();
      session_ = other.session_;
      block_ = std::exchange(other.block_, FarPtr{});
    }
    return *this;
  }
  FarBlock(const FarBlock&) = delete;
  FarBlock& operator=(const FarBlock&) = delete;

  FarPtr get() const { return block_; }
  explicit operator bool() const { return !block_.is_null(); }
  // The block is the caller's from now on.
  FarPtr release() { return std::exchange(block_, FarPtr{}); }
  void reset() noexcept {
    if (block_.is_null()) return;
    try {
      session_->far_free(std::exchange(block_, FarPtr{}));
    } catch (...) {  // the host recorded what went wrong; a destructor does not throw
    }
  }

 private:
  Session* session_ = nullptr;
  FarPtr block_;
};

// The cells of a rectangle, saved when made and put back by restore() or when the object goes.
// The restore gives the block back to the host, so the object never frees it after a restore;
// discard() frees it without restoring.
class SavedRegion {
 public:
  SavedRegion(Session& session, std::uint16_t col, std::uint16_t row, std::uint16_t width,
              std::uint16_t height)
      : session_(&session),
        col_(col),
        row_(row),
        block_(session.save_region(col, row, width, height)) {}
  ~SavedRegion() {
    if (block_.is_null()) return;
    try {
      // When the run is over the screen stays as it was, and only the block is given back.
      if (session_->run_over()) {
        discard();
      } else {
        (void)restore();
      }
    } catch (...) {
    }
  }
  SavedRegion(SavedRegion&& other) noexcept
      : session_(other.session_),
        col_(other.col_),
        row_(other.row_),
        block_(std::exchange(other.block_, FarPtr{})) {}
  SavedRegion(const SavedRegion&) = delete;
  SavedRegion& operator=(const SavedRegion&) = delete;
  SavedRegion& operator=(SavedRegion&&) = delete;

  FarPtr block() const { return block_; }
  bool saved() const { return !block_.is_null(); }
  // Puts the cells back where they were saved; the block is the host's again. The driver's
  // status word.
  std::int16_t restore() {
    if (block_.is_null()) return 0;
    return session_->restore_region(std::exchange(block_, FarPtr{}), col_, row_);
  }
  // Frees the block without putting the cells back.
  void discard() {
    if (!block_.is_null()) session_->far_free(std::exchange(block_, FarPtr{}));
  }

 private:
  Session* session_;
  std::uint16_t col_;
  std::uint16_t row_;
  FarPtr block_;
};

// The window calls of a session, for BasicPopup: the record in far memory of its own.
class SessionWindows {
 public:
  explicit SessionWindows(Session& session) : session_(&session) {}
  std::uint32_t measure(int col, int row, int width, int height, int planes) {
    const auto word = [](int value) { return static_cast<std::uint16_t>(value); };
    return session_->measure_window(word(col), word(row), word(width), word(height), word(planes));
  }
  FarPtr take(std::uint32_t size) { return session_->far_alloc(size); }
  std::int16_t open(FarPtr record, std::uint16_t attribute) {
    return session_->open_window(record, attribute);
  }
  std::int16_t swap(FarPtr record) { return session_->swap_window(record); }
  std::int16_t close(FarPtr record) { return session_->close_window(record); }
  void give_back(FarPtr record) { session_->far_free(record); }
  bool run_over() const { return session_->run_over(); }

 private:
  Session* session_;
};

// A popup window of a session for as long as the object lives (popup_steps.hpp has the steps):
// shown blank when made, with hide() and show() in between, hidden, closed and its record freed
// when it goes, with no driver call once the run is over. To give it its content before anyone
// sees it, make and draw it between begin_update() and end_update(). Throws kAllocation when
// there is no far memory for its record.
class Popup : public BasicPopup<SessionWindows> {
 public:
  Popup(Session& session, std::uint16_t col, std::uint16_t row, std::uint16_t width,
        std::uint16_t height, std::uint16_t attribute)
      : BasicPopup(SessionWindows(session), col, row, width, height, attribute) {}
};

// A frame in code page 437's line characters, the inside blank, with an optional title centred
// on the top edge. The status word of the first write that failed, or 0.
inline std::int16_t draw_frame(Session& session, std::uint16_t col, std::uint16_t row,
                               std::uint16_t width, std::uint16_t height, std::uint16_t attribute,
                               FrameStyle style = FrameStyle::kDouble,
                               std::string_view title = {}) {
  std::int16_t first = 0;
  std::uint16_t at = row;
  for (const std::string& line : frame_lines(width, height, style, title)) {
    const std::int16_t status = session.write_text(col, at++, line, attribute);
    if (first == 0) first = status;
  }
  return first;
}

// `text` cut or padded with blanks to `width` cells.
inline std::int16_t write_padded(Session& session, std::uint16_t col, std::uint16_t row,
                                 std::string_view text, std::uint16_t width,
                                 std::uint16_t attribute) {
  return session.write_text(col, row, padded(text, width), attribute);
}

// The safe attribute set of the session's display (after FN_INIT).
inline SafeAttributes safe_attributes(Session& session) {
  return safe_attributes(session.screen_info().limits);
}

// A ready-made main(): builds a session from `profile` and the command line (the options of
// pcscreen_main: --adapter, --rows, --mouse, --headless, --keys, --text, --ansi, --png), runs
// the program live in the terminal or headless, and writes the last screen where asked.
// Returns the exit status for main: the program's own, 1 when the run failed, 2 for a wrong
// command line.
PCSCREEN_API int run_main(int argc, char** argv, const Program& program,
                          const Profile& profile = {});

// The adapter of a command-line name ("vga", "ega-mono", ...).
PCSCREEN_API std::optional<Adapter> adapter_from_name(std::string_view name);

}  // namespace pcscreen
