// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/render/output/screen_dump.hpp"
#include "frontend/terminal/asciicast_writer.hpp"
#include "frontend/terminal/terminal_device.hpp"
#include "frontend/terminal/terminal_modes.hpp"
#include "frontend/terminal/terminal_parts.hpp"
#include "frontend/terminal/terminal_restore.hpp"
#include "live/front_end.hpp"

namespace pcscreen::frontend::terminal {

struct TerminalFrontEndOptions {
  ColourDepth colours = ColourDepth::k256;
  bool repeat_any_character = false;                      // REP repeats more than ASCII
  bool quiet = false;                                     // no BEL for the beep
  bool mouse = false;                                     // the session has a mouse to report to
  GraphicsView graphics = GraphicsView::kAuto;            // how graphics screens are shown
  BlockSymbols block_symbols = BlockSymbols::kQuadrants;  // what picture cells are drawn with
  std::optional<std::filesystem::path> record;            // an asciicast v2 file of what is sent
  std::optional<std::filesystem::path> dump_screen;       // the emulated screen after each frame
  std::string term;                                       // TERM, for the recording's header
};

// The emulated PC's screen in the terminal, and the terminal's keys and mouse for it.
//
// The screen sits at the terminal's top left, so that a mouse report's cell is the emulated
// cell. A terminal smaller than the screen shows what fits, and its last row says so (the
// encoder writes the note).
class TerminalFrontEnd final : public live::FrontEnd {
 public:
  TerminalFrontEnd(TerminalDevice& device, TerminalRestore& restore,
                   TerminalFrontEndOptions options);
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  void present(pc::Machine& machine) override;
  bool wait_for_input(live::InputSink& sink, live::Clock::time_point deadline) override;

 private:
  // Writes bytes to the terminal, and to the recording unless `record` is false.
  void send(std::string_view bytes, bool record = true);
  // The recording's own encoder where the terminal is shown the graphics mode as a picture:
  // a recording (like a screen reader) gets the text read back from it instead.
  std::unique_ptr<ScreenEncoder> text_encoder_for_recording() const;
  void take_notices();
  void resume_after_stop();
  void choose_keyboard_protocol();
  TerminalCaps caps() const;
  bool handle(const live::InputEvent& event, live::InputSink& sink);
  bool beep_started(pc::Machine& machine);
  // Shows a short note on the terminal's last row for a few seconds, after the next frame.
  void say(std::string note);
  // Turns every-motion reports on while the program follows the mouse, off a while after.
  void follow_motion(pc::Machine& machine);
  // Switches to `modes`, the restore record armed with what undoes them first.
  void switch_modes(const TerminalModes& modes);

  TerminalDevice& device_;
  TerminalRestore& restore_;
  TerminalFrontEndOptions options_;
  TerminalSize size_;
  bool sixel_ = false;           // before the encoder: caps() reads it to make the encoder
  bool kitty_graphics_ = false;  // and these
  int cell_width_ = 0;           // a cell in pixels, as the terminal's replies say
  int cell_height_ = 0;
  std::unique_ptr<ScreenEncoder> encoder_;  // made again when the terminal's features are known
  InputParser parser_;
  std::unique_ptr<AsciicastWriter> recording_;
  std::unique_ptr<ScreenEncoder> record_encoder_;  // see text_encoder_for_recording()
  std::unique_ptr<ScreenDumpFile> dump_;
  bool repaint_ = true;
  bool input_ended_ = false;
  bool protocol_chosen_ = false;  // the terminal answered the queries
  bool kitty_ = false;
  std::size_t tones_seen_ = 0;
  std::string note_;  // to be shown at the next present
  bool note_shown_ = false;
  live::Clock::time_point note_until_{};
  TerminalModes modes_;
  std::uint64_t position_reads_seen_ = 0;
  live::Clock::time_point motion_wanted_until_{};
};

}  // namespace pcscreen::frontend::terminal
