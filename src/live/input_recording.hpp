#pragma once

#include <filesystem>
#include <fstream>

#include "live/input_event.hpp"

namespace pcscreen::live {

// Writes the user's input as a key script while a live run goes on, one line per event as the
// run loop's observer reports them (each pause of timer ticks before the event it preceded),
// so that what was typed up to a crash is kept too.
class InputRecording {
 public:
  explicit InputRecording(const std::filesystem::path& path);
  bool good() const { return static_cast<bool>(out_); }
  void add(const InputEvent& event);

 private:
  std::ofstream out_;
};

}  // namespace pcscreen::live
