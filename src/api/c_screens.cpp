// SPDX-License-Identifier: MIT
// The C interface: screenshots and program runs.
#include <cstring>
#include <string>

#include "api/c_handle.hpp"

using pcscreen::c_api::guarded;

namespace {

// Maps the C constant by comparison rather than by a cast, so an int that is neither of the two
// ends as kBadArgument, with the number in the message. The callers use it inside the lambda given
// to guarded, and it throws before a screen is read.
pcscreen::Screen screen_of(int which) {
  if (which == PCSCREEN_SCREEN_NOW) return pcscreen::Screen::kNow;
  if (which == PCSCREEN_SCREEN_LAST) return pcscreen::Screen::kLast;
  throw pcscreen::Error(pcscreen::ErrorCode::kBadArgument,
                        "unknown screen " + std::to_string(which));
}

// Accepts just the three listed depths. The default branch throws, so a stray int cannot become a
// Colours value that has no enumerator.
pcscreen::Colours colours_of(int colours) {
  switch (colours) {
    case PCSCREEN_COLOURS_NONE:
      return pcscreen::Colours::kNone;
    case PCSCREEN_COLOURS_16:
      return pcscreen::Colours::kSixteen;
    case PCSCREEN_COLOURS_24BIT:
      return pcscreen::Colours::kTrueColour;
    default:
      throw pcscreen::Error(pcscreen::ErrorCode::kBadArgument,
                            "unknown colour depth " + std::to_string(colours));
  }
}

// Copies text with its terminating zero into the caller's buffer, or says how much it needs.
int deliver(const std::string& text, char* out, size_t size, size_t* needed) {
  // Written before any check, so the caller learns the size even when the copy is refused. The
  // count includes the terminating zero: for "abc" it is 4.
  if (needed != nullptr) *needed = text.size() + 1;
  // A null buffer with size 0 is the way to ask for the size: the answer is "too small" and
  // *needed holds the count. A null buffer that claims room is a caller's mistake and gets a
  // different code.
  if (out == nullptr) return size == 0 ? PCSCREEN_E_BUFFER_TOO_SMALL : PCSCREEN_E_NULL_ARGUMENT;
  // The text is copied whole or not at all: "abc" with size 3 is refused and leaves the buffer
  // untouched, while size 4 just fits.
  if (text.size() + 1 > size) return PCSCREEN_E_BUFFER_TOO_SMALL;
  std::memcpy(out, text.c_str(), text.size() + 1);
  return PCSCREEN_OK;
}

// A run's result: the first failure that stopped it, else success.
int finish_run(pcscreen_session& s, const pcscreen::HeadlessRun& run, int status,
               pcscreen_run_result* result) {
  // Filled in before the failure is looked at, so the caller gets the counts and the status even
  // when the return value is an error.
  if (result != nullptr) *result = {status, run.script_ended ? 1 : 0, run.unplayed};
  // The stored failure is taken out and cleared, so it is reported once. Its own message goes back
  // into s.message, replacing whatever stands there by the end of the run.
  if (s.run_failure) {
    const int failure = *s.run_failure;
    s.run_failure.reset();
    s.message = s.run_failure_message;
    return failure;
  }
  return PCSCREEN_OK;
}

// The C++ program that runs a C one, keeping what it returned.
pcscreen::Program c_program(pcscreen_session& s, pcscreen_program program, void* user,
                            int& status) {
  // The lambda holds s and status by reference, so both must outlive the run; the callers keep
  // status in a local variable until the run is over. The C++ session argument is ignored because
  // a C program works through the handle &s.
  return [&s, program, user, &status](pcscreen::Session&) {
    status = program(&s, user);
    return status;
  };
}

}  // namespace

extern "C" {

pcscreen_error pcscreen_screen_text(pcscreen_session* session, int which, char* text, size_t size,
                                    size_t* needed) {
  return guarded(session, [&](pcscreen_session& s) {
    return deliver(s.cpp.text(screen_of(which)), text, size, needed);
  });
}

pcscreen_error pcscreen_screen_ansi(pcscreen_session* session, int which, int colours, char* text,
                                    size_t size, size_t* needed) {
  return guarded(session, [&](pcscreen_session& s) {
    return deliver(s.cpp.ansi(colours_of(colours), screen_of(which)), text, size, needed);
  });
}

pcscreen_error pcscreen_save_png(pcscreen_session* session, int which, const char* path,
                                 int scale) {
  return guarded(session, [&](pcscreen_session& s) {
    if (path == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    s.cpp.save_png(path, screen_of(which), scale);
    return static_cast<int>(PCSCREEN_OK);
  });
}

pcscreen_error pcscreen_run_script(pcscreen_session* session, pcscreen_program program, void* user,
                                   const char* script, pcscreen_run_result* result) {
  return guarded(session, [&](pcscreen_session& s) {
    if (program == nullptr || script == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    s.run_failure.reset();
    int status = 0;
    const pcscreen::HeadlessRun run = s.cpp.run_script(c_program(s, program, user, status), script);
    return finish_run(s, run, status, result);
  });
}

pcscreen_error pcscreen_run_headless(pcscreen_session* session, pcscreen_program program,
                                     void* user, const char* keys, pcscreen_run_result* result) {
  return guarded(session, [&](pcscreen_session& s) {
    if (program == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    s.run_failure.reset();
    int status = 0;
    const pcscreen::Program run_program = c_program(s, program, user, status);
    const pcscreen::HeadlessRun run =
        keys != nullptr ? s.cpp.run_headless(run_program, pcscreen::c_api::split_keys(keys))
                        : s.cpp.run_headless(run_program);
    return finish_run(s, run, status, result);
  });
}

pcscreen_error pcscreen_run_terminal(pcscreen_session* session, pcscreen_program program,
                                     void* user, const pcscreen_terminal_options* options,
                                     int* exit_status) {
  return guarded(session, [&](pcscreen_session& s) {
    if (program == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    s.run_failure.reset();
    pcscreen::TerminalOptions cpp_options;
    if (options != nullptr) {
      cpp_options.quiet = options->quiet != 0;
      if (options->save_keys != nullptr) cpp_options.save_keys = options->save_keys;
      if (options->record != nullptr) cpp_options.record = options->record;
    }
    int status = 0;
    status = s.cpp.run_terminal(c_program(s, program, user, status), cpp_options);
    if (exit_status != nullptr) *exit_status = status;
    return finish_run(s, pcscreen::HeadlessRun{}, status, nullptr);
  });
}

pcscreen_error pcscreen_run_window(pcscreen_session* session, pcscreen_program program, void* user,
                                   const pcscreen_window_options* options, int* exit_status) {
  return guarded(session, [&](pcscreen_session& s) {
    if (program == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    s.run_failure.reset();
    pcscreen::WindowOptions cpp_options;
    if (options != nullptr) {
      if (options->scale != 0) cpp_options.scale = options->scale;
      cpp_options.aspect = options->aspect != 0;
      cpp_options.full_screen = options->full_screen != 0;
      cpp_options.quiet = options->quiet != 0;
      if (options->save_keys != nullptr) cpp_options.save_keys = options->save_keys;
      if (options->title != nullptr) cpp_options.title = options->title;
    }
    int status = 0;
    status = s.cpp.run_window(c_program(s, program, user, status), cpp_options);
    if (exit_status != nullptr) *exit_status = status;
    return finish_run(s, pcscreen::HeadlessRun{}, status, nullptr);
  });
}

}  // extern "C"
