#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "live/input_event.hpp"

namespace pcscreen::frontend::terminal {

// Writes the user's input as it reaches the machine, one event a line, with the timer ticks
// between events as pause lines: "key Alt+X", "text hello", "pause 3", "mouse 12 5",
// "button left down", "wheel -1", "scancodes 1D 2E".
class InputRecording {
 public:
  explicit InputRecording(const std::filesystem::path& path)
      : out_(path, std::ios::binary | std::ios::trunc) {}
  bool good() const { return static_cast<bool>(out_); }
  void add(const live::InputEvent& event);

  static std::string line_of(const live::InputEvent& event);

 private:
  std::ofstream out_;
};

}  // namespace pcscreen::frontend::terminal
