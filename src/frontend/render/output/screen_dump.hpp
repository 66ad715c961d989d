// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "frontend/render/frames/text_frame.hpp"

namespace pcscreen::pc {
class Machine;
}

namespace pcscreen::frontend {

// The text screen the machine shows now, or empty in graphics mode.
std::optional<TextFrame> current_text_frame(const pc::Machine& machine);

// The emulated screen as text, for tests that compare it with what a terminal shows. The first
// line is "COLS ROWS"; then one line per row, one field per cell separated by spaces:
// the character as a hexadecimal Unicode code point, the foreground and the background as
// RRGGBB, and "b" where the cell blinks, joined by '/': "2554/aaaaaa/0000aa". In graphics
// mode the text is "graphics\n".
std::string screen_dump_text(const pc::Machine& machine);

// Writes the dump to `path` when it differs from what was written last; through a file beside
// it that is renamed over it, so that a reader never sees half a dump.
class ScreenDumpFile {
 public:
  explicit ScreenDumpFile(std::filesystem::path path) : path_(std::move(path)) {}
  void update(const pc::Machine& machine);

 private:
  std::filesystem::path path_;
  std::string last_;
};

}  // namespace pcscreen::frontend
