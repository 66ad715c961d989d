// SPDX-License-Identifier: MIT
#include "frontend/terminal/terminal_front_end.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/terminal/terminal_modes.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen::frontend::terminal {

namespace {

constexpr std::size_t kReadChunk = 4096;
constexpr const char* kCannotStop =
    "pcscreen: Ctrl+Z cannot stop this program here: no shell could continue it";
constexpr auto kNoteShown = std::chrono::seconds(3);

// A note on the terminal's last row, in reverse video, the cursor and pen kept as they were.
std::string note_sequence(const std::string& note, int rows) {
  constexpr const char* kSaveCursor = "\0337";  // DECSC: place, pen and all
  constexpr const char* kRestoreCursor = "\0338";
  return std::string(kSaveCursor) + "\x1b[" + std::to_string(std::max(rows, 1)) + ";1H\x1b[0;7m" +
         note + "\x1b[0m\x1b[K" + kRestoreCursor;
}

bool is_suspend_key(const live::InputEvent& event) {
  const auto* key = std::get_if<live::KeyPress>(&event);
  if (key == nullptr) return false;
  return key->name == "Ctrl+Z" || key->name == "Ctrl+z";
}

// The columns and rows a pan key moves the view by: Shift+Alt with an arrow.
std::optional<std::pair<int, int>> pan_step(const std::string& name) {
  if (name == "Alt+Shift+Up") return std::pair{0, -1};
  if (name == "Alt+Shift+Down") return std::pair{0, 1};
  if (name == "Alt+Shift+Left") return std::pair{-8, 0};
  if (name == "Alt+Shift+Right") return std::pair{8, 0};
  return std::nullopt;
}

// A deadline already past gives zero, so ppoll looks once without sleeping; 1.5 seconds left gives
// 1 s and 500,000,000 ns.
timespec timeout_until(live::Clock::time_point deadline) {
  const auto left = std::max(deadline - live::Clock::now(), live::Clock::duration::zero());
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
  return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

TerminalFrontEnd::TerminalFrontEnd(TerminalDevice& device, TerminalRestore& restore,
                                   TerminalFrontEndOptions options)
    : device_(device),
      restore_(restore),
      options_(std::move(options)),
      size_(device.size()),
      encoder_(std::make_unique<ScreenEncoder>(caps())) {
  if (options_.record) {
    recording_ = std::make_unique<AsciicastWriter>(*options_.record, size_.cols, size_.rows,
                                                   options_.term, live::Clock::now());
    record_encoder_ = text_encoder_for_recording();
  }
  if (options_.dump_screen) dump_ = std::make_unique<ScreenDumpFile>(*options_.dump_screen);
  TerminalModes modes;
  modes.mouse = options_.mouse;
  restore_.set_leave(leave_sequence(modes));
  modes_ = modes;
  send(enter_sequence(modes_.mouse));
}

void TerminalFrontEnd::switch_modes(const TerminalModes& modes) {
  // What is turned on is undone by the record from before it is sent; what is turned off
  // leaves the record once it has been.
  TerminalModes both = modes;
  both.mouse = modes.mouse || modes_.mouse;
  both.motion = modes.motion || modes_.motion;
  both.kitty_keyboard = modes.kitty_keyboard || modes_.kitty_keyboard;
  both.modify_other_keys = modes.modify_other_keys || modes_.modify_other_keys;
  both.kitty_graphics = modes.kitty_graphics || modes_.kitty_graphics;
  restore_.set_leave(leave_sequence(both));
  std::string bytes;
  if (modes.motion != modes_.motion) bytes += motion_sequence(modes.motion);
  if (modes.kitty_keyboard && !modes_.kitty_keyboard) bytes += keyboard_protocol_sequence(true);
  if (modes.modify_other_keys && !modes_.modify_other_keys) {
    bytes += keyboard_protocol_sequence(false);
  }
  send(bytes);
  modes_ = modes;
  if (!(both == modes)) restore_.set_leave(leave_sequence(modes_));
}

void TerminalFrontEnd::follow_motion(pc::Machine& machine) {
  // How long the program may stop asking before every motion stops being reported: longer
  // than any pause between a program's looks, so the mode does not flicker.
  constexpr auto kFollowHeld = std::chrono::seconds(1);
  if (!modes_.mouse) return;
  const pc::MouseDriver& mouse = machine.mouse();
  const live::Clock::time_point now = live::Clock::now();
  if (mouse.visible() || mouse.position_reads() != position_reads_seen_) {
    motion_wanted_until_ = now + kFollowHeld;
  }
  position_reads_seen_ = mouse.position_reads();
  const bool wanted = now < motion_wanted_until_;
  if (wanted == modes_.motion) return;
  TerminalModes modes = modes_;
  modes.motion = wanted;
  switch_modes(modes);
}

void TerminalFrontEnd::send(std::string_view bytes, bool record) {
  if (bytes.empty()) return;
  if (!device_.write_all(bytes)) input_ended_ = true;
  if (recording_ && record) recording_->output(bytes, live::Clock::now());
}

std::unique_ptr<ScreenEncoder> TerminalFrontEnd::text_encoder_for_recording() const {
  TerminalCaps text = caps();
  const GraphicsView view = graphics_view_of(text);
  if (!recording_ || (view != GraphicsView::kKitty && view != GraphicsView::kSixel)) return {};
  text.graphics = GraphicsView::kText;
  return std::make_unique<ScreenEncoder>(text);
}

TerminalCaps TerminalFrontEnd::caps() const {
  TerminalCaps caps;
  caps.colours = options_.colours;
  caps.sixel = sixel_;
  caps.kitty_graphics = kitty_graphics_;
  // A cell's size in pixels: as the terminal replied, else its text area's over its cells,
  // from its reply or from the window size the kernel keeps.
  caps.cell_width = cell_width_;
  caps.cell_height = cell_height_;
  if ((caps.cell_width == 0 || caps.cell_height == 0) && size_.pixel_width > 0 &&
      size_.pixel_height > 0 && size_.cols > 0 && size_.rows > 0) {
    caps.cell_width = size_.pixel_width / size_.cols;
    caps.cell_height = size_.pixel_height / size_.rows;
  }
  caps.repeat_any_character = options_.repeat_any_character;
  caps.graphics = options_.graphics;
  caps.block_symbols = options_.block_symbols;
  caps.cols = size_.cols;
  caps.rows = size_.rows;
  return caps;
}

TerminalFrontEnd::~TerminalFrontEnd() {
  // The restore record sends these bytes; the recording ends with them too, so that a player
  // leaves its screen as the terminal was left.
  if (recording_) recording_->output(leave_sequence(modes_), live::Clock::now());
}

// Compares the number of tones so far, counting one still sounding, with the highest number seen.
// Several tones begun between two frames therefore give a single beep.
bool TerminalFrontEnd::beep_started(pc::Machine& machine) {
  const pc::Speaker& speaker = machine.speaker();
  const std::size_t started = speaker.tones().size() + (speaker.sounding() ? 1 : 0);
  const bool any = started > tones_seen_;
  tones_seen_ = std::max(tones_seen_, started);
  return any;
}

void TerminalFrontEnd::present(pc::Machine& machine) {
  take_notices();
  if (note_shown_ && live::Clock::now() >= note_until_) {
    note_shown_ = false;
    repaint_ = true;  // the note's row shows the PC's screen again
  }
  if (repaint_) {
    encoder_->resize(size_.cols, size_.rows);
    encoder_->invalidate();
    if (record_encoder_) record_encoder_->resize(size_.cols, size_.rows);
    repaint_ = false;
  }
  follow_motion(machine);
  std::string bytes = encoder_->update(machine);
  const bool beep = beep_started(machine) && !options_.quiet;
  if (beep) bytes += '\a';
  // A signal while the frame is on its way ends the frame before it gives the terminal back.
  const bool frame = bytes.starts_with("\x1b[?2026h");
  if (frame) restore_.set_frame_open(true);
  send(bytes, !record_encoder_);
  if (record_encoder_) {
    std::string text = record_encoder_->update(machine);
    if (beep) text += '\a';
    if (!text.empty()) recording_->output(text, live::Clock::now());
  }
  if (frame) restore_.set_frame_open(false);
  if (!note_.empty()) {
    send(note_sequence(note_, size_.rows));
    note_.clear();
    note_shown_ = true;
    note_until_ = live::Clock::now() + kNoteShown;
  }
  if (dump_) dump_->update(machine);
}

void TerminalFrontEnd::say(std::string note) {
  note_ = std::move(note);
}

void TerminalFrontEnd::take_notices() {
  const TerminalRestore::Notices notices = restore_.take_notices();
  if (notices.continued) resume_after_stop();
  if (notices.stop_refused) say(kCannotStop);
  if (notices.resized) {
    const TerminalSize now = device_.size();
    if (now != size_ && recording_) recording_->resize(now.cols, now.rows, live::Clock::now());
    size_ = now;
    repaint_ = true;
  }
}

void TerminalFrontEnd::choose_keyboard_protocol() {
  const TerminalFeatures& features = parser_.features();
  if (protocol_chosen_ || !features.primary_attributes_answered) return;
  protocol_chosen_ = true;
  kitty_ = features.kitty_keyboard;
  TerminalModes modes = modes_;
  modes.kitty_keyboard = kitty_;
  modes.modify_other_keys = !kitty_;
  modes.kitty_graphics = features.kitty_graphics;
  switch_modes(modes);
  int cell_width = features.cell_width;
  int cell_height = features.cell_height;
  if ((cell_width == 0 || cell_height == 0) && features.area_width > 0 && size_.cols > 0 &&
      size_.rows > 0) {
    cell_width = features.area_width / size_.cols;
    cell_height = features.area_height / size_.rows;
  }
  if (features.sixel != sixel_ || features.kitty_graphics != kitty_graphics_ ||
      cell_width != cell_width_ || cell_height != cell_height_) {
    sixel_ = features.sixel;
    kitty_graphics_ = features.kitty_graphics;
    cell_width_ = cell_width;
    cell_height_ = cell_height;
    encoder_ = std::make_unique<ScreenEncoder>(caps());
    record_encoder_ = text_encoder_for_recording();
  }
}

void TerminalFrontEnd::resume_after_stop() {
  restore_.rearm();  // armed before the terminal changes: a signal from here on restores it
  device_.enter_raw_mode();
  // The record still undoes every mode of modes_: the same modes are turned on again.
  send(enter_sequence(modes_.mouse));
  if (modes_.motion) send(motion_sequence(true));
  if (modes_.kitty_keyboard) send(keyboard_protocol_sequence(true));
  if (modes_.modify_other_keys) send(keyboard_protocol_sequence(false));
  size_ = device_.size();
  repaint_ = true;
}

bool TerminalFrontEnd::handle(const live::InputEvent& event, live::InputSink& sink) {
  if (is_suspend_key(event)) {
    if (!restore_.can_stop()) {
      say(kCannotStop);
      return true;
    }
    restore_.suspend();  // back here after fg
    restore_.take_notices();
    resume_after_stop();
    return true;
  }
  if (const auto* key = std::get_if<live::KeyPress>(&event)) {
    // The pan keys move the view of a screen larger than the terminal; the PC never sees them.
    const std::optional<std::pair<int, int>> step = pan_step(key->name);
    if (step) {
      encoder_->pan(step->first, step->second);
      return true;
    }
  }
  if (const auto* move = std::get_if<live::MouseMove>(&event);
      move != nullptr && move->unit == live::MouseUnit::kCell) {
    // The terminal's cell is the view's; the PC's is the screen's. At the view's edge the view
    // moves on, so the mouse reaches every cell.
    const int col = move->x + encoder_->view_col();
    const int row = move->y + encoder_->view_row();
    if (encoder_->clipped()) {
      encoder_->follow(move->x == 0                ? col - 1
                       : move->x >= size_.cols - 1 ? col + 1
                                                   : col,
                       move->y == 0                ? row - 1
                       : move->y >= size_.rows - 1 ? row + 1
                                                   : row);
    }
    sink.deliver(live::MouseMove{col, row, move->unit});
    return true;
  }
  sink.deliver(event);
  return true;
}

// Returns true when events were delivered, a repaint became due or the deadline passed, and false
// when the terminal's input has ended or polling failed.
bool TerminalFrontEnd::wait_for_input(live::InputSink& sink, live::Clock::time_point deadline) {
  std::vector<live::InputEvent> events;
  for (;;) {
    if (input_ended_) return false;
    live::Clock::time_point wake = deadline;
    // Input the parser still holds may fall due before the caller's deadline, so the sleep ends at
    // the earlier of the two.
    if (const auto pending = parser_.pending_deadline()) wake = std::min(wake, *pending);
    pollfd fds[2] = {{device_.input_fd(), POLLIN, 0}, {restore_.notice_fd(), POLLIN, 0}};
    const timespec timeout = timeout_until(wake);
    const int ready = ::ppoll(fds, 2, &timeout, nullptr);
    // An interrupted poll counts as nothing ready and goes on to the deadline checks below.
    if (ready < 0 && errno != EINTR) return false;
    if (ready > 0 && (fds[1].revents & POLLIN) != 0) {
      // A resize or a return from a stop: the caller presents again at once.
      const bool repaint_was = repaint_;
      take_notices();
      if (repaint_ && !repaint_was) return true;
    }
    if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
      char bytes[kReadChunk];
      const ssize_t n = ::read(device_.input_fd(), bytes, sizeof bytes);
      if (n == 0) return false;  // the terminal is gone
      if (n > 0) {
        parser_.feed(std::string_view(bytes, static_cast<std::size_t>(n)), live::Clock::now(),
                     events);
        choose_keyboard_protocol();
      }
    } else if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      // Reached only when there is nothing to read, so bytes sent before a hangup are still
      // handled first.
      return false;
    }
    // Checked after the read, so bytes that have just arrived can complete what was pending before
    // it is flushed.
    if (const auto pending = parser_.pending_deadline();
        pending && live::Clock::now() >= *pending) {
      parser_.flush_pending(events);
    }
    if (!events.empty()) {
      for (const live::InputEvent& event : events)
        handle(event, sink);
      return true;
    }
    if (live::Clock::now() >= deadline) return true;
  }
}

}  // namespace pcscreen::frontend::terminal
