// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "live/application.hpp"
#include "live/button_gate.hpp"
#include "live/frame_rule.hpp"
#include "live/front_end.hpp"
#include "live/input_event.hpp"
#include "live/wall_clock.hpp"
#include "live/wall_clock_ticks.hpp"

namespace pcscreen::host {
class Session;
}

namespace pcscreen::live {

struct RunLoopSettings {
  // While the application is busy (never waits for a key) the screen is shown this often, and
  // input is read as often.
  Clock::duration busy_present_interval = std::chrono::microseconds(16'667);
  // When a frame may be shown at all: between driver calls, outside a deferral.
  FrameRule frame_rule;
  // Virtual time between two looks at the wall clock while the application is busy: about a
  // thousand door operations, so that the look costs nothing that can be measured.
  std::uint64_t checkpoint_virtual_ns = 1'000'000;
  // Two key polls that find nothing, this close together in virtual time, mean the
  // application does nothing but wait for input: the second poll then waits for it.
  std::uint64_t idle_poll_gap_virtual_ns = 500'000;
  // Ticks missed in a stall that are still delivered when the loop looks again (all at once);
  // beyond them the late tick stands for the rest. A terminal keeps none, as a PC with its
  // interrupts held loses them; a browser tab, whose timers are slowed while it is hidden,
  // keeps up to a minute's worth.
  unsigned stall_catch_up_ticks = 0;
  // While the application is blocked in a key read (the BIOS's, or the driver's key wait) and
  // no program hooks the timer, a tick changes nothing but the count and what the front end
  // shows for it. A front end that shows a change only every few ticks (the cursor's phase)
  // sets how many: the wait for input then lasts until the BIOS count reaches the next
  // multiple of them, and the ticks in between come all at once when it ends, so fewer
  // wake-ups keep the same time.
  std::uint32_t blocked_wake_ticks = 1;
};

// Runs a host application in real time: timer ticks follow the wall clock, and whenever the
// application reads or polls the keyboard and finds it empty, control goes to the front end,
// which shows the screen, waits for the user until the next tick at the latest and hands over
// what the user did. The screen is also shown while the application is busy, at most about 60
// times a second, when a driver call returns. Frames follow the FrameRule: none is shown from
// inside a driver call that draws, nor inside an open deferral, before its stall bound.
//
// While a run loop runs a session, the machine raises no timer tick from virtual time: every
// tick comes from here.
class RunLoop final : public InputSink {
 public:
  // Every delivered event, each preceded by the timer ticks that passed since the one before
  // (a Pause), as a key script records them.
  using Observer = std::function<void(const InputEvent&)>;
  // The status run() returns when input ended for good while the application waited for it.
  static constexpr int kInputEnded = 1;
  // Whether the last run ended because input ended, which its status alone cannot tell: an
  // application may return 1 too.
  bool input_ended() const { return input_ended_; }

  RunLoop(host::Session& session, FrontEnd& front_end, WallClock& clock,
          RunLoopSettings settings = {});
  ~RunLoop() override;
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  void set_observer(Observer observer) { observer_ = std::move(observer); }

  // Runs the application until it returns, and returns its status.
  int run(const Application& application);

  // A live run that no application's main drives, but the caller, one driver call at a time
  // (a program in the browser's JavaScript): begin() puts the session on the loop as run()
  // does for an application (ticks from the wall clock, key reads to the front end, frames
  // after calls), the caller makes its calls, and end() gives the session back. run() is the
  // two around an application.
  void begin();
  void end();
  bool running() const { return attached_; }
  // Between driver calls of a run the caller drives: shows the screen and keeps the ticks and
  // the input coming until `deadline`, as a program that waited so long would see them; the
  // user's keys wait in the keyboard buffer. Returns early once input has ended for good.
  void pause_until(Clock::time_point deadline);

  // Takes one event from the front end. Events wait in a queue and reach the machine while
  // the keyboard BIOS's buffer has room, so a burst (a paste, keys typed while the
  // application was busy) is read key by key instead of overflowing the buffer's 15 keys; and
  // a mouse button's change waits until the program has looked at the one before (ButtonGate);
  // and after a key pressed with Shift, the next event waits until the program has read that
  // key, so that it finds Shift down as a hand on the keyboard leaves it, however fast the
  // next event came.
  void deliver(const InputEvent& event) override;
  std::size_t events_waiting() const { return pending_.size(); }

  std::uint64_t ticks_delivered() const { return ticks_.taken(); }
  std::uint64_t presents() const { return presents_; }

 private:
  void attach();
  void detach();
  bool on_key_read(bool wait);
  void on_checkpoint();
  void on_call_returned();
  // Shows a frame if the frame rule lets one be shown at this moment; true if it did.
  bool present_if_whole(DriverMoment moment);
  bool deferral_open();
  bool shift_key_still_unread();
  void deliver_due_tick();
  // Until when a wait for input may last: the next tick, or for a blocked read the next tick
  // the front end shows a change at.
  Clock::time_point input_deadline(bool blocked);
  // Whether the keyboard is polled from the driver's own key wait (which, with a mouse, polls
  // the keys and the buttons in turn): only input ends it, the timer's count never does.
  bool in_driver_key_wait();
  // Feeds the queue; true if anything went in.
  bool feed_pending();
  void present();
  void read_input(Clock::time_point deadline);
  bool busy_present_due(Clock::time_point now) const;
  bool busy_read_due(Clock::time_point now) const;

  host::Session& session_;
  FrontEnd& front_end_;
  WallClock& clock_;
  RunLoopSettings settings_;
  Observer observer_;
  std::deque<InputEvent> pending_;
  ButtonGate button_gate_;
  bool shift_key_unread_ = false;  // a key that holds Shift went in and is not read yet
  WallClockTicks ticks_;
  std::uint64_t ticks_at_last_event_ = 0;
  bool input_ended_ = false;
  Clock::time_point last_present_{};
  Clock::time_point last_read_{};
  std::uint64_t presents_ = 0;
  std::uint64_t last_empty_poll_ns_ = 0;
  bool polled_empty_ = false;
  bool in_front_end_ = false;
  bool input_alive_ = true;
  bool attached_ = false;
};

}  // namespace pcscreen::live
