// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "frontend/render/renderer.hpp"
#include "frontend/render/rgb_image.hpp"
#include "frontend/web/page_frame.hpp"
#include "frontend/window/monitor_blink.hpp"
#include "live/front_end.hpp"
#include "live/input_event.hpp"

namespace pcscreen::frontend::web {

// One thing the page saw the user do, as the page's script queues it: the numbers of EVENT
// in web/lib/page_bridge.js, which must stay the same as these.
enum class PageEventKind : std::int32_t {
  kNone = 0,
  kKey = 1,         // a: the key's USB usage (KeyboardEvent.code), b: down, c: ctrl|shift<<1|alt<<2
  kMouseMove = 2,   // a, b: the point in the picture's pixels
  kButton = 3,      // a: 0 left, 1 right, 2 middle; b: down
  kWheel = 4,       // a: steps, positive towards the user
  kText = 5,        // the text in the page's text buffer (a paste)
  kKeyName = 6,     // the text buffer holds a key name ("Ctrl+Break")
  kReleaseAll = 7,  // the page lost the keyboard: every held key goes up
  kStop = 8,        // the page ends the run
  kCharacter = 9,   // the text buffer holds the one character a key of the user's layout typed
};

struct PageEvent {
  PageEventKind kind = PageEventKind::kNone;
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::int32_t c = 0;
};

// Turns the page's events into the PC's input: keys as set-1 scan codes through the same
// table as the window, the pointer in the picture's pixels as the mode's cells or pixels.
class PageInput {
 public:
  // False when the event ends the run.
  bool handle(const PageEvent& event, const std::vector<char>& text, live::InputSink& sink);
  // The picture's geometry for the pointer: pixels per cell (text) or per pixel of the mode.
  void set_geometry(bool cells, int unit_width, int unit_height, bool mouse_present);

 private:
  void release_all(live::InputSink& sink);

  bool cells_ = true;
  int unit_width_ = 0;
  int unit_height_ = 0;
  bool mouse_present_ = false;
  std::set<int> held_;
  live::MouseMove last_move_{-1, -1};
};

// Speaker tones for the page's audio: what the emulated speaker did since the last look.
struct PageTone {
  double frequency_hz = 0;
  double seconds = 0;  // 0 for the tone still sounding
};

// The live run loop's front end in a web page. present() keeps an RGBA picture the page's
// canvas draws (only the scan lines that changed, with the blink and the cursor for the
// phase of the timer's ticks); wait_for_input() hands control to the browser until the user
// does something or the deadline passes, and reads what the page queued. A call the page
// cannot let wait (a JavaScript program's call that returns no promise) only reads the queue.
class WebFrontEnd final : public live::FrontEnd {
 public:
  explicit WebFrontEnd(PageFrame& frame);
  void present(pc::Machine& machine) override;
  bool wait_for_input(live::InputSink& sink, live::Clock::time_point deadline) override;

  // The tones the last present found (ended ones and the one sounding now).
  const std::vector<PageTone>& tones() const { return tones_; }

 private:
  void listen_to_speaker(pc::Machine& machine);
  // Hands everything the page queued to `sink`; false once the page ended the run.
  bool take_events(live::InputSink& sink);

  PageFrame& frame_;
  Renderer renderer_;
  window::Overlay overlay_;
  RgbImage shown_;  // the picture with the blink and the cursor, as the page's frame has it
  PageInput input_;
  std::vector<char> text_;
  std::optional<std::string> text_shown_;
  bool text_published_ = false;
  std::size_t tones_seen_ = 0;
  bool sounding_ = false;
  std::vector<PageTone> tones_;
  bool stopped_ = false;
};

}  // namespace pcscreen::frontend::web
