// SPDX-License-Identifier: MIT
#pragma once

#include <new>
#include <optional>
#include <string>
#include <vector>

#include "pcscreen/pcscreen.h"
#include "pcscreen/pcscreen.hpp"

// The C interface's session: the C++ session and what the C side keeps with it. Heap-allocated
// by pcscreen_create and never moved, so routines and key sources may hold its address.
struct pcscreen_session {
  explicit pcscreen_session(const pcscreen::Profile& profile) : cpp(profile) {}

  pcscreen::Session cpp;
  std::string message;  // about the last error
  // The first failure that stops a run (a machine fault, a misuse of the host) while a
  // program runs: the program may carry on after its call failed, but the run
  // still reports it.
  std::optional<int> run_failure;
  std::string run_failure_message;
};

namespace pcscreen::c_api {

// The C++ profile of a C one (null: the default); throws for values out of range.
pcscreen::Profile profile_of(const pcscreen_profile* profile);

// Blank-separated key names, as the profile and the runs take them.
std::vector<std::string> split_keys(const char* keys);

inline pcscreen::FarPtr to_cpp(pcscreen_far_ptr p) {
  return {p.offset, p.segment};
}
inline pcscreen_far_ptr to_c(pcscreen::FarPtr p) {
  return {p.offset, p.segment};
}

// Whether a failure ends a run of a program whatever the program does next. (Input running
// out is how a headless run ends, not a failure.)
inline bool stops_a_run(int error) {
  return error == PCSCREEN_E_MACHINE_FAULT || error == PCSCREEN_E_HOST_MISUSE ||
         error == PCSCREEN_E_OUT_OF_MEMORY || error == PCSCREEN_E_INTERNAL;
}

inline void note(pcscreen_session* session, int error, const char* message) noexcept {
  try {
    session->message = message;
  } catch (...) {
    session->message.clear();
  }
  if (stops_a_run(error) && !session->run_failure) {
    session->run_failure = error;
    session->run_failure_message = session->message;
  }
}

// Runs `work` for a session, catching everything: the C side sees error codes only.
template <class Work>
pcscreen_error guarded(pcscreen_session* session, Work&& work) noexcept {
  if (session == nullptr) return PCSCREEN_E_NULL_HANDLE;
  session->message.clear();
  try {
    return static_cast<pcscreen_error>(work(*session));
  } catch (const pcscreen::Error& e) {
    note(session, static_cast<int>(e.code()), e.what());
    return static_cast<pcscreen_error>(e.code());
  } catch (const std::bad_alloc&) {
    note(session, PCSCREEN_E_OUT_OF_MEMORY, "out of memory");
    return PCSCREEN_E_OUT_OF_MEMORY;
  } catch (const std::exception& e) {
    note(session, PCSCREEN_E_INTERNAL, e.what());
    return PCSCREEN_E_INTERNAL;
  } catch (...) {
    note(session, PCSCREEN_E_INTERNAL, "an unknown exception");
    return PCSCREEN_E_INTERNAL;
  }
}

// The error code of a driver status word: 0 success, -1 unavailable, a positive count the
// allocations FN_INIT could not have.
inline int from_status(std::int16_t status) {
  if (status == 0) return PCSCREEN_OK;
  return status > 0 ? PCSCREEN_E_ALLOCATION : PCSCREEN_E_UNAVAILABLE;
}

}  // namespace pcscreen::c_api
