#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "live/front_end.hpp"
#include "live/input_event.hpp"

namespace pcscreen::frontend::terminal {

// A small stand-in for the terminal input parser while it is being built: printable text,
// control keys, ESC-prefixed Alt, the common cursor and function key sequences with xterm's
// modifier parameter, and SGR mouse reports. Removed when the parser arrives.
class InterimInputParser {
 public:
  void feed(std::string_view bytes, live::Clock::time_point now,
            std::vector<live::InputEvent>& out);
  std::optional<live::Clock::time_point> pending_deadline() const;
  void flush_pending(std::vector<live::InputEvent>& out);

 private:
  // Parses one sequence from the front of pending_; false when it needs more bytes.
  bool parse_one(std::vector<live::InputEvent>& out, bool final);

  std::string pending_;
  live::Clock::time_point pending_since_{};
  int mouse_buttons_ = 0;
};

}  // namespace pcscreen::frontend::terminal
