// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/terminal/input/terminal_features.hpp"
#include "frontend/terminal/input/terminal_mouse.hpp"
#include "live/front_end.hpp"
#include "live/input_event.hpp"

namespace pcscreen::frontend::terminal {

// Turns the bytes a terminal sends into the input events of the PC's keyboard and mouse.
//
// It reads the legacy xterm and VT forms (CSI and SS3 cursor, editing and function keys, the
// keypad in application mode, xterm's CSI 1 ; m forms, rxvt's and the Linux console's), xterm's
// modifyOtherKeys (CSI 27 ; m ; code ~), the kitty keyboard protocol (CSI code ; m u and its
// functional keys), ESC-prefixed Alt, control bytes, UTF-8 text, bracketed paste, SGR (and
// older) mouse reports, and the terminal's replies to the DA1 and kitty flags queries, which
// it records in features() and does not deliver as keys.
//
// Every byte is consumed: unknown or broken sequences are dropped whole, malformed UTF-8 and
// characters code page 437 lacks are dropped. A lone ESC, or a sequence cut off at the end
// of what has arrived, is held until more bytes come or pending_deadline() passes; then
// flush_pending() decides it (a lone ESC is the Esc key, ESC [ and ESC O are Alt+[ and Alt+O,
// anything else unfinished is dropped). A cursor position report (CSI 1 ; n R) reads as F3
// with modifiers, which is what xterm sends for it: the front end asks for no positions.
class TerminalInputParser {
 public:
  // How long a lone ESC (or an unfinished sequence) waits for the rest: long enough for the
  // bytes of one key to arrive in pieces, short enough that Esc feels immediate.
  static constexpr std::chrono::milliseconds kEscapeTimeout{30};
  // How long a bracketed paste may pause before it is taken as ended (its end marker lost).
  static constexpr std::chrono::milliseconds kPasteTimeout{1000};

  // Parses `bytes`, read at `now`, and appends the events they complete to `out`.
  void feed(std::string_view bytes, live::Clock::time_point now,
            std::vector<live::InputEvent>& out);
  // When flush_pending should be called if no more bytes arrive; empty when nothing waits.
  std::optional<live::Clock::time_point> pending_deadline() const;
  // Decides what waits, as no more bytes will complete it.
  void flush_pending(std::vector<live::InputEvent>& out);

  const TerminalFeatures& features() const { return features_; }

 private:
  using Events = std::vector<live::InputEvent>;
  // Each parses what starts `data` and returns the bytes it consumed, or 0 when `data` ends
  // before the sequence does and `final` is false. With `final` it always consumes.
  std::size_t parse(std::string_view data, bool final, Events& out);
  std::size_t parse_escape(std::string_view data, bool final, Events& out);
  std::size_t parse_csi(std::string_view data, bool final, unsigned modifiers, Events& out);
  std::size_t parse_ss3(std::string_view data, bool final, unsigned modifiers, Events& out);
  // An APC reply: its length, or none when it is no reply (ESC _ is then Alt with '_').
  std::optional<std::size_t> parse_apc(std::string_view data, bool final);
  std::size_t parse_text(std::string_view data, bool final, unsigned modifiers, Events& out);
  std::size_t parse_paste(std::string_view data, bool final, Events& out);
  void csi(char marker, std::string_view parameters, char final_byte, unsigned modifiers,
           Events& out);
  void code_key(int code, int modifier_parameter, unsigned modifiers, Events& out);
  void drain(bool final, Events& out);

  std::string pending_;  // bytes not yet consumed: the start of an unfinished sequence
  live::Clock::time_point last_input_{};
  bool in_paste_ = false;
  bool paste_after_cr_ = false;
  bool skipping_ = false;  // inside an overlong sequence, dropped up to its final byte
  TerminalFeatures features_;
  MouseReports mouse_;
};

}  // namespace pcscreen::frontend::terminal
