// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frontend/render/renderer.hpp"
#include "host/session.hpp"
#include "live/key_script.hpp"
#include "live/script_player.hpp"
#include "pc/core/machine_config.hpp"
#include "pcscreen/pcscreen.hpp"

namespace pcscreen {

// The inside of a pcscreen::Session: the internal session (machine, reference host, driver,
// typed client) and what the public interface adds to it.
struct Session::Impl {
  explicit Impl(const Profile& profile);

  // Runs one call into the driver: refuses a call from inside another (a host routine or key
  // source calling back), keeps the screen before FN_TERMINATE as the last screen, and turns
  // the machine's and host's failures into pcscreen::Error.
  template <class Call>
  auto driver_call(bool terminates, Call&& call) {
    if (in_driver) throw Error(ErrorCode::kReentered, "a driver call from inside a driver call");
    struct Busy {
      bool& flag;
      explicit Busy(bool& f) : flag(f) { flag = true; }
      ~Busy() { flag = false; }
    } busy(in_driver);
    if (terminates) last_screen = picture();
    try {
      return call();
    } catch (const live::KeyScriptError& e) {
      // A script event the machine cannot take fails the run, whatever the program does.
      if (!script_failure) script_failure = e.what();
      rethrow_as_error();
    } catch (...) {
      try {
        rethrow_as_error();
      } catch (const Error& e) {
        if (e.code() == ErrorCode::kInputExhausted) input_exhausted = true;
        if (e.code() == ErrorCode::kMachineFault) machine_stopped = true;
        throw;
      }
    }
  }

  // Runs host-side work, turning internal failures into pcscreen::Error.
  template <class Work>
  static auto translating(Work&& work) {
    try {
      return work();
    } catch (...) {
      rethrow_as_error();
    }
  }
  [[noreturn]] static void rethrow_as_error();

  frontend::ScreenPicture picture();
  frontend::ScreenPicture screen(Screen which);
  // Plays a key script as the keyboard's only input (replacing any other).
  void play_script(live::KeyScript script);
  // Drops any key script and leaves the keyboard to the live run loop's front end.
  void take_live_input();
  static live::KeyScript script_of_keys(const std::vector<std::string>& keys);
  // Runs a program with the input set up, and says how it ended.
  HeadlessRun run(Session& owner, const Program& program);
  static void check_far_range(FarPtr at, std::size_t size);
  // Keeps track of measures and opens: an open with no measure since the last open takes an
  // old geometry, which the host records as a misuse (and, strict, refuses).
  void note_window_call(std::int16_t code, FarPtr record);

  Profile profile;
  host::Session session;
  bool in_driver = false;
  bool input_exhausted = false;  // a key read found no input left, since the last run began
  bool machine_stopped = false;  // the emulated PC stopped during a driver call
  bool measured = false;         // a window was measured since the last open
  std::vector<std::string> program_args;
  std::optional<std::string> script_failure;  // the script event the machine refused
  std::unique_ptr<live::ScriptPlayer> player;
  std::optional<frontend::ScreenPicture> last_screen;
};

// The inside of a session, for the library's own front ends that drive a live run from outside
// a program (the web page's JavaScript programs).
struct SessionInternals {
  // Whether a driver call of the session is under way (or suspended, in the browser).
  static bool in_driver_call(const Session& session) { return session.impl_->in_driver; }
  // The inner session, its input left to the live run loop about to drive it.
  static host::Session& for_live_run(Session& session) {
    session.impl_->take_live_input();
    return session.impl_->session;
  }
};

// The internal machine configuration of a public profile.
pc::MachineConfig machine_config_of(const Profile& profile);

}  // namespace pcscreen
