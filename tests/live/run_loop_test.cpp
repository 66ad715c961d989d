// SPDX-License-Identifier: MIT
#include "live/run_loop.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/session.hpp"
#include "input/key_codes.hpp"
#include "live_fakes.hpp"
#include "pc/core/timer_bios.hpp"
#include "pc/core/virtual_clock.hpp"

namespace pcscreen::live {
namespace {

using namespace std::chrono_literals;
using testing::ScriptedFrontEnd;
using testing::SteppedClock;

constexpr std::uint16_t kAltX = input::KEY_ALT_A + ('X' - 'A');

// Ticks due from the start to `elapsed`, on the wall clock's grid.
std::uint64_t ticks_within(Clock::duration elapsed) {
  std::uint64_t n = 0;
  while (WallClockTicks::offset(n + 1) <= elapsed)
    ++n;
  return n;
}

// Reads keys with FN_GET_KEY until Alt+X; keeps every key code.
struct KeyReader {
  std::vector<std::uint16_t> keys;
  int operator()(host::Session& session) {
    session.client().init("");
    for (;;) {
      const std::uint16_t key = session.client().get_key();
      keys.push_back(key);
      if (key == kAltX) return 7;
    }
  }
};

TEST(RunLoop, BlockingReadsWaitUntilTheNextTickAndTicksFollowTheWallClock) {
  host::Session session;
  SteppedClock clock;
  ScriptedFrontEnd front_end(clock, {{1s, TextInput{"a"}}, {10s, KeyPress{"Alt+X"}}});
  RunLoop loop(session, front_end, clock);
  const std::uint32_t ticks_before = session.machine().ticks();
  KeyReader reader;
  EXPECT_EQ(loop.run([&reader](host::Session& s) { return reader(s); }), 7);

  EXPECT_EQ(reader.keys, (std::vector<std::uint16_t>{'a', kAltX}));
  EXPECT_EQ(loop.ticks_delivered(), ticks_within(10s));
  EXPECT_EQ(session.machine().ticks() - ticks_before, loop.ticks_delivered());
  // Every wait ends at the next tick at the latest, and each is preceded by a present.
  for (std::size_t i = 1; i < front_end.deadlines.size(); ++i) {
    // (Whole nanoseconds: the fraction of a tick shows as one more now and then.)
    EXPECT_LE(front_end.deadlines[i] - front_end.deadlines[i - 1], WallClockTicks::offset(1) + 1ns);
  }
  EXPECT_GE(front_end.presents, front_end.waits);
}

TEST(RunLoop, TheObserverSeesEveryEventAfterThePauseBeforeIt) {
  host::Session session;
  SteppedClock clock;
  ScriptedFrontEnd front_end(
      clock, {{1s, TextInput{"a"}}, {1s, KeyPress{"F10"}}, {2s, KeyPress{"Alt+X"}}});
  RunLoop loop(session, front_end, clock);
  std::vector<InputEvent> seen;
  loop.set_observer([&seen](const InputEvent& event) { seen.push_back(event); });
  KeyReader reader;
  loop.run([&reader](host::Session& s) { return reader(s); });
  const auto first = static_cast<unsigned>(ticks_within(1s));
  const auto second = static_cast<unsigned>(ticks_within(2s) - first);
  EXPECT_EQ(seen, (std::vector<InputEvent>{Pause{first}, TextInput{"a"}, KeyPress{"F10"},
                                           Pause{second}, KeyPress{"Alt+X"}}));
  EXPECT_EQ(reader.keys, (std::vector<std::uint16_t>{'a', input::KEY_F10, kAltX}));
}

TEST(RunLoop, AStallDeliversOneLateTickNotABurst) {
  host::Session session;
  SteppedClock clock;
  // The process is stopped for 30 s on its way to the key at 1 s.
  ScriptedFrontEnd front_end(clock, {{1s, TextInput{"a"}, 30s}, {32s, KeyPress{"Alt+X"}}});
  RunLoop loop(session, front_end, clock);
  KeyReader reader;
  loop.run([&reader](host::Session& s) { return reader(s); });
  // Up to 1 s, one tick for the whole stall, then the ticks of the second after it.
  const std::uint64_t expected = ticks_within(1s) + 1 + ticks_within(1s);
  EXPECT_GE(loop.ticks_delivered(), expected - 1);
  EXPECT_LE(loop.ticks_delivered(), expected + 1);
  EXPECT_LT(loop.ticks_delivered(), ticks_within(32s) / 4);
}

TEST(RunLoop, AStallKeepsTheMissedTicksTheCatchUpAllowsAndTheBiosCountsEach) {
  struct Case {
    Clock::duration stall;
    std::uint64_t expected;  // ticks delivered by the key at 1 s + stall + 1 s
  };
  constexpr unsigned kCatchUp = 91;  // five seconds' worth
  // Within the catch-up nothing is lost; past it, the late tick and the catch-up's stand for
  // the stall, and the clock runs on from the wake-up.
  for (const Case c : {Case{3s, ticks_within(5s)},
                       Case{30s, ticks_within(1s) + 1 + kCatchUp + ticks_within(1s)}}) {
    SCOPED_TRACE(::testing::Message()
                 << "stall " << std::chrono::duration_cast<std::chrono::seconds>(c.stall).count()
                 << " s");
    host::Session session;
    SteppedClock clock;
    ScriptedFrontEnd front_end(clock,
                               {{1s, TextInput{"a"}, c.stall}, {2s + c.stall, KeyPress{"Alt+X"}}});
    RunLoopSettings settings;
    settings.stall_catch_up_ticks = kCatchUp;
    RunLoop loop(session, front_end, clock, settings);
    const std::uint32_t bios_before = session.machine().ticks();
    KeyReader reader;
    loop.run([&reader](host::Session& s) { return reader(s); });
    EXPECT_GE(loop.ticks_delivered(), c.expected - 1);
    EXPECT_LE(loop.ticks_delivered(), c.expected + 1);
    // Every caught-up tick went through the timer interrupt: none merged with another.
    EXPECT_EQ(session.machine().ticks() - bios_before, loop.ticks_delivered());
  }
}

TEST(RunLoop, ABlockedReadWakesOnTheFrontEndsBeatUnlessAProgramHooksTheTimer) {
  struct Case {
    const char* what;
    std::uint32_t beat;  // RunLoopSettings::blocked_wake_ticks
    bool hook;           // the program puts its own routine on 1Ch
    bool mouse;          // the driver's key wait polls the keys and the mouse in turn
    std::uint32_t woken_every;
  };
  for (const Case c : {Case{"every tick by default", 1, false, false, 1},
                       Case{"on the cursor's beat", 4, false, false, 4},
                       Case{"on the beat, the driver polling keys and mouse", 4, false, true, 4},
                       Case{"every tick for a program's timer hook", 4, true, false, 1}}) {
    SCOPED_TRACE(c.what);
    pc::MachineConfig config;
    config.mouse_buttons = c.mouse ? 2 : 0;
    host::Session session(config);
    SteppedClock clock;
    ScriptedFrontEnd front_end(clock, {{10s, KeyPress{"Alt+X"}}});
    RunLoopSettings settings;
    settings.blocked_wake_ticks = c.beat;
    RunLoop loop(session, front_end, clock, settings);
    pc::Machine& machine = session.machine();
    const std::uint32_t bios_before = machine.ticks();
    std::uint64_t hooked_ticks = 0;
    KeyReader reader;
    loop.run([&](host::Session& s) {
      if (c.hook) {
        machine.set_vector(pc::TimerBios::kUserTickVector,
                           machine.bind_firmware_interrupt(
                               "program's tick hook", [&](platform::Regs&) { ++hooked_ticks; }));
      }
      if (!c.mouse) return reader(s);
      s.client().init("M");
      while (s.client().get_key() != kAltX) {
      }
      return 0;
    });
    // The time is kept whatever the beat: every tick went through the timer interrupt.
    EXPECT_EQ(loop.ticks_delivered(), ticks_within(10s));
    EXPECT_EQ(machine.ticks() - bios_before, loop.ticks_delivered());
    EXPECT_EQ(hooked_ticks, c.hook ? loop.ticks_delivered() : 0u);
    // Every wait before the key ends on the beat of the BIOS count, and no beat is missed.
    std::uint64_t last = 0;
    for (const Clock::time_point deadline : front_end.deadlines) {
      if (deadline > SteppedClock::start() + 10s) break;
      const std::uint64_t tick = ticks_within(deadline - SteppedClock::start());
      ASSERT_EQ(SteppedClock::start() + WallClockTicks::offset(tick), deadline);
      EXPECT_EQ((bios_before + tick) % c.woken_every, 0u) << "tick " << tick;
      EXPECT_LE(tick - last, c.woken_every) << "tick " << tick;
      last = tick;
    }
    EXPECT_GE(front_end.waits, static_cast<int>(ticks_within(10s) / c.woken_every));
    EXPECT_LE(front_end.waits, static_cast<int>(ticks_within(10s) / c.woken_every) + 3);
  }
}

TEST(RunLoop, VirtualTimeRaisesNoTickWhileTheLoopRuns) {
  host::Session session;
  SteppedClock clock;  // stands still: no tick is ever due
  ScriptedFrontEnd front_end(clock, {});
  RunLoop loop(session, front_end, clock);
  pc::Machine& machine = session.machine();
  const std::uint32_t ticks_before = machine.ticks();
  std::uint64_t virtual_ns = 0;
  loop.run([&](host::Session& s) {
    s.client().init("");
    const std::uint64_t start = machine.clock().now_ns();
    while (machine.clock().now_ns() - start < 20 * pc::VirtualClock::kTickNs)
      s.client().write_text(0, 0, "busy", 0x0700);
    virtual_ns = machine.clock().now_ns() - start;
    return 0;
  });
  EXPECT_GE(virtual_ns, 20 * pc::VirtualClock::kTickNs);
  EXPECT_EQ(machine.ticks(), ticks_before);
  // Afterwards virtual time ticks again, as in every headless run.
  EXPECT_FALSE(machine.clock().ticks_from_outside());
  machine.advance_ticks(3);
  EXPECT_EQ(machine.ticks(), ticks_before + 3);
}

TEST(RunLoop, ABusyApplicationIsShownAtMostSixtyTimesASecond) {
  host::Session session;
  SteppedClock clock(200us);  // every look at the clock finds it moved on
  ScriptedFrontEnd front_end(clock, {});
  RunLoop loop(session, front_end, clock);
  int frames = 0;
  loop.run([&](host::Session& s) {
    s.client().init("");
    while (clock.peek() < SteppedClock::start() + 2s) {
      s.client().write_text(0, 0, "frame " + std::to_string(++frames), 0x0700);
    }
    return 0;
  });
  EXPECT_GE(front_end.waits, front_end.presents);  // input is read at least as often
  EXPECT_GE(front_end.presents, 100);
  EXPECT_LE(front_end.presents, 121);
  EXPECT_NE(front_end.last_screen.find("frame "), std::string::npos);
  EXPECT_GE(loop.ticks_delivered(), ticks_within(2s) - 1);
  EXPECT_LE(loop.ticks_delivered(), ticks_within(2s) + 1);
}

// A front end that notes, at every frame, what the program was doing and what the frame showed.
class FrameWitness final : public FrontEnd {
 public:
  struct Frame {
    bool in_call = false;
    bool deferral_open = false;
    Clock::time_point at;
    std::string screen;
  };
  FrameWitness(host::Session& session, SteppedClock& clock) : session_(session), clock_(clock) {}
  void present(pc::Machine& machine) override {
    frames.push_back({session_.client().in_call(),
                      session_.driver().state().screen.update_depth != 0, clock_.peek(),
                      machine.screen_text()});
  }
  bool wait_for_input(InputSink&, Clock::time_point) override { return true; }
  std::vector<Frame> frames;

 private:
  host::Session& session_;
  SteppedClock& clock_;
};

// Whether every row of the screen is made of one letter: the program only ever draws whole
// screens of one letter, so any other screen is half of a change.
bool one_letter(const std::string& screen) {
  const char letter = screen.empty() ? ' ' : screen[0];
  for (char c : screen) {
    if (c != letter && c != '\n') return false;
  }
  return true;
}

TEST(RunLoop, FramesShowWholeDriverCallsAndWholeDeferralsOnly) {
  struct Case {
    const char* what;
    bool deferred;  // each screen drawn row by row inside a deferral, or in one call
  };
  for (const Case& c : {Case{"one fill per screen", false}, Case{"rows in a deferral", true}}) {
    SCOPED_TRACE(c.what);
    host::Session session;
    SteppedClock clock(100us);
    FrameWitness front_end(session, clock);
    RunLoop loop(session, front_end, clock);
    loop.run([&](host::Session& s) {
      host::Client& client = s.client();
      client.init("");
      for (int screen = 0; clock.peek() < SteppedClock::start() + 1s; ++screen) {
        const char letter = static_cast<char>('A' + screen % 26);
        if (!c.deferred) {
          client.fill_rect(0, 0, 80, 25, static_cast<std::uint8_t>(letter), 0x0700);
          continue;
        }
        client.begin_update();
        for (std::uint16_t row = 0; row < 25; ++row)
          client.write_text(0, row, std::string(80, letter), 0x0700);
        client.end_update();
      }
      return 0;
    });
    ASSERT_GE(front_end.frames.size(), 20u);
    for (const FrameWitness::Frame& frame : front_end.frames) {
      EXPECT_FALSE(frame.in_call);
      EXPECT_FALSE(frame.deferral_open);
      EXPECT_TRUE(one_letter(frame.screen)) << frame.screen;
    }
  }
}

TEST(RunLoop, AProgramStuckInADeferralIsShownAfterTheStallBound) {
  host::Session session;
  SteppedClock clock(100us);
  FrameWitness front_end(session, clock);
  RunLoop loop(session, front_end, clock);
  const Clock::time_point end = SteppedClock::start() + 2s;
  loop.run([&](host::Session& s) {
    s.client().init("");
    s.client().begin_update();
    for (int n = 0; clock.peek() < end; ++n)
      s.client().write_text(0, 0, "line " + std::to_string(n), 0x0700);
    return 0;
  });
  std::vector<Clock::time_point> stalled;
  for (const FrameWitness::Frame& frame : front_end.frames) {
    if (frame.deferral_open) stalled.push_back(frame.at);
  }
  // Two seconds inside one deferral: shown about every stall bound, never more often.
  const auto bound = FrameRule::kDefaultStallBound;
  ASSERT_GE(stalled.size(), 4u);
  EXPECT_LE(stalled.size(), static_cast<std::size_t>(2s / bound) + 1);
  EXPECT_GE(stalled.front() - SteppedClock::start(), bound - 1ms);
  for (std::size_t i = 1; i < stalled.size(); ++i)
    EXPECT_GE(stalled[i] - stalled[i - 1], bound);
}

// A front end that hands over a batch of events at its first wait, as one read of a terminal or
// one batch of window events does, and Esc some waits later.
class BatchFrontEnd final : public FrontEnd {
 public:
  explicit BatchFrontEnd(std::vector<InputEvent> batch) : batch_(std::move(batch)) {}
  void present(pc::Machine&) override {}
  bool wait_for_input(InputSink& sink, Clock::time_point) override {
    ++waits_;
    if (waits_ == 1) {
      for (const InputEvent& event : batch_)
        sink.deliver(event);
    } else if (waits_ == kEscAt) {
      sink.deliver(KeyPress{"Esc"});
    }
    return waits_ < kEscAt + 2;
  }

 private:
  static constexpr int kEscAt = 10;
  std::vector<InputEvent> batch_;
  int waits_ = 0;
};

pc::MachineConfig with_mouse() {
  pc::MachineConfig config;
  config.mouse_buttons = 2;
  return config;
}

TEST(RunLoop, EveryPressAndReleaseInOneBatchIsSeenInOrder) {
  const MouseButtonChange left_down{pc::MouseButton::kLeft, true};
  const MouseButtonChange left_up{pc::MouseButton::kLeft, false};
  const MouseButtonChange right_down{pc::MouseButton::kRight, true};
  const MouseButtonChange right_up{pc::MouseButton::kRight, false};
  struct Case {
    const char* what;
    std::vector<InputEvent> batch;
    std::vector<MouseClick> clicks;     // what the driver's key wait reports
    std::vector<std::uint16_t> states;  // the button states a poller of the mouse sees
  };
  const Case cases[] = {
      {"one click", {MouseMove{6, 5}, left_down, left_up}, {{6, 5, 1}}, {1, 0}},
      {"two clicks in two places",
       {MouseMove{6, 5}, left_down, left_up, MouseMove{9, 2}, right_down, right_up},
       {{6, 5, 1}, {9, 2, 2}},
       {1, 0, 2, 0}},
      {"a double click",
       {left_down, left_up, left_down, left_up},
       {{40, 12, 1}, {40, 12, 1}},
       {1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      host::Session session(with_mouse());
      BatchFrontEnd front_end(c.batch);
      SteppedClock clock;
      RunLoop loop(session, front_end, clock);
      std::vector<MouseClick> clicks;
      loop.run([&](host::Session& s) {
        s.client().init("M");
        for (;;) {
          const std::uint16_t key = s.client().get_key();
          if (key == input::KEY_ESCAPE) return 0;
          if (key == input::KEY_MOUSE_CLICK) clicks.push_back(s.client().mouse_click());
        }
      });
      EXPECT_EQ(clicks, c.clicks);
    }
    {
      host::Session session(with_mouse());
      BatchFrontEnd front_end(c.batch);
      SteppedClock clock;
      RunLoop loop(session, front_end, clock);
      std::vector<std::uint16_t> states;
      loop.run([&](host::Session& s) {
        s.client().init("M");
        while (!s.client().key_ready()) {
          const std::uint16_t buttons = s.client().mouse_state().buttons;
          if (states.empty() || states.back() != buttons) states.push_back(buttons);
        }
        return 0;
      });
      EXPECT_EQ(states, c.states);
    }
  }
}

TEST(RunLoop, AHeldReleaseDoesNotKeepKeysFromAProgramThatNeverLooksAtTheMouse) {
  host::Session session(with_mouse());
  BatchFrontEnd front_end({MouseButtonChange{pc::MouseButton::kLeft, true},
                           MouseButtonChange{pc::MouseButton::kLeft, false}, TextInput{"ab"}});
  SteppedClock clock;
  RunLoop loop(session, front_end, clock);
  std::string typed;
  loop.run([&](host::Session& s) {
    s.client().init("");  // no mouse: the key wait never asks about the buttons
    for (;;) {
      const std::uint16_t key = s.client().get_key();
      if (key == input::KEY_ESCAPE) return 0;
      typed += static_cast<char>(key);
    }
  });
  EXPECT_EQ(typed, "ab");
  EXPECT_EQ(session.machine().mouse().buttons(), 0);
}

TEST(RunLoop, APollingLoopWaitsForInputInsteadOfSpinning) {
  host::Session session;
  SteppedClock clock;
  ScriptedFrontEnd front_end(clock, {{1s, TextInput{"q"}}});
  RunLoop loop(session, front_end, clock);
  std::uint64_t polls = 0;
  std::uint16_t key = 0;
  loop.run([&](host::Session& s) {
    s.client().init("");
    while (!s.client().key_ready())
      ++polls;
    key = s.client().get_key();
    return 0;
  });
  EXPECT_EQ(key, 'q');
  // Idle polls wait for the next tick: about one wait per tick, not one per poll.
  EXPECT_LE(front_end.waits, static_cast<int>(ticks_within(1s)) + 3);
  EXPECT_LE(polls, 2 * ticks_within(1s) + 6);
}

TEST(RunLoop, InputThatEndsForGoodEndsTheRun) {
  host::Session session;
  SteppedClock clock;
  ScriptedFrontEnd front_end(clock, {{1s, TextInput{"a"}}});
  front_end.end_after_script = true;
  RunLoop loop(session, front_end, clock);
  KeyReader reader;
  EXPECT_EQ(loop.run([&reader](host::Session& s) { return reader(s); }), RunLoop::kInputEnded);
  EXPECT_EQ(reader.keys, std::vector<std::uint16_t>{'a'});
  EXPECT_TRUE(loop.input_ended());
  EXPECT_FALSE(session.machine().clock().ticks_from_outside());
  // An application that returns 1 of its own has not seen its input end.
  EXPECT_EQ(loop.run([](host::Session&) { return RunLoop::kInputEnded; }), RunLoop::kInputEnded);
  EXPECT_FALSE(loop.input_ended());
}

TEST(RunLoop, AnApplicationsExceptionLeavesTheMachineAsItWas) {
  host::Session session;
  SteppedClock clock;
  ScriptedFrontEnd front_end(clock, {});
  RunLoop loop(session, front_end, clock);
  EXPECT_THROW(loop.run([](host::Session&) -> int { throw std::runtime_error("broken"); }),
               std::runtime_error);
  EXPECT_FALSE(session.machine().clock().ticks_from_outside());
}

}  // namespace
}  // namespace pcscreen::live

namespace pcscreen::live {
namespace {

// A front end whose user typed a whole burst (a paste, or keys typed while the application
// was busy) before the first read: one wait hands over every character, then Alt+X.
class BurstFrontEnd final : public FrontEnd {
 public:
  BurstFrontEnd(testing::SteppedClock& clock, std::string typed)
      : clock_(clock), typed_(std::move(typed)) {}
  void present(pc::Machine&) override {}
  bool wait_for_input(InputSink& sink, Clock::time_point deadline) override {
    if (!typed_.empty()) {
      for (char c : typed_)
        sink.deliver(TextInput{std::string(1, c)});
      sink.deliver(KeyPress{"Alt+X"});
      typed_.clear();
    } else if (++idle_waits_ > 100) {
      return false;  // a key that was lost would be waited for forever
    }
    clock_.set(std::max(clock_.peek(), deadline));
    return true;
  }

 private:
  testing::SteppedClock& clock_;
  std::string typed_;
  int idle_waits_ = 0;
};

TEST(RunLoop, ABurstLongerThanTheKeyBufferIsReadKeyByKey) {
  host::Session session;
  testing::SteppedClock clock;
  const std::string typed = "the quick brown fox jumps over the lazy dog";
  BurstFrontEnd front_end(clock, typed);
  RunLoop loop(session, front_end, clock);
  KeyReader reader;
  EXPECT_EQ(loop.run([&reader](host::Session& s) { return reader(s); }), 7);

  std::vector<std::uint16_t> expected(typed.begin(), typed.end());
  expected.push_back(kAltX);
  EXPECT_EQ(reader.keys, expected);
  EXPECT_EQ(loop.events_waiting(), 0u);
}

}  // namespace
}  // namespace pcscreen::live

namespace pcscreen::live {
namespace {

using namespace std::chrono_literals;
using testing::ScriptedFrontEnd;
using testing::SteppedClock;

// A run no application drives, but its caller, call by call (a program in the browser's
// JavaScript): between begin() and end() the caller's key reads wait for the front end and
// the ticks follow the wall clock; after end() the machine is its own again.
TEST(RunLoop, ACallerDrivenRunAnswersItsKeyReadsBetweenBeginAndEnd) {
  host::Session session;
  SteppedClock clock;
  ScriptedFrontEnd front_end(clock, {{1s, TextInput{"a"}}, {3s, KeyPress{"F10"}}});
  RunLoop loop(session, front_end, clock);
  EXPECT_FALSE(loop.running());
  loop.begin();
  EXPECT_TRUE(loop.running());
  EXPECT_TRUE(session.machine().clock().ticks_from_outside());
  session.client().init("");
  session.client().write_text(0, 0, "caller", 0x0700);
  EXPECT_EQ(session.client().get_key(), 'a');
  EXPECT_EQ(session.client().get_key(), input::KEY_F10);
  EXPECT_EQ(loop.ticks_delivered(), ticks_within(3s));
  EXPECT_EQ(front_end.last_screen.substr(0, 6), "caller");
  loop.end();
  EXPECT_FALSE(loop.running());
  EXPECT_FALSE(session.machine().clock().ticks_from_outside());
  // A second begin starts the wall clock's grid again from its moment.
  const std::uint64_t ticks = session.machine().ticks();
  loop.begin();
  loop.pause_until(clock.peek() + 1s);
  loop.end();
  EXPECT_EQ(session.machine().ticks() - ticks, ticks_within(1s));
}

// One character an event, as the page sends a paste, all at `at`.
std::vector<ScriptedFrontEnd::Step> pasted(Clock::duration at, const std::string& text) {
  std::vector<ScriptedFrontEnd::Step> steps;
  for (const char c : text)
    steps.push_back({at, TextInput{std::string(1, c)}});
  return steps;
}

TEST(RunLoop, APauseKeepsTheTicksTheFramesAndTheInputGoingUntilItsDeadline) {
  struct Case {
    const char* what;
    std::vector<ScriptedFrontEnd::Step> script;
    bool input_ends;
    Clock::duration pause;
    Clock::duration lasts;  // how far the clock went
    std::size_t keys;       // waiting in the BIOS buffer afterwards
    std::size_t queued;     // waiting in the loop's queue for room in the buffer
  };
  const std::vector<Case> cases = {
      {"nothing happens", {}, false, 2s, 2s, 0, 0},
      {"a key comes halfway", {{500ms, TextInput{"b"}}}, false, 1s, 1s, 1, 0},
      {"a paste longer than the buffer", pasted(100ms, std::string(20, 'x')), false, 1s, 1s, 8, 12},
      {"input ends halfway", {{500ms, TextInput{"c"}}}, true, 3s, 500ms, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::Session session;
    SteppedClock clock;
    ScriptedFrontEnd front_end(clock, c.script);
    front_end.end_after_script = c.input_ends;
    RunLoop loop(session, front_end, clock);
    loop.begin();
    session.client().init("");
    const std::uint32_t ticks = session.machine().ticks();
    const int presents = front_end.presents;
    loop.pause_until(SteppedClock::start() + c.pause);
    EXPECT_EQ(clock.peek() - SteppedClock::start(), c.lasts);
    EXPECT_EQ(session.machine().ticks() - ticks, ticks_within(c.lasts));
    EXPECT_GT(front_end.presents, presents);
    // The keys wait for the caller's reads, as many in the buffer as its room lets in.
    EXPECT_EQ(session.machine().keyboard().buffered(), c.keys);
    EXPECT_EQ(loop.events_waiting(), c.queued);
    loop.end();
  }
}

TEST(RunLoop, APauseOutsideACallerDrivenRunDoesNothing) {
  host::Session session;
  SteppedClock clock;
  ScriptedFrontEnd front_end(clock, {});
  RunLoop loop(session, front_end, clock);
  loop.pause_until(SteppedClock::start() + 5s);
  EXPECT_EQ(clock.peek(), SteppedClock::start());
  EXPECT_EQ(front_end.waits, 0);
  EXPECT_EQ(front_end.presents, 0);
}

}  // namespace
}  // namespace pcscreen::live
