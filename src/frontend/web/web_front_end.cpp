// SPDX-License-Identifier: MIT
#include "frontend/web/web_front_end.hpp"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/render/cp437.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/frames/frame_reader.hpp"
#include "frontend/render/output/screen_dump.hpp"
#include "frontend/render/output/text_dump.hpp"
#include "frontend/window/sdl_scancode_map.hpp"
#include "pc/core/machine.hpp"
#include "pc/mouse/mouse_driver.hpp"
#include "pc/sound/speaker.hpp"

// The page's side of the front end (web/lib/page_bridge.js, which web/lib/live.js makes
// Module.page). Without a page (headless under Node) nobody can type: the run ends at its
// first wait.

// clang-format off
EM_ASYNC_JS(int, pcscreen_page_wait, (int milliseconds), {
  if (!Module.page) return -1;
  return await Module.page.wait(milliseconds);
});

// Whether the page's call into the module may be suspended: a built-in application's run, or a
// call a JavaScript program awaits. Any other call of the program must return at once.
EM_JS(int, pcscreen_page_may_wait, (), {
  return !Module.page || Module.page.mayWait ? 1 : 0;
});

EM_JS(int, pcscreen_page_next, (std::int32_t* numbers, char* text, int capacity), {
  if (!Module.page) return 0;
  return Module.page.next(numbers, text, capacity);
});

EM_JS(void, pcscreen_page_frame, (const std::uint8_t* pixels, int width, int height, int first,
                                  int count), {
  if (Module.page) Module.page.frame(pixels, width, height, first, count);
});

EM_JS(void, pcscreen_page_text, (const char* text), {
  if (Module.page) Module.page.screenText = text ? UTF8ToString(text) : null;
});

EM_JS(void, pcscreen_page_tone, (double frequency, double seconds), {
  if (Module.page) Module.page.tone(frequency, seconds);
});
// clang-format on

namespace pcscreen::frontend::web {

namespace {

constexpr int kTextCapacity = 64 * 1024;

std::optional<pc::MouseButton> pc_button(std::int32_t button) {
  switch (button) {
    case 0:
      return pc::MouseButton::kLeft;
    case 1:
      return pc::MouseButton::kRight;
    case 2:
      return pc::MouseButton::kMiddle;
    default:
      return std::nullopt;
  }
}

// Lines first..first+count of `from` into `to`, which takes the whole picture when its size
// differs.
void copy_lines(const RgbImage& from, LineBand band, RgbImage& to) {
  if (to.width() != from.width() || to.height() != from.height()) {
    to = from;
    return;
  }
  const int first = std::clamp(band.first, 0, from.height());
  const int end = std::clamp(band.first + band.count, first, from.height());
  for (int y = first; y < end; ++y)
    std::memcpy(to.row(y), from.row(y), from.row_bytes());
}

// A paste as the PC's keys, one character an event, so that the run loop hands them on as the
// keyboard buffer has room and a paste longer than the buffer arrives whole. The characters are
// the code page's (as the terminal types them); one it lacks is typed as '?'.
void deliver_pasted(std::string_view text, live::InputSink& sink) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\n\t", at), text.size());
    for (const char code : cp437_from_utf8(text.substr(at, end - at))) {
      const auto byte = static_cast<std::uint8_t>(code);
      // The code page's symbols below the space come from the keypad, as on the PC.
      if (byte < 0x20) {
        sink.deliver(live::KeyPress{"Alt+KP" + std::to_string(byte)});
      } else {
        sink.deliver(live::TextInput{std::string(1, code)});
      }
    }
    if (end == text.size()) break;
    sink.deliver(live::TextInput{std::string(1, text[end])});
    at = end + 1;
  }
}

// The character a key of the user's layout shows, typed as a paste types it; one the code page
// lacks is dropped, as the terminal drops it: a key that types '?' would look like a fault in
// the program, while a paste's '?' marks the place in a longer text.
void deliver_typed(std::string_view character, live::InputSink& sink) {
  if (character.empty()) return;
  if (character != "?" && cp437_from_utf8(character) == "?") return;
  deliver_pasted(character, sink);
}

void deliver_codes(const window::ScanCodeSequence& codes, live::InputSink& sink) {
  if (codes.size == 0) return;
  sink.deliver(live::ScanCodes{{codes.codes().begin(), codes.codes().end()}});
}

}  // namespace

void PageInput::set_geometry(bool cells, int unit_width, int unit_height, bool mouse_present) {
  cells_ = cells;
  unit_width_ = unit_width;
  unit_height_ = unit_height;
  mouse_present_ = mouse_present;
}

bool PageInput::handle(const PageEvent& event, const std::vector<char>& text,
                       live::InputSink& sink) {
  switch (event.kind) {
    case PageEventKind::kKey: {
      const auto code = static_cast<SDL_Scancode>(event.a);
      const bool down = event.b != 0;
      if (!down && held_.erase(event.a) == 0) return true;  // went down before the page had it
      const window::HeldModifiers held{(event.c & 1) != 0, (event.c & 2) != 0, (event.c & 4) != 0};
      const std::optional<window::ScanCodeSequence> codes = window::pc_scan_codes(code, down, held);
      if (!codes) return true;
      if (down) held_.insert(event.a);
      deliver_codes(*codes, sink);
      return true;
    }
    case PageEventKind::kMouseMove: {
      if (!mouse_present_ || unit_width_ <= 0 || unit_height_ <= 0) return true;
      const live::MouseMove move{std::max(event.a, 0) / unit_width_,
                                 std::max(event.b, 0) / unit_height_,
                                 cells_ ? live::MouseUnit::kCell : live::MouseUnit::kPixel};
      if (move == last_move_) return true;
      last_move_ = move;
      sink.deliver(move);
      return true;
    }
    case PageEventKind::kButton:
      if (!mouse_present_) return true;
      if (const std::optional<pc::MouseButton> button = pc_button(event.a))
        sink.deliver(live::MouseButtonChange{*button, event.b != 0});
      return true;
    case PageEventKind::kWheel:
      if (event.a != 0)
        sink.deliver(
            live::Wheel{std::clamp(event.a, -live::Wheel::kMaxSteps, live::Wheel::kMaxSteps)});
      return true;
    case PageEventKind::kText:
      deliver_pasted(text.data(), sink);
      return true;
    case PageEventKind::kCharacter:
      deliver_typed(text.data(), sink);
      return true;
    case PageEventKind::kKeyName:
      sink.deliver(live::KeyPress{std::string(text.data())});
      return true;
    case PageEventKind::kReleaseAll:
      release_all(sink);
      return true;
    case PageEventKind::kStop:
      return false;
    case PageEventKind::kNone:
      return true;
  }
  return true;
}

void PageInput::release_all(live::InputSink& sink) {
  const std::set<int> keys = std::move(held_);
  held_.clear();
  for (const int key : keys) {
    if (const auto codes = window::pc_scan_codes(static_cast<SDL_Scancode>(key), false))
      deliver_codes(*codes, sink);
  }
}

WebFrontEnd::WebFrontEnd(PageFrame& frame)
    : frame_(frame), renderer_(RenderOptions{.cursor = false}), text_(kTextCapacity, '\0') {}

void WebFrontEnd::present(pc::Machine& machine) {
  listen_to_speaker(machine);
  const DisplayHardware hardware = display_hardware_of(machine);
  const ScreenPicture& picture = renderer_.render(hardware);
  LineBand band = renderer_.changed_lines();
  if (picture.image.width() != frame_.width() || picture.image.height() != frame_.height())
    band = LineBand{0, picture.image.height()};

  window::Overlay overlay;
  const bool mouse = machine.mouse().present();
  if (picture.text) {
    if (const std::optional<TextFrame> frame = current_text_frame(machine)) {
      overlay = window::text_overlay(*frame, *picture.text, window::blink_phase(machine.ticks()));
      input_.set_geometry(true, frame->cell_width * frame->dot_width,
                          frame->cell_height * frame->line_repeat, mouse);
    }
  } else if (const std::optional<PlanarFrame> planar = read_planar_frame(hardware)) {
    input_.set_geometry(false, std::max(planar->dot_width, 1),
                        std::max(planar->lines_per_memory_line, 1), mouse);
  }
  if (overlay != overlay_) {
    band = unite(band, unite(window::overlay_lines(overlay_), window::overlay_lines(overlay)));
    overlay_ = std::move(overlay);
  }
  if (band.empty()) return;
  if (overlay_.empty()) {
    frame_.copy(picture.image, band);
  } else {
    // Only the band's lines of the picture are taken, and the blink and cursor painted over
    // them: a blink's frame copies two lines, not the whole picture.
    copy_lines(picture.image, band, shown_);
    window::paint_overlay(overlay_, band, shown_);
    frame_.copy(shown_, band);
  }
  // The characters go with the picture, for the page's readers (and its tests), when the
  // picture itself changed (a blink changes no character).
  if (!renderer_.changed_lines().empty() || !text_published_) {
    std::optional<std::string> text;
    if (picture.text) text = plain_text(*picture.text);
    if (text != text_shown_ || !text_published_) {
      pcscreen_page_text(text ? text->c_str() : nullptr);
      text_shown_ = std::move(text);
      text_published_ = true;
    }
  }
  const LineBand changed = frame_.take_changes();
  pcscreen_page_frame(frame_.pixels(), frame_.width(), frame_.height(), changed.first,
                      changed.count);
}

void WebFrontEnd::listen_to_speaker(pc::Machine& machine) {
  const pc::Speaker& speaker = machine.speaker();
  const auto& ended = speaker.tones();
  for (; tones_seen_ < ended.size(); ++tones_seen_) {
    const pc::Speaker::Tone& tone = ended[tones_seen_];
    // A tone heard sounding at the last look already plays; its end is a stop.
    const double seconds = sounding_ ? -1.0 : static_cast<double>(tone.duration_ns) / 1e9;
    pcscreen_page_tone(tone.frequency_hz, seconds);
    sounding_ = false;
  }
  if (const std::optional<pc::Speaker::Tone> now = speaker.current_tone(); now && !sounding_) {
    pcscreen_page_tone(now->frequency_hz, 0.0);
    sounding_ = true;
  }
}

bool WebFrontEnd::wait_for_input(live::InputSink& sink, live::Clock::time_point deadline) {
  if (stopped_) return false;
  // A call that cannot be suspended takes what the page queued, and waits for nothing more.
  if (pcscreen_page_may_wait() == 0) return take_events(sink);
  const auto left = deadline - live::Clock::now();
  const int ms = left <= live::Clock::duration::zero()
                     ? 0
                     : static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
  if (pcscreen_page_wait(ms) < 0) {
    stopped_ = true;
    return false;
  }
  return take_events(sink);
}

bool WebFrontEnd::take_events(live::InputSink& sink) {
  std::int32_t numbers[4] = {};
  for (;;) {
    const int kind = pcscreen_page_next(numbers, text_.data(), kTextCapacity);
    if (kind == 0) return true;
    const PageEvent event{static_cast<PageEventKind>(kind), numbers[0], numbers[1], numbers[2]};
    if (!input_.handle(event, text_, sink)) {
      stopped_ = true;
      return false;
    }
  }
}

}  // namespace pcscreen::frontend::web
