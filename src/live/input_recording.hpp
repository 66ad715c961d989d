// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "live/input_event.hpp"

namespace pcscreen::live {

// The file for an input recording could not be opened for writing.
class InputRecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the user's input as a key script while a live run goes on, one line per event as the
// run loop's observer reports them (each pause of timer ticks before the event it preceded),
// so that what was typed up to a crash is kept too.
class InputRecording {
 public:
  // Throws InputRecordingError when `path` cannot be written.
  explicit InputRecording(const std::filesystem::path& path);
  void add(const InputEvent& event);

 private:
  std::ofstream out_;
};

}  // namespace pcscreen::live
