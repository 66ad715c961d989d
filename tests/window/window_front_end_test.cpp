// SPDX-License-Identifier: MIT
#include "frontend/window/window_front_end.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/output/png_io.hpp"
#include "frontend/render/renderer.hpp"
#include "frontend/window/live_window.hpp"
#include "host/session.hpp"
#include "input/key_codes.hpp"
#include "live/run_loop.hpp"
#include "live/wall_clock.hpp"
#include "pc/core/machine.hpp"
#include "platform/regs.hpp"
#include "tone_analysis.hpp"

// The window front end as a user meets it, under SDL's dummy video driver (and its disk
// audio driver for the speaker): a scripted application on the driver, key and mouse events
// pushed into SDL's event queue, the window's pixels read back from SDL.
namespace pcscreen::frontend::window {
namespace {

namespace fs = std::filesystem;

// The driver's key codes for Esc and Ctrl+Right.
constexpr std::uint16_t kKeyEscape = 0x103;
constexpr std::uint16_t kKeyCtrlRight = 0x110;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL reads these variables when its video and audio subsystems start, so they must be set
    // before a test body builds its front end.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // The process id and the test name keep tests that run in parallel processes out of each
    // other's files.
    dir_ = fs::temp_directory_path() /
           ("pcscreen_window_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    audio_file_ = dir_ / "speaker.raw";
    // The disk audio driver writes its raw samples to this path; without it they would land in a
    // default file in the working directory.
    setenv("SDL_DISKAUDIOFILE", audio_file_.c_str(), 1);
  }
  // Front ends are locals of the test bodies, so they are already destroyed when the directory
  // goes.
  void TearDown() override { fs::remove_all(dir_); }

  WindowOptions options(int scale = 1, bool aspect = false) {
    WindowOptions o;
    o.scale = scale;
    o.aspect = aspect;
    o.read_back = true;
    // Screenshots go into the per-test directory, so their numbering meets no older files and
    // TearDown removes them.
    o.screenshot_dir = dir_;
    return o;
  }

  // Runs the application live in `front_end`, with every delivered event kept.
  int run(WindowFrontEnd& front_end, host::Session& session, const live::Application& app) {
    live::SteadyWallClock clock;
    live::RunLoop loop(session, front_end, clock);
    // Pauses are dropped because they would make the exact event lists in the tests depend on
    // timing. The list grows over successive runs, so a test that runs more than once must clear
    // it in between.
    loop.set_observer([this](const live::InputEvent& event) {
      if (!std::holds_alternative<live::Pause>(event)) delivered_.push_back(event);
    });
    return loop.run(app);
  }

  fs::path dir_;
  fs::path audio_file_;
  std::ostringstream messages_;
  std::vector<live::InputEvent> delivered_;
};

// Queues one key event as SDL would report it. The modifiers travel only inside the event: pushing
// it does not change SDL's own keyboard state, so callers pass the mask that fits the moment. An
// ASSERT in a helper like this ends the helper, not the calling test.
void push_key(SDL_Scancode code, bool down, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = code;
  event.key.keysym.sym = SDL_GetKeyFromScancode(code);
  event.key.keysym.mod = mod;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// Both events are queued at once, so the release is already waiting when the press is handled.
void tap(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
  push_key(code, true, mod);
  push_key(code, false, mod);
}

// The coordinates are window pixels, with any scaling included; the relative movement stays zero.
void push_motion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void push_button(Uint8 button, bool down, int x, int y) {
  SDL_Event event{};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// The picture of the machine's screen as the window should show it at this moment.
RgbImage expected_picture(pc::Machine& machine, bool cursor) {
  // Renders afresh from the machine's state at the time of the call, independently of what the
  // window last drew, so compare before the machine changes again.
  return render_display(display_hardware_of(machine), RenderOptions{.cursor = cursor}).image;
}

TEST_F(WindowTest, TheWindowShowsTheRenderersFrameDotForDotAndScaled) {
  for (int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    WindowFrontEnd front_end(options(scale), messages_);
    host::Session session;
    std::optional<RgbImage> shown_at_key;
    bool cursor_phase = false;
    const int status = run(front_end, session, [&](host::Session& s) {
      host::Client& client = s.client();
      client.init("");
      client.fill_rect(0, 0, 80, 25, ' ', 0x1700);
      client.write_text(2, 1, "Hello from the window", 0x1E00);
      client.write_text(2, 3, "\xC9\xCD\xCD\xBB line graphics", 0x4F00);
      client.set_cursor(5, 10);
      client.flush();
      // The key is queued first because get_key() waits for one; without it the run would not come
      // to an end.
      tap(SDL_SCANCODE_Q);
      client.get_key();
      shown_at_key = front_end.shown();
      cursor_phase = blink_phase(s.machine().ticks()).cursor_shown;
      // An unusual value, so that the check on status shows the application's own result coming
      // back through the run loop.
      return 7;
    });
    EXPECT_EQ(status, 7);
    const RgbImage& window = front_end.read_back();
    // The text screen is 80 cells of 9 dots by 25 rows of 16 lines, or 720 x 400; at scale 3 the
    // window is 2160 x 1200.
    ASSERT_EQ(window.width(), 720 * scale);
    ASSERT_EQ(window.height(), 400 * scale);
    EXPECT_TRUE(window == scale_integer(front_end.shown(), scale));
    // The frame is the renderer's, with the cursor as its phase wants it.
    EXPECT_TRUE(front_end.shown() == expected_picture(session.machine(), cursor_phase) ||
                front_end.shown() == expected_picture(session.machine(), !cursor_phase));
    // The right-hand image is filled with the window's first pixel, so the two are equal only if
    // the whole window has one colour.
    EXPECT_FALSE(window == RgbImage(window.width(), window.height(), window.at(0, 0)))
        << "the text is drawn, not a blank window";
  }
}

TEST_F(WindowTest, WithAspectTheWindowIsFourByThree) {
  WindowFrontEnd front_end(options(2, true), messages_);
  host::Session session;
  run(front_end, session, [&](host::Session& s) {
    s.client().init("");
    s.client().write_text(0, 0, "4:3", 0x0F00);
    tap(SDL_SCANCODE_Q);
    return s.client().get_key();
  });
  const RgbImage& window = front_end.read_back();
  // The width is 720 x 2 = 1440 and the height is three quarters of that, 1080, so the 800 lines
  // of the doubled picture are stretched.
  ASSERT_EQ(window.width(), 1440);
  ASSERT_EQ(window.height(), 1080);
  // Each window line shows one line of the picture, twice as wide; nearest neighbour.
  const RgbImage wide = scale_integer(front_end.shown(), 2);
  int matching = 0;
  for (int y = 0; y < 1080; ++y) {
    const int line = std::min(799, y * 800 / 1080);
    for (int candidate : {line - 1, line, line + 1}) {
      if (candidate < 0 || candidate >= 800) continue;
      if (std::equal(window.row(y), window.row(y) + window.row_bytes(), wide.row(candidate))) {
        ++matching;
        // Stopping at the first match counts a window line at most once, so a total of 1080 means
        // that each line matched.
        break;
      }
    }
  }
  EXPECT_EQ(matching, 1080);
}

TEST_F(WindowTest, KeysReachTheKeyboardControllerAsScanCodes) {
  WindowFrontEnd front_end(options(), messages_);
  host::Session session;
  std::vector<std::uint16_t> keys;
  run(front_end, session, [&](host::Session& s) {
    s.client().init("");
    // Shift+A, then Ctrl+Right (a grey key), then the keypad 7 with Num Lock on, then Esc.
    push_key(SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT);
    tap(SDL_SCANCODE_A, KMOD_LSHIFT);
    push_key(SDL_SCANCODE_LSHIFT, false);
    push_key(SDL_SCANCODE_LCTRL, true, KMOD_LCTRL);
    tap(SDL_SCANCODE_RIGHT, KMOD_LCTRL);
    push_key(SDL_SCANCODE_LCTRL, false);
    // The keypad event after this carries no Num Lock modifier, so the '7' expected below depends
    // on this tap having switched Num Lock on inside the PC.
    tap(SDL_SCANCODE_NUMLOCKCLEAR);
    tap(SDL_SCANCODE_KP_7);
    tap(SDL_SCANCODE_ESCAPE);
    for (;;) {
      keys.push_back(s.client().get_key());
      // The limit of four ends the loop even if Esc comes back as some other code.
      if (keys.back() == kKeyEscape || keys.size() >= 4) break;
    }
    return 0;
  });
  // A release is the press code plus 0x80: A is 0x1E down and 0x9E up. The grey arrow has the
  // prefix 0xE0 in front of both, delivered together with its code as one event. Seven keys make
  // fourteen events, but Shift, Ctrl and Num Lock yield no key code, which leaves four for the
  // application.
  const std::vector<live::InputEvent> expected = {
      live::ScanCodes{{0x2A}},       live::ScanCodes{{0x1E}}, live::ScanCodes{{0x9E}},
      live::ScanCodes{{0xAA}},       live::ScanCodes{{0x1D}}, live::ScanCodes{{0xE0, 0x4D}},
      live::ScanCodes{{0xE0, 0xCD}}, live::ScanCodes{{0x9D}}, live::ScanCodes{{0x45}},
      live::ScanCodes{{0xC5}},       live::ScanCodes{{0x47}}, live::ScanCodes{{0xC7}},
      live::ScanCodes{{0x01}},       live::ScanCodes{{0x81}}};
  EXPECT_EQ(delivered_, expected);
  // The driver's key codes: 'A', Ctrl+Right, '7' from the keypad under Num Lock, Esc.
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0], 'A');
  EXPECT_EQ(keys[2], '7');
  EXPECT_EQ(keys[1], kKeyCtrlRight);
  EXPECT_EQ(keys[3], kKeyEscape);
}

void push_focus_lost() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// A key held when the window loses the keyboard is let go on the PC, or it would stay down
// there for good; keys already let go are not let go twice, and a key's release that comes
// after the loss is not sent again.
TEST_F(WindowTest, LosingTheKeyboardLetsGoOfTheKeysStillDownOnly) {
  WindowFrontEnd front_end(options(), messages_);
  host::Session session;
  run(front_end, session, [&](host::Session& s) {
    s.client().init("");
    push_key(SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT);
    tap(SDL_SCANCODE_A, KMOD_LSHIFT);
    tap(SDL_SCANCODE_RIGHT, KMOD_LSHIFT);
    push_key(SDL_SCANCODE_Z, true, KMOD_LSHIFT);  // Z and Shift still down
    push_focus_lost();
    push_key(SDL_SCANCODE_Z, false);
    push_key(SDL_SCANCODE_LSHIFT, false);
    tap(SDL_SCANCODE_ESCAPE);
    while (s.client().get_key() != kKeyEscape) {
    }
    return 0;
  });
  // Shift, A and Right typed, Z down; the loss lets go of Z and Shift, in that order.
  const std::vector<live::InputEvent> expected = {
      live::ScanCodes{{0x2A}},       live::ScanCodes{{0x1E}},       live::ScanCodes{{0x9E}},
      live::ScanCodes{{0xE0, 0x4D}}, live::ScanCodes{{0xE0, 0xCD}}, live::ScanCodes{{0x2C}},
      live::ScanCodes{{0xAC}},       live::ScanCodes{{0xAA}},       live::ScanCodes{{0x01}},
      live::ScanCodes{{0x81}}};
  EXPECT_EQ(delivered_, expected);
}

TEST_F(WindowTest, F12SavesThePictureAndAltEnterTogglesFullScreenWithoutReachingThePc) {
  WindowFrontEnd front_end(options(), messages_);
  host::Session session;
  run(front_end, session, [&](host::Session& s) {
    s.client().init("");
    s.client().write_text(0, 0, "screenshot", 0x0E00);
    // With the cursor hidden the picture does not depend on the blink phase, so the saved file can
    // be compared with a single expected image.
    s.client().hide_cursor();
    s.client().flush();
    tap(SDL_SCANCODE_F12);
    push_key(SDL_SCANCODE_LALT, true, KMOD_LALT);
    tap(SDL_SCANCODE_RETURN, KMOD_LALT);
    push_key(SDL_SCANCODE_LALT, false);
    // The application is still waiting after the window has kept F12 and Alt+Enter for itself;
    // this key lets get_key() return.
    tap(SDL_SCANCODE_X);
    return s.client().get_key();
  });
  ASSERT_TRUE(front_end.last_screenshot().has_value());
  EXPECT_EQ(front_end.last_screenshot()->filename(), "pcscreen-1.png");
  // Nothing is written to the screen after the flush, so the machine's final state still describes
  // the picture at the time of F12.
  EXPECT_TRUE(read_png(*front_end.last_screenshot()) == expected_picture(session.machine(), false));
  EXPECT_NE(messages_.str().find("saved"), std::string::npos);
  EXPECT_TRUE(front_end.full_screen());
  // Alt went down and up; neither F12 nor Enter reached the PC.
  const std::vector<live::InputEvent> expected = {live::ScanCodes{{0x38}}, live::ScanCodes{{0xB8}},
                                                  live::ScanCodes{{0x2D}}, live::ScanCodes{{0xAD}}};
  EXPECT_EQ(delivered_, expected);
}

// Window pixels are divided by the scale, then by the cell size in text mode. In the first case
// 200 / 9 gives column 22 and 90 / 16 gives row 5; the virtual position counts 8 units a cell, so
// 22 x 8 = 176 and 5 x 8 = 40. In the graphics case the odd pixels 201 and 101 at scale 2 round
// down to 100 and 50.
TEST_F(WindowTest, TheMouseMovesInCellsOfTheTextModeAndPixelsOfTheGraphicsMode) {
  struct Case {
    const char* options;
    int scale;
    int window_x, window_y;
    live::MouseMove move;
    int virtual_x, virtual_y;
  };
  const Case cases[] = {
      // 9-dot cells of 16 lines: pixel (200, 90) is cell (22, 5), virtually (176, 40).
      {"M", 1, 200, 90, {22, 5, live::MouseUnit::kCell}, 176, 40},
      {"M", 2, 400, 180, {22, 5, live::MouseUnit::kCell}, 176, 40},
      {"GM", 2, 201, 101, {100, 50, live::MouseUnit::kPixel}, 100, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options + std::to_string(c.scale));
    // The list belongs to the fixture and is shared by the cases; the checks on its first two
    // entries need it to start empty.
    delivered_.clear();
    WindowFrontEnd front_end(options(c.scale), messages_);
    pc::MachineConfig config;
    config.mouse_buttons = 3;
    host::Session session(config);
    bool pointer_hidden = false;
    run(front_end, session, [&](host::Session& s) {
      s.client().init(c.options);
      s.client().flush();
      s.client().key_ready();  // the window is drawn and knows the mode
      push_motion(c.window_x, c.window_y);
      push_button(SDL_BUTTON_LEFT, true, c.window_x, c.window_y);
      // Queued behind the mouse events, so they have been delivered by the time get_key() returns
      // with this key.
      tap(SDL_SCANCODE_SPACE);
      s.client().get_key();
      // SDL_QUERY reads the pointer's state without changing it. It is read inside the
      // application, while the run is still going on.
      pointer_hidden = SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE;
      return 0;
    });
    ASSERT_GE(delivered_.size(), 2u);
    EXPECT_EQ(delivered_[0], live::InputEvent(c.move));
    EXPECT_EQ(delivered_[1],
              live::InputEvent(live::MouseButtonChange{pc::MouseButton::kLeft, true}));
    EXPECT_EQ(session.machine().mouse().x(), c.virtual_x);
    EXPECT_EQ(session.machine().mouse().y(), c.virtual_y);
    // Bit 0 is the left button; no release was pushed, so it is still down.
    EXPECT_EQ(session.machine().mouse().buttons() & 1, 1);
    // The driver shows the PC's mouse cursor, so the host's pointer hides over the window.
    EXPECT_EQ(session.machine().mouse().visible(), pointer_hidden);
  }
}

TEST_F(WindowTest, ZeroLengthClicksInOneEventBatchAreEachAClick) {
  WindowFrontEnd front_end(options(), messages_);
  pc::MachineConfig config;
  config.mouse_buttons = 3;
  host::Session session(config);
  std::vector<MouseClick> clicks;
  constexpr int kClicks = 5;
  run(front_end, session, [&](host::Session& s) {
    s.client().init("M");
    s.client().flush();
    s.client().key_ready();  // the window is drawn and knows the mode
    // As `xdotool click 1` gives them: press and release at once, all in the queue together.
    for (int i = 0; i < kClicks; ++i) {
      const int x = 9 * (10 + i) + 4;  // the middle of cell (10 + i, 3)
      push_motion(x, 3 * 16 + 8);
      push_button(i % 2 == 0 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT, true, x, 3 * 16 + 8);
      push_button(i % 2 == 0 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT, false, x, 3 * 16 + 8);
    }
    tap(SDL_SCANCODE_ESCAPE);
    for (;;) {
      const std::uint16_t key = s.client().get_key();
      if (key == kKeyEscape) return 0;
      if (key == input::KEY_MOUSE_CLICK) clicks.push_back(s.client().mouse_click());
    }
  });
  ASSERT_EQ(clicks.size(), static_cast<std::size_t>(kClicks));
  for (int i = 0; i < kClicks; ++i) {
    EXPECT_EQ(clicks[static_cast<std::size_t>(i)],
              (MouseClick{static_cast<std::uint16_t>(10 + i), 3,
                          static_cast<std::uint16_t>(i % 2 == 0 ? 1 : 2)}));
  }
}

// Keeps every picture the window showed.
class FrameKeeper final : public live::FrontEnd {
 public:
  explicit FrameKeeper(WindowFrontEnd& window) : window_(window) {}
  void present(pc::Machine& machine) override {
    window_.present(machine);
    if (window_.redraws() != redraws_) {
      redraws_ = window_.redraws();
      frames.push_back(window_.read_back());
    }
  }
  bool wait_for_input(live::InputSink& sink, live::Clock::time_point deadline) override {
    return window_.wait_for_input(sink, deadline);
  }
  std::vector<RgbImage> frames;

 private:
  WindowFrontEnd& window_;
  std::size_t redraws_ = 0;
};

TEST_F(WindowTest, NoFrameShowsHalfOfAPopupsSwap) {
  WindowFrontEnd window(options(), messages_);
  FrameKeeper front_end(window);
  host::Session session;
  std::vector<RgbImage> drawn;  // every screen the program drew, between its calls
  std::size_t first_judged = 0;
  live::SteadyWallClock clock;
  live::RunLoop loop(session, front_end, clock);
  loop.run([&](host::Session& s) {
    host::Client& client = s.client();
    const auto note = [&] { drawn.push_back(expected_picture(s.machine(), false)); };
    client.init("");
    client.hide_cursor();
    for (std::uint16_t row = 0; row < 25; ++row)
      client.write_text(0, row, std::string(80, static_cast<char>('a' + row)), 0x0700);
    const FarPtr record = s.host().program_alloc(client.measure_window(20, 8, 40, 10, 0));
    client.open_window(record, 0x1F00);
    client.fill_rect(21, 9, 38, 8, '#', 0x1F00);
    note();
    // The frames of the set-up (the cursor still shown, the rows coming) are not judged.
    first_judged = front_end.frames.size();
    for (int step = 0; step < 30; ++step) {
      client.swap_window(record);
      note();
      // A user's pause: the window shows the screen, then the next swap comes.
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(25);
      while (std::chrono::steady_clock::now() < until)
        client.key_ready();
    }
    return 0;
  });
  ASSERT_GE(front_end.frames.size(), first_judged + 10);
  for (std::size_t i = first_judged; i < front_end.frames.size(); ++i) {
    bool whole = false;
    for (const RgbImage& picture : drawn)
      whole = whole || front_end.frames[i] == picture;
    EXPECT_TRUE(whole) << "frame " << i << " shows a screen the program never drew";
  }
}

// Calls present() by hand instead of using the run loop, so the test alone decides when ticks pass
// and each redraw can be tied to one cause.
TEST_F(WindowTest, ThePictureIsDrawnOnlyWhenItChangesAndBlinkFollowsTheTimer) {
  WindowFrontEnd front_end(options(), messages_);
  host::Session session;
  pc::Machine& machine = session.machine();
  ASSERT_EQ(session.client().init(""), 0);
  session.client().hide_cursor();
  session.client().write_text(0, 0, "still", 0x0700);
  session.client().flush();
  // Blink on, as the firmware leaves it; the driver chose bright backgrounds.
  platform::Regs regs;
  regs.ax = 0x1003;
  regs.bx = 0x0001;
  machine.interrupt(0x10, regs);
  // A row takes 80 x 2 = 160 bytes, so this is the first cell of row 2. The low byte 0x41 is the
  // character and the high byte 0x8F the attribute, whose top bit means blinking while blink is
  // on.
  machine.memory().write16(0xB8000 + 160 * 2, 0x8F41);  // a blinking 'A' in row 2
  while (!blink_phase(machine.ticks()).characters_shown)
    machine.advance_ticks(1);
  front_end.present(machine);
  const std::size_t first = front_end.redraws();
  EXPECT_GE(first, 1u);
  // No ticks pass between these calls, so the blink phase stays the same as well as the screen.
  for (int i = 0; i < 5; ++i)
    front_end.present(machine);
  EXPECT_EQ(front_end.redraws(), first) << "nothing changed, nothing drawn";
  const RgbImage shown = front_end.shown();
  while (blink_phase(machine.ticks()).characters_shown)
    machine.advance_ticks(1);
  front_end.present(machine);
  EXPECT_EQ(front_end.redraws(), first + 1);
  EXPECT_FALSE(front_end.shown() == shown) << "the 'A' is hidden in this phase";
  EXPECT_TRUE(front_end.read_back() == front_end.shown());
  while (!blink_phase(machine.ticks()).characters_shown)
    machine.advance_ticks(1);
  front_end.present(machine);
  EXPECT_TRUE(front_end.shown() == shown);
  session.client().write_text(0, 5, "changed", 0x0700);
  session.client().flush();
  front_end.present(machine);
  // Three redraws since the first: the 'A' hidden, the 'A' shown again, and the new text.
  EXPECT_EQ(front_end.redraws(), first + 3);
  EXPECT_TRUE(front_end.read_back() == expected_picture(machine, false));
}

// Events kept as the run loop would be handed them.
class KeptEvents final : public live::InputSink {
 public:
  void deliver(const live::InputEvent& event) override { events.push_back(event); }
  std::vector<live::InputEvent> events;
};

// A window the desktop exposed, resized or showed again is drawn again at the next present,
// though the PC's screen did not change.
TEST_F(WindowTest, AWindowEventDrawsThePictureAgain) {
  WindowFrontEnd front_end(options(), messages_);
  host::Session session;
  pc::Machine& machine = session.machine();
  ASSERT_EQ(session.client().init(""), 0);
  session.client().hide_cursor();
  session.client().write_text(0, 0, "exposed", 0x0700);
  session.client().flush();
  front_end.present(machine);
  KeptEvents sink;
  for (const Uint8 happened : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_RESIZED,
                               SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED}) {
    SCOPED_TRACE(static_cast<int>(happened));
    const std::size_t before = front_end.redraws();
    front_end.present(machine);
    ASSERT_EQ(front_end.redraws(), before) << "nothing changed, nothing drawn";
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = happened;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    ASSERT_TRUE(front_end.wait_for_input(sink, live::Clock::now()));
    front_end.present(machine);
    EXPECT_EQ(front_end.redraws(), before + 1);
    EXPECT_TRUE(front_end.read_back() == expected_picture(machine, false));
  }
  EXPECT_TRUE(sink.events.empty());
}

// Alt+Enter into full screen and back draws the picture again, at its new size, each time.
TEST_F(WindowTest, FullScreenAndBackDrawThePictureAgain) {
  WindowFrontEnd front_end(options(), messages_);
  host::Session session;
  pc::Machine& machine = session.machine();
  ASSERT_EQ(session.client().init(""), 0);
  session.client().hide_cursor();
  session.client().write_text(0, 0, "full", 0x0700);
  session.client().flush();
  front_end.present(machine);
  KeptEvents sink;
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full);
    const std::size_t before = front_end.redraws();
    push_key(SDL_SCANCODE_LALT, true, KMOD_LALT);
    tap(SDL_SCANCODE_RETURN, KMOD_LALT);
    push_key(SDL_SCANCODE_LALT, false);
    // Only the keys' own events: what SDL says of the window's new size comes after them.
    ASSERT_TRUE(front_end.wait_for_input(sink, live::Clock::now()));
    EXPECT_EQ(front_end.full_screen(), full);
    front_end.present(machine);
    EXPECT_EQ(front_end.redraws(), before + 1);
    // Full screen scales the picture into the desktop; back in the window it is dot for dot.
    if (!full) {
      EXPECT_TRUE(front_end.read_back() == expected_picture(machine, false));
    }
  }
}

// Enter, and the keypad's Enter, without Alt reach the PC; only Alt with them is full screen.
TEST_F(WindowTest, EnterWithoutAltReachesThePc) {
  WindowFrontEnd front_end(options(), messages_);
  host::Session session;
  run(front_end, session, [&](host::Session& s) {
    s.client().init("");
    tap(SDL_SCANCODE_RETURN);
    tap(SDL_SCANCODE_KP_ENTER);
    push_key(SDL_SCANCODE_LCTRL, true, KMOD_LCTRL);
    tap(SDL_SCANCODE_RETURN, KMOD_LCTRL);
    push_key(SDL_SCANCODE_LCTRL, false);
    tap(SDL_SCANCODE_ESCAPE);
    while (s.client().get_key() != kKeyEscape) {
    }
    return 0;
  });
  EXPECT_FALSE(front_end.full_screen());
  const std::vector<live::InputEvent> expected = {
      live::ScanCodes{{0x1C}},       live::ScanCodes{{0x9C}}, live::ScanCodes{{0xE0, 0x1C}},
      live::ScanCodes{{0xE0, 0x9C}}, live::ScanCodes{{0x1D}}, live::ScanCodes{{0x1C}},
      live::ScanCodes{{0x9C}},       live::ScanCodes{{0x9D}}, live::ScanCodes{{0x01}},
      live::ScanCodes{{0x81}}};
  EXPECT_EQ(delivered_, expected);
}

// The Pause key sends all its codes on the press; its release sends nothing and the run goes
// on.
TEST_F(WindowTest, ThePauseKeysReleaseSendsNothingAndTheRunGoesOn) {
  WindowFrontEnd front_end(options(), messages_);
  host::Session session;
  run(front_end, session, [&](host::Session& s) {
    s.client().init("");
    tap(SDL_SCANCODE_PAUSE);
    tap(SDL_SCANCODE_ESCAPE);
    while (s.client().get_key() != kKeyEscape) {
    }
    return 0;
  });
  const std::vector<live::InputEvent> expected = {
      live::ScanCodes{{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}}, live::ScanCodes{{0x01}},
      live::ScanCodes{{0x81}}};
  EXPECT_EQ(delivered_, expected);
}

TEST_F(WindowTest, TheSpeakersToneComesOutOfSdlAudio) {
  std::size_t sample_rate = SpeakerOutput::kSampleRate;
  {
    // The inner block destroys the front end before the audio file is read back.
    WindowFrontEnd front_end(options(), messages_);
    host::Session session;
    run(front_end, session, [&](host::Session& s) {
      s.client().init("");
      pc::Machine& machine = s.machine();
      // Sets timer channel 2 to a square wave, with its divisor sent low byte first. The timer's
      // 1193182 Hz divided by 1193 is about 1000 Hz; 1193 is 0x04A9, so 0xA9 goes out before 0x04.
      machine.out(0x43, 0xB6);
      machine.out(0x42, 1193 & 0xFF);  // 1000 Hz
      machine.out(0x42, 1193 >> 8);
      // Bits 0 and 1 open the timer's gate and connect it to the speaker; reading the port first
      // keeps its other bits.
      machine.out(0x61, static_cast<std::uint8_t>(machine.in(0x61) | 0x03));
      // The length is measured in real time, because the run is paced by a wall clock. Calling
      // key_ready() in the loop keeps the application talking to the driver without waiting for a
      // key.
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(600);
      while (std::chrono::steady_clock::now() < until)
        s.client().key_ready();
      machine.out(0x61, static_cast<std::uint8_t>(machine.in(0x61) & ~0x03));
      const auto after = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
      while (std::chrono::steady_clock::now() < after)
        s.client().key_ready();
      return 0;
    });
    front_end.finish_sound();
  }
  std::ifstream in(audio_file_, std::ios::binary);
  ASSERT_TRUE(in) << "SDL's disk audio wrote nothing; " << messages_.str();
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Two bytes make one sample; an odd byte at the end would be dropped.
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  const std::span<const std::int16_t> tone = testing::sounding_part(samples);
  EXPECT_NEAR(testing::frequency_of(samples, static_cast<int>(sample_rate)), 1000.0, 20.0);
  // It sounded about as long as the program held the gate open.
  const double seconds = static_cast<double>(tone.size()) / static_cast<double>(sample_rate);
  // The gate was open for about 0.6 seconds; the wide bounds leave room for buffering and
  // scheduling delays.
  EXPECT_GT(seconds, 0.4);
  EXPECT_LT(seconds, 0.9);
}

TEST_F(WindowTest, QuietOpensNoSound) {
  WindowOptions quiet = options();
  quiet.quiet = true;
  WindowFrontEnd front_end(quiet, messages_);
  host::Session session;
  run(front_end, session, [&](host::Session& s) {
    s.client().init("");
    s.client().beep();
    tap(SDL_SCANCODE_Q);
    return s.client().get_key();
  });
  // SDL's disk driver creates its file when a device is opened, so a missing file shows that none
  // was, even though the program beeped.
  EXPECT_FALSE(fs::exists(audio_file_));
}

TEST_F(WindowTest, ClosingTheWindowAsksTheProgramToQuitThenEndsTheRun) {
  LiveWindowOptions live_options;
  live_options.window = options();
  std::ostringstream err;
  std::uint16_t first_key = 0;
  const int status = run_live_in_window(
      [&first_key](host::Session& s) {
        s.client().init("");
        // Closing the last window: the window's close, then SDL's quit.
        const auto close_window = [] {
          // The two events together must count as one request: if the quit were taken as a second
          // one, the run would end before the application received its first key.
          SDL_Event close{};
          close.type = SDL_WINDOWEVENT;
          close.window.event = SDL_WINDOWEVENT_CLOSE;
          SDL_PushEvent(&close);
          SDL_Event quit{};
          quit.type = SDL_QUIT;
          SDL_PushEvent(&quit);
        };
        close_window();
        first_key = s.client().get_key();  // the first close: Alt+X, so the program may ask
        close_window();
        s.client().get_key();  // the second close ends the run
        return 0;
      },
      live_options, err);
  // The Alt codes are used as consecutive in letter order, so X lies 23 above A.
  EXPECT_EQ(first_key, input::KEY_ALT_A + ('X' - 'A'));
  // The application would have returned 0, so 1 shows that the close ended the run.
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.str().find("the window was closed"), std::string::npos) << err.str();
}

// Unlike the pair sent when a window closes, a quit with no close before it gives the program no
// Alt+X and no second chance.
TEST_F(WindowTest, AQuitOfItsOwnEndsTheRunAtOnce) {
  LiveWindowOptions live_options;
  live_options.window = options();
  std::ostringstream err;
  const int status = run_live_in_window(
      [](host::Session& s) {
        s.client().init("");
        SDL_Event quit{};
        quit.type = SDL_QUIT;  // SIGINT or SIGTERM, as SDL reports them
        SDL_PushEvent(&quit);
        s.client().get_key();
        return 0;
      },
      live_options, err);
  EXPECT_EQ(status, 1);
}

TEST_F(WindowTest, WithoutADisplayItSaysSoAndFails) {
  // Overrides the dummy driver from SetUp with one that needs a display server, then takes away
  // the variables that would name one. SetUp selects the dummy driver again for a following test.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  LiveWindowOptions live_options;
  live_options.window.command = "pcscreen edit";
  std::ostringstream err;
  bool ran = false;
  const int status = run_live_in_window(
      [&](host::Session&) {
        ran = true;
        return 0;
      },
      live_options, err);
  EXPECT_EQ(status, kNoWindow);
  EXPECT_EQ(status, 1);
  // A closed window also gives status 1, so this check and the message are what show that the
  // application was not started.
  EXPECT_FALSE(ran);
  // Searching backwards from position 0 can match only at the start, so the message must begin
  // with the command's name.
  EXPECT_EQ(err.str().rfind("pcscreen edit: no display to open a window on", 0), 0u) << err.str();
}

}  // namespace
}  // namespace pcscreen::frontend::window
