// SPDX-License-Identifier: MIT
// The C interface: sessions, errors and the raw entry point.
#include <cstring>
#include <string>

#include "api/c_handle.hpp"

using pcscreen::c_api::guarded;

namespace pcscreen::c_api {

pcscreen::Profile profile_of(const pcscreen_profile* c) {
  pcscreen::Profile profile;
  if (c == nullptr) return profile;
  if (c->adapter < PCSCREEN_ADAPTER_VGA || c->adapter > PCSCREEN_ADAPTER_MCGA_DIGITAL) {
    throw pcscreen::Error(pcscreen::ErrorCode::kBadArgument,
                          "unknown adapter " + std::to_string(c->adapter));
  }
  profile.adapter = static_cast<pcscreen::Adapter>(c->adapter);
  if (c->rows != 0) profile.rows = c->rows;
  profile.mouse_buttons = c->mouse_buttons;
  profile.strict_host = c->strict_host != 0;
  if (c->chunk_bytes != 0) profile.chunk_bytes = c->chunk_bytes;
  if (c->handle_count != 0) profile.handle_count = c->handle_count;
  if (c->keys != nullptr) profile.keys = pcscreen::c_api::split_keys(c->keys);
  if (c->program_help != nullptr) profile.program_help = c->program_help;
  return profile;
}

// Cuts the string at runs of spaces, tabs and line ends; there is no quoting. "Down  Enter" gives
// "Down" and "Enter". The pointer must not be null, so the callers check it first.
std::vector<std::string> split_keys(const char* keys) {
  std::vector<std::string> names;
  std::string name;
  for (const char* p = keys; *p != '\0'; ++p) {
    if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
      // The second of two blanks in a row, or a blank at the start, finds the name empty and adds
      // nothing.
      if (!name.empty()) names.push_back(std::move(name));
      // A moved-from string has an unspecified value, so it is cleared before the next name is
      // gathered.
      name.clear();
    } else {
      name += *p;
    }
  }
  // The last name has no blank after it to push it, so it is added here.
  if (!name.empty()) names.push_back(std::move(name));
  return names;
}

}  // namespace pcscreen::c_api

extern "C" {

// Returns string literals, which stay valid for the whole program and must not be freed. A code
// without a case gets the default text, never null.
const char* pcscreen_error_text(int error) {
  switch (error) {
    case PCSCREEN_OK:
      return "success";
    case PCSCREEN_E_NULL_HANDLE:
      return "the session handle is null";
    case PCSCREEN_E_NULL_ARGUMENT:
      return "a needed pointer is null";
    case PCSCREEN_E_BAD_ARGUMENT:
      return "an argument is out of range";
    case PCSCREEN_E_BAD_CODE:
      return "the driver refused the function code";
    case PCSCREEN_E_UNAVAILABLE:
      return "the function is unavailable now";
    case PCSCREEN_E_ALLOCATION:
      return "far memory could not be had";
    case PCSCREEN_E_OUT_OF_MEMORY:
      return "out of memory";
    case PCSCREEN_E_INPUT_EXHAUSTED:
      return "a key read waited for input that can never come";
    case PCSCREEN_E_MACHINE_FAULT:
      return "the emulated PC stopped";
    case PCSCREEN_E_HOST_MISUSE:
      return "the host's services were misused";
    case PCSCREEN_E_IO:
      return "a file could not be written";
    case PCSCREEN_E_NO_TEXT:
      return "the screen shows graphics, so there is no text";
    case PCSCREEN_E_BUFFER_TOO_SMALL:
      return "the buffer is too small";
    case PCSCREEN_E_NOT_SUPPORTED:
      return "not supported here";
    case PCSCREEN_E_REENTERED:
      return "a driver call from inside a driver call";
    case PCSCREEN_E_INTERNAL:
      return "an internal fault of pcscreen";
    default:
      return "unknown error code";
  }
}

const char* pcscreen_version(void) {
  return PCSCREEN_VERSION_STRING;
}

pcscreen_error pcscreen_adapter_from_name(const char* name, int* adapter) {
  if (name == nullptr || adapter == nullptr) return PCSCREEN_E_NULL_ARGUMENT;
  const std::optional<pcscreen::Adapter> found = pcscreen::adapter_from_name(name);
  if (!found) return PCSCREEN_E_BAD_ARGUMENT;
  *adapter = static_cast<int>(*found);
  return PCSCREEN_OK;
}

pcscreen_error pcscreen_create(const pcscreen_profile* profile, pcscreen_session** session) {
  if (session == nullptr) return PCSCREEN_E_NULL_ARGUMENT;
  *session = nullptr;
  try {
    *session = new pcscreen_session(pcscreen::c_api::profile_of(profile));
    return PCSCREEN_OK;
  } catch (const pcscreen::Error& e) {
    return static_cast<pcscreen_error>(e.code());
  } catch (const std::bad_alloc&) {
    return PCSCREEN_E_OUT_OF_MEMORY;
  } catch (...) {
    return PCSCREEN_E_INTERNAL;
  }
}

void pcscreen_destroy(pcscreen_session* session) {
  // Deleting null does nothing, so the null that a failed pcscreen_create leaves behind may be
  // passed here.
  delete session;
}

pcscreen_error pcscreen_status(const pcscreen_session* session, int16_t* status) {
  if (session == nullptr) return PCSCREEN_E_NULL_HANDLE;
  if (status == nullptr) return PCSCREEN_E_NULL_ARGUMENT;
  *status = session->cpp.status();
  return PCSCREEN_OK;
}

const char* pcscreen_last_message(const pcscreen_session* session) {
  if (session == nullptr) return pcscreen_error_text(PCSCREEN_E_NULL_HANDLE);
  // The pointer belongs to the session's own string: a later change of the message or
  // pcscreen_destroy makes it invalid, so a caller who wants to keep the text must copy it.
  return session->message.c_str();
}

pcscreen_error pcscreen_call(pcscreen_session* session, const uint16_t* frame, size_t words,
                             int16_t* status) {
  return guarded(session, [&](pcscreen_session& s) {
    if (frame == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    const std::int16_t answer = s.cpp.call({frame, words});
    if (status != nullptr) *status = answer;
    const auto code = static_cast<std::int16_t>(frame[0]);
    if (answer == -1 &&
        (code < pcscreen::kFirstFunctionCode || code > pcscreen::kLastFunctionCode)) {
      return static_cast<int>(PCSCREEN_E_BAD_CODE);
    }
    return pcscreen::c_api::from_status(answer);
  });
}

}  // extern "C"
