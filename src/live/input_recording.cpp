// SPDX-License-Identifier: MIT
#include "live/input_recording.hpp"

#include "live/key_script.hpp"

namespace pcscreen::live {

// Starts the file afresh with a comment header, then appends each event as one formatted line,
// flushing every time so that no line waits in the stream's buffer.
InputRecording::InputRecording(const std::filesystem::path& path)
    : out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_) throw InputRecordingError("cannot write " + path.string());
  out_ << "# recorded by pcscreen run; see docs/KEY_SCRIPTS.md\n";
  out_.flush();
}

void InputRecording::add(const InputEvent& event) {
  out_ << format_event(event) << '\n';
  out_.flush();
}

}  // namespace pcscreen::live
