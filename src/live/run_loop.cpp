// SPDX-License-Identifier: MIT
#include "live/run_loop.hpp"

#include <algorithm>

#include "host/session.hpp"
#include "pc/core/machine.hpp"
#include "pc/core/timer_bios.hpp"
#include "pc/keyboard/input_exhausted.hpp"
#include "pcscreen/function_codes.hpp"

namespace pcscreen::live {

namespace {

// Sets a flag for the length of a scope: front end calls do not nest.
class Busy {
 public:
  explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
  ~Busy() { flag_ = false; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  bool& flag_;
};

// The ticks that stay due after a stall: a blocked wait's ticks always do.
unsigned catch_up(const RunLoopSettings& settings) {
  return std::max<unsigned>(settings.stall_catch_up_ticks, settings.blocked_wake_ticks);
}

}  // namespace

RunLoop::RunLoop(host::Session& session, FrontEnd& front_end, WallClock& clock,
                 RunLoopSettings settings)
    : session_(session),
      front_end_(front_end),
      clock_(clock),
      settings_(settings),
      ticks_(clock.now(), catch_up(settings)) {}

RunLoop::~RunLoop() {
  detach();
}

void RunLoop::attach() {
  pc::Machine& machine = session_.machine();
  machine.clock().take_ticks_from_outside(settings_.checkpoint_virtual_ns,
                                          [this] { on_checkpoint(); });
  machine.keyboard().set_input_source([this](bool wait) { return on_key_read(wait); });
  session_.client().set_after_call([this] { on_call_returned(); });
  attached_ = true;
}

void RunLoop::detach() {
  if (!attached_) return;
  pc::Machine& machine = session_.machine();
  machine.keyboard().set_input_source({});
  machine.clock().take_ticks_from_outside(0, {});
  session_.client().set_after_call({});
  attached_ = false;
}

void RunLoop::begin() {
  if (attached_) return;
  const Clock::time_point start = clock_.now();
  ticks_ = WallClockTicks(start, catch_up(settings_));
  ticks_at_last_event_ = 0;
  last_present_ = start - settings_.busy_present_interval;
  last_read_ = last_present_;
  button_gate_ = {};
  shift_key_unread_ = false;
  input_alive_ = true;
  polled_empty_ = false;
  input_ended_ = false;
  attach();
}

void RunLoop::end() {
  detach();
}

int RunLoop::run(const Application& application) {
  begin();
  int status = 0;
  try {
    status = application(session_);
  } catch (const pc::InputExhausted&) {
    input_ended_ = true;
    status = kInputEnded;
  } catch (...) {
    end();
    throw;
  }
  end();
  return status;
}

void RunLoop::pause_until(Clock::time_point deadline) {
  if (!attached_ || in_front_end_) return;
  for (;;) {
    feed_pending();
    deliver_due_tick();
    present_if_whole(DriverMoment::kBetweenCalls);
    if (!input_alive_ || clock_.now() >= deadline) break;
    // Nobody reads a key meanwhile: the wait may last to the next tick the front end shows.
    read_input(std::min(deadline, input_deadline(true)));
  }
  feed_pending();
  deliver_due_tick();
}

void RunLoop::deliver(const InputEvent& event) {
  if (observer_) {
    const std::uint64_t ticks = ticks_.taken();
    // A long wait is recorded as pauses that a key script can hold.
    if (ticks > ticks_at_last_event_) {
      for (const Pause& pause : pauses_for(ticks - ticks_at_last_event_))
        observer_(pause);
    }
    ticks_at_last_event_ = ticks;
    if (!std::holds_alternative<Pause>(event)) observer_(event);
  }
  // Time passes by the wall clock here: a pause from a front end is only recorded.
  if (std::holds_alternative<Pause>(event)) return;
  pending_.push_back(event);
  feed_pending();
}

bool RunLoop::feed_pending() {
  // Below this many waiting keys the next event goes in: no event a front end delivers makes
  // more words than the rest of the buffer holds.
  constexpr std::size_t kRoomLeft = 8;
  pc::Machine& machine = session_.machine();
  bool fed = false;
  while (!pending_.empty() && machine.keyboard().buffered() < kRoomLeft &&
         button_gate_.may_pass(pending_.front(), machine.mouse()) && !shift_key_still_unread()) {
    inject(machine, pending_.front());  // an event the machine cannot take is dropped
    button_gate_.passed(pending_.front(), machine.mouse());
    shift_key_unread_ = holds_shift(pending_.front());
    pending_.pop_front();
    fed = true;
  }
  return fed;
}

void RunLoop::deliver_due_tick() {
  // Normally one tick; after a stall, each of the missed ticks the catch-up keeps.
  const Clock::time_point now = clock_.now();
  while (ticks_.take_due(now))
    session_.machine().request_hardware_interrupt(pc::TimerBios::kVector);
}

bool RunLoop::in_driver_key_wait() {
  const host::Client& client = session_.client();
  return client.in_call() && !client.last_frame().empty() && client.last_frame()[0] == FN_GET_KEY;
}

Clock::time_point RunLoop::input_deadline(bool blocked) {
  pc::Machine& machine = session_.machine();
  const std::uint32_t every = settings_.blocked_wake_ticks;
  if (!blocked || every <= 1 || machine.timer_hooked()) return ticks_.next_due();
  return ticks_.due(every - machine.ticks() % every);
}

void RunLoop::present() {
  Busy busy(in_front_end_);
  front_end_.present(session_.machine());
  last_present_ = clock_.now();
  ++presents_;
}

void RunLoop::read_input(Clock::time_point deadline) {
  if (input_alive_) {
    Busy busy(in_front_end_);
    if (!front_end_.wait_for_input(*this, deadline)) input_alive_ = false;
  }
  last_read_ = clock_.now();
}

bool RunLoop::busy_present_due(Clock::time_point now) const {
  return now - last_present_ >= settings_.busy_present_interval;
}

bool RunLoop::busy_read_due(Clock::time_point now) const {
  return now - last_read_ >= settings_.busy_present_interval;
}

bool RunLoop::shift_key_still_unread() {
  if (!shift_key_unread_) return false;
  pc::Keyboard& keyboard = session_.machine().keyboard();
  // The key's scan codes are still on their way, or its word waits in the buffer.
  shift_key_unread_ = keyboard.controller().output_full() || keyboard.controller().queued() > 0 ||
                      keyboard.buffered() > 0;
  return shift_key_unread_;
}

bool RunLoop::deferral_open() {
  return session_.driver().state().screen.update_depth != 0;
}

bool RunLoop::present_if_whole(DriverMoment moment) {
  if (!settings_.frame_rule.may_show(moment, deferral_open(), clock_.now() - last_present_)) {
    return false;
  }
  present();
  return true;
}

bool RunLoop::on_key_read(bool wait) {
  if (in_front_end_) return input_alive_;
  // Keys that arrived in a burst are handed over before anything waits for more; a program
  // blocked in a key read cannot look at the mouse, so held button changes all go in.
  pc::MouseDriver& mouse = session_.machine().mouse();
  button_gate_.keyboard_asked(mouse, wait);
  while (feed_pending() && wait && session_.machine().keyboard().buffered() == 0)
    button_gate_.keyboard_asked(mouse, wait);
  if (session_.machine().keyboard().buffered() > 0) return true;
  const std::uint64_t virtual_now = session_.machine().clock().now_ns();
  // A poll right after another empty one, with next to no work between them: the application
  // is waiting for input in a loop, and is treated as if it had asked to wait.
  const bool idle_poll = !wait && polled_empty_ &&
                         virtual_now - last_empty_poll_ns_ <= settings_.idle_poll_gap_virtual_ns;
  deliver_due_tick();
  if (wait || idle_poll) {
    present_if_whole(DriverMoment::kWaitingForInput);
    read_input(input_deadline(wait || (idle_poll && in_driver_key_wait())));
  } else if (busy_read_due(clock_.now())) {
    if (busy_present_due(clock_.now())) present_if_whole(DriverMoment::kWaitingForInput);
    read_input(clock_.now());
  }
  deliver_due_tick();
  polled_empty_ = !wait;
  last_empty_poll_ns_ = session_.machine().clock().now_ns();
  return input_alive_;
}

void RunLoop::on_checkpoint() {
  if (in_front_end_) return;
  feed_pending();
  deliver_due_tick();
  const Clock::time_point now = clock_.now();
  if (!busy_read_due(now)) return;
  // The application's own BIOS calls between driver calls draw nothing of the driver's.
  const DriverMoment moment =
      session_.client().in_call() ? DriverMoment::kInsideCall : DriverMoment::kBetweenCalls;
  if (busy_present_due(now)) present_if_whole(moment);
  read_input(now);
}

void RunLoop::on_call_returned() {
  if (in_front_end_) return;
  const Clock::time_point now = clock_.now();
  if (!busy_present_due(now) && !busy_read_due(now)) return;
  feed_pending();
  deliver_due_tick();
  if (busy_present_due(now)) present_if_whole(DriverMoment::kBetweenCalls);
  if (busy_read_due(now)) read_input(now);
}

}  // namespace pcscreen::live
