// SPDX-License-Identifier: MIT
#include "frontend/render/output/screen_dump.hpp"

#include <cstdio>
#include <fstream>

#include "frontend/render/cp437.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/frames/frame_reader.hpp"
#include "frontend/render/paint/text_painter.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen::frontend {

namespace {

// Writes the text screen as plain text, one line per row, and keeps a file up to date with it.
// screen_dump_text reads a new frame from the machine on each call, and update compares the result
// with last_ to leave the file alone while the screen stays the same.
void append_rgb(std::string& out, Rgb colour) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", colour.r, colour.g, colour.b);
  out += buf;
}

}  // namespace

std::optional<TextFrame> current_text_frame(const pc::Machine& machine) {
  const DisplayHardware hardware = display_hardware_of(machine);
  const bool ega_class = pc::is_ega_class(hardware.traits.family) && hardware.vga != nullptr;
  return ega_class ? read_ega_vga_text(hardware) : read_6845_text(hardware);
}

std::string screen_dump_text(const pc::Machine& machine) {
  const std::optional<TextFrame> frame = current_text_frame(machine);
  // An empty frame also means an adapter that shows nothing, so that case gives this word too.
  if (!frame) return "graphics\n";
  const TextScreen screen = text_screen_of(*frame);
  std::string out = std::to_string(screen.columns()) + " " + std::to_string(screen.rows()) + "\n";
  for (int row = 0; row < screen.rows(); ++row) {
    for (int col = 0; col < screen.columns(); ++col) {
      const ScreenCell& cell = screen.at(col, row);
      char code[12];
      // A grey A on blue comes out as 41/aaaaaa/0000aa, with /b after it when it blinks.
      std::snprintf(code, sizeof code, "%x/", static_cast<unsigned>(cp437_to_unicode(cell.code)));
      if (col > 0) out += ' ';
      out += code;
      append_rgb(out, cell.foreground);
      out += '/';
      append_rgb(out, cell.background);
      if (cell.blink) out += "/b";
    }
    out += '\n';
  }
  return out;
}

void ScreenDumpFile::update(const pc::Machine& machine) {
  std::string text = screen_dump_text(machine);
  if (text == last_) return;
  std::filesystem::path partial = path_;
  partial += ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) return;
  }
  std::error_code error;
  std::filesystem::rename(partial, path_, error);
  // last_ moves on only after the rename succeeds, so a failed one is tried again at the next
  // update even if the screen has not changed.
  if (!error) last_ = std::move(text);
}

}  // namespace pcscreen::frontend
