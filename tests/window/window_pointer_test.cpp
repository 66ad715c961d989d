// SPDX-License-Identifier: MIT
// The host's pointer over the window: hidden while the PC shows a mouse cursor of its own, so
// that the user sees one pointer, and shown when the PC has none to show.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "frontend/window/window_front_end.hpp"
#include "host/session.hpp"
#include "live/run_loop.hpp"
#include "live/wall_clock.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen::frontend::window {
namespace {

bool host_pointer_shown() {
  return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

struct PointerCase {
  const char* name;
  int mouse_buttons;     // of the PC: 0 for none
  const char* options;   // FN_INIT's: M asks for the mouse
  bool pc_cursor_shown;  // while the program waits for a key
};

void PrintTo(const PointerCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowPointer : public ::testing::TestWithParam<PointerCase> {};

TEST_P(WindowPointer, ShowsOnlyWhereThePcShowsNone) {
  const PointerCase& c = GetParam();
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ostringstream messages;
  WindowOptions options;
  options.quiet = true;
  bool pc_cursor = !c.pc_cursor_shown;
  bool host_pointer = c.pc_cursor_shown;
  {
    WindowFrontEnd front_end(options, messages);
    pc::MachineConfig config;
    config.mouse_buttons = c.mouse_buttons;
    host::Session session(config);
    live::SteadyWallClock clock;
    live::RunLoop loop(session, front_end, clock);
    loop.run([&](host::Session& s) {
      s.client().init(c.options);
      s.client().flush();
      s.client().key_ready();  // the window is drawn and knows the mode
      // A click ends the key read; the window is drawn while the read waits.
      SDL_Event event{};
      event.type = SDL_MOUSEMOTION;
      event.motion.x = 100;
      event.motion.y = 60;
      SDL_PushEvent(&event);
      event = SDL_Event{};
      event.type = SDL_MOUSEBUTTONDOWN;
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = SDL_PRESSED;
      event.button.x = 100;
      event.button.y = 60;
      SDL_PushEvent(&event);
      if (!c.pc_cursor_shown) {
        // A key too, since a read with no mouse to click ends only with a key (and a key
        // that waits would win over the click and hide the PC's cursor, as typing does).
        event = SDL_Event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = SDL_SCANCODE_SPACE;
        SDL_PushEvent(&event);
      }
      s.client().get_key();
      // Two polls in a row wait, and the window is drawn as the PC now shows.
      s.client().key_ready();
      s.client().key_ready();
      pc_cursor = s.machine().mouse().visible();
      host_pointer = host_pointer_shown();
      return 0;
    });
  }
  EXPECT_EQ(pc_cursor, c.pc_cursor_shown);
  EXPECT_EQ(host_pointer, !c.pc_cursor_shown);
}

INSTANTIATE_TEST_SUITE_P(Mice, WindowPointer,
                         ::testing::Values(PointerCase{"PcCursorShown", 2, "M", true},
                                           PointerCase{"DriverWithoutMouse", 2, "", false},
                                           PointerCase{"PcWithoutMouse", 0, "M", false},
                                           PointerCase{"GraphicsCursorShown", 3, "GM", true}),
                         [](const ::testing::TestParamInfo<PointerCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace pcscreen::frontend::window
