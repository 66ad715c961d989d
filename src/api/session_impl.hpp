#pragma once

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "frontend/render/renderer.hpp"
#include "host/session.hpp"
#include "pc/machine_config.hpp"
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
    return translating(std::forward<Call>(call));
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
  // Plays `keys` as the keyboard's input: one key per ask.
  void play_keys(std::deque<std::string> keys);
  static void check_far_range(FarPtr at, std::size_t size);

  Profile profile;
  host::Session session;
  bool in_driver = false;
  std::optional<frontend::ScreenPicture> last_screen;
};

// The internal machine configuration of a public profile.
pc::MachineConfig machine_config_of(const Profile& profile);

}  // namespace pcscreen
