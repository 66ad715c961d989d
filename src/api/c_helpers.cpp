// SPDX-License-Identifier: MIT
// The C interface: the helpers every port writes (key names, the safe attributes, frames,
// padded text, popups), over the C++ ones.
#include <cstring>
#include <string>

#include "api/c_handle.hpp"

using pcscreen::c_api::from_status;
using pcscreen::c_api::guarded;
using pcscreen::c_api::to_c;
using pcscreen::c_api::to_cpp;

extern "C" {

// Needs no session, so it bypasses guarded and its errors leave no message behind, just the code.
// The size must include the terminating zero: a name of 5 characters needs 6 bytes, and a smaller
// buffer is left untouched.
pcscreen_error pcscreen_key_name(uint16_t key, char* name, size_t size) {
  if (name == nullptr) return PCSCREEN_E_NULL_ARGUMENT;
  const std::string text = pcscreen::key_name(key);
  if (text.size() + 1 > size) return PCSCREEN_E_BUFFER_TOO_SMALL;
  std::memcpy(name, text.c_str(), text.size() + 1);
  return PCSCREEN_OK;
}

// Derives the set from the limits word alone, without a session; pcscreen_get_screen_info delivers
// such a word in its limits field. The values are stored by position, so their order must match
// the members of pcscreen_safe_attributes.
pcscreen_error pcscreen_safe_attributes_of(uint16_t limits, pcscreen_safe_attributes* set) {
  if (set == nullptr) return PCSCREEN_E_NULL_ARGUMENT;
  const pcscreen::SafeAttributes a = pcscreen::safe_attributes(limits);
  *set = {
      a.normal, a.bright, a.dim, a.inverse, a.inverse_bright, a.underline, a.has_underline ? 1 : 0};
  return PCSCREEN_OK;
}

pcscreen_error pcscreen_draw_frame(pcscreen_session* session, uint16_t col, uint16_t row,
                                   uint16_t width, uint16_t height, uint16_t attribute, int style,
                                   const char* title) {
  return guarded(session, [&](pcscreen_session& s) {
    // The style arrives as a plain int and is checked before it is mapped. Without this test the
    // conditional below would turn every unknown value into a double frame.
    if (style != PCSCREEN_FRAME_SINGLE && style != PCSCREEN_FRAME_DOUBLE) {
      return static_cast<int>(PCSCREEN_E_BAD_ARGUMENT);
    }
    const auto frame_style = style == PCSCREEN_FRAME_SINGLE ? pcscreen::FrameStyle::kSingle
                                                            : pcscreen::FrameStyle::kDouble;
    // The title is optional, so null is replaced here and not rejected as it is for the text of
    // pcscreen_write_padded.
    return from_status(pcscreen::draw_frame(s.cpp, col, row, width, height, attribute, frame_style,
                                            title != nullptr ? title : ""));
  });
}

pcscreen_error pcscreen_write_padded(pcscreen_session* session, uint16_t col, uint16_t row,
                                     const char* text, uint16_t width, uint16_t attribute) {
  return guarded(session, [&](pcscreen_session& s) {
    if (text == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    return from_status(pcscreen::write_padded(s.cpp, col, row, text, width, attribute));
  });
}

// Measures, allocates, opens and shows a window in one call. The popup is first reset to a null
// record, so after a failed measure, allocation or open it names no window, and closing it does
// nothing.
pcscreen_error pcscreen_popup_open(pcscreen_session* session, uint16_t col, uint16_t row,
                                   uint16_t width, uint16_t height, uint16_t attribute,
                                   pcscreen_popup* popup) {
  return guarded(session, [&](pcscreen_session& s) {
    if (popup == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    *popup = pcscreen_popup{{0, 0}, col, row, width, height, 0};
    // The open takes the geometry of the measure just before it.
    pcscreen::FarBlock record(s.cpp, s.cpp.measure_window(col, row, width, height, 0));
    std::int16_t status = s.cpp.open_window(record.get(), attribute);
    // On this path the record has not been released, so it stays with the local FarBlock and the
    // popup keeps its null record.
    if (status != 0) return from_status(status);
    status = s.cpp.swap_window(record.get());
    // Ownership passes to the popup even if the swap reported a failure, because the window is
    // open by now. The caller then holds a popup with shown at 0 and must still close it to give
    // the record back.
    popup->record = to_c(record.release());
    popup->shown = status == 0 ? 1 : 0;
    return from_status(status);
  });
}

// Showing a popup that is already shown does nothing and succeeds. A second swap would exchange
// the contents again and take the window off the screen.
pcscreen_error pcscreen_popup_show(pcscreen_session* session, pcscreen_popup* popup) {
  return guarded(session, [&](pcscreen_session& s) {
    if (popup == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    if (popup->record.segment == 0 && popup->record.offset == 0) {
      return static_cast<int>(PCSCREEN_E_BAD_ARGUMENT);
    }
    if (popup->shown) return static_cast<int>(PCSCREEN_OK);
    const std::int16_t status = s.cpp.swap_window(to_cpp(popup->record));
    // The flag changes only after a successful swap, so a failed attempt can be repeated.
    if (status == 0) popup->shown = 1;
    return from_status(status);
  });
}

// The mirror of pcscreen_popup_show, using the same swap: it acts only while shown is set and
// clears the flag only on success.
pcscreen_error pcscreen_popup_hide(pcscreen_session* session, pcscreen_popup* popup) {
  return guarded(session, [&](pcscreen_session& s) {
    if (popup == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    if (popup->record.segment == 0 && popup->record.offset == 0) {
      return static_cast<int>(PCSCREEN_E_BAD_ARGUMENT);
    }
    if (!popup->shown) return static_cast<int>(PCSCREEN_OK);
    const std::int16_t status = s.cpp.swap_window(to_cpp(popup->record));
    if (status == 0) popup->shown = 0;
    return from_status(status);
  });
}

// Closing a popup with a null record succeeds without doing anything, so a second close is
// harmless.
pcscreen_error pcscreen_popup_close(pcscreen_session* session, pcscreen_popup* popup) {
  return guarded(session, [&](pcscreen_session& s) {
    if (popup == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    const pcscreen::FarPtr record = to_cpp(popup->record);
    if (record.is_null()) return static_cast<int>(PCSCREEN_OK);
    std::int16_t status = 0;
    // Once the run is over the driver calls are skipped, but the record is still freed below.
    // Otherwise a shown window is swapped out first, while its record is still open.
    if (!s.cpp.run_over()) {
      if (popup->shown) status = s.cpp.swap_window(record);
      const std::int16_t closed = s.cpp.close_window(record);
      // The close is attempted even if the swap failed, and the first failure is the one reported:
      // a swap status of -1 stays -1 though the close returns 0.
      if (status == 0) status = closed;
    }
    // The popup is cleared before the free, so it no longer refers to the record if far_free
    // throws.
    popup->record = {0, 0};
    popup->shown = 0;
    s.cpp.far_free(record);
    return from_status(status);
  });
}

// Takes a const session and does not go through guarded, so asking leaves the message of the last
// error in place. The same holds for pcscreen_args and pcscreen_arg.
pcscreen_error pcscreen_run_over(const pcscreen_session* session, int* over) {
  if (session == nullptr) return PCSCREEN_E_NULL_HANDLE;
  if (over == nullptr) return PCSCREEN_E_NULL_ARGUMENT;
  *over = session->cpp.run_over() ? 1 : 0;
  return PCSCREEN_OK;
}

pcscreen_error pcscreen_args(const pcscreen_session* session, size_t* count) {
  if (session == nullptr) return PCSCREEN_E_NULL_HANDLE;
  if (count == nullptr) return PCSCREEN_E_NULL_ARGUMENT;
  *count = session->cpp.program_args().size();
  return PCSCREEN_OK;
}

// Valid indexes run from 0 to one less than the count pcscreen_args gives. The size has to leave
// room for the terminating zero.
pcscreen_error pcscreen_arg(const pcscreen_session* session, size_t index, char* text,
                            size_t size) {
  if (session == nullptr) return PCSCREEN_E_NULL_HANDLE;
  if (text == nullptr) return PCSCREEN_E_NULL_ARGUMENT;
  const std::vector<std::string>& args = session->cpp.program_args();
  if (index >= args.size()) return PCSCREEN_E_BAD_ARGUMENT;
  if (args[index].size() + 1 > size) return PCSCREEN_E_BUFFER_TOO_SMALL;
  std::memcpy(text, args[index].c_str(), args[index].size() + 1);
  return PCSCREEN_OK;
}

// check_host returns nothing, so a problem can only surface as an exception, which guarded turns
// into the error code and the session's message.
pcscreen_error pcscreen_check_host(pcscreen_session* session) {
  return guarded(session, [&](pcscreen_session& s) {
    s.cpp.check_host();
    return static_cast<int>(PCSCREEN_OK);
  });
}

}  // extern "C"
