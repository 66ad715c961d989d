// SPDX-License-Identifier: MIT
// The C interface: one function per function code.
#include <cstring>
#include <string>

#include "api/c_handle.hpp"

using pcscreen::c_api::from_status;
using pcscreen::c_api::guarded;
using pcscreen::c_api::to_c;
using pcscreen::c_api::to_cpp;

// A call whose only answer is the status word.
#define PCSCREEN_C_CALL(call) \
  guarded(session, [&](pcscreen_session& s) { return from_status(s.cpp.call); })

namespace {

// A call that writes its answer through `out`, which must not be null.
template <class Out, class Call>
pcscreen_error with_out(pcscreen_session* session, Out* out, Call&& call) {
  // The null check sits inside guarded, so a null session is reported ahead of a null out and the
  // old message is already cleared. The lambda's return type is deduced, so every return has to be
  // an int; that is why the enumerator is cast.
  return guarded(session, [&](pcscreen_session& s) {
    if (out == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    *out = call(s.cpp);
    // The status is read only after the call has run, and *out has been assigned by then even when
    // the status is a failure. With status -1 the caller gets PCSCREEN_E_UNAVAILABLE and an
    // overwritten *out; only an exception from the call leaves *out as it was.
    return from_status(s.cpp.status());
  });
}

}  // namespace

extern "C" {

// Null options reach the C++ session as no value at all, while an empty string arrives as a value
// of length zero, so the two stay distinguishable. A positive status, say 2, comes back as
// PCSCREEN_E_ALLOCATION, and the count itself is lost in the conversion.
pcscreen_error pcscreen_init(pcscreen_session* session, const char* options) {
  return PCSCREEN_C_CALL(init(options ? std::optional<std::string_view>(options) : std::nullopt));
}

// Treats options as pcscreen_init does and adds the services table as an address in emulated
// memory, such as the one pcscreen_reference_services stores. It is not a host pointer, so a table
// held in a C struct must first be written there with pcscreen_far_write_services.
pcscreen_error pcscreen_init_with_services(pcscreen_session* session, const char* options,
                                           pcscreen_far_ptr services) {
  return PCSCREEN_C_CALL(
      init(options ? std::optional<std::string_view>(options) : std::nullopt, to_cpp(services)));
}

// Copies the version as a zero-terminated string. It answers PCSCREEN_OK without looking at the
// driver's status word, so a failure of the C++ call shows here only if it throws.
pcscreen_error pcscreen_driver_version(pcscreen_session* session, char* text, size_t size) {
  return guarded(session, [&](pcscreen_session& s) {
    if (text == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    const std::string version = s.cpp.driver_version();
    // The terminating zero counts towards size: a version of 4 characters needs a size of at least
    // 5. The test comes before the copy, so a buffer that is too small is left unwritten.
    if (version.size() + 1 > size) return static_cast<int>(PCSCREEN_E_BUFFER_TOO_SMALL);
    std::memcpy(text, version.c_str(), version.size() + 1);
    return static_cast<int>(PCSCREEN_OK);
  });
}

pcscreen_error pcscreen_suspend(pcscreen_session* session) {
  return PCSCREEN_C_CALL(suspend());
}
pcscreen_error pcscreen_terminate(pcscreen_session* session) {
  return PCSCREEN_C_CALL(terminate());
}

// Either pointer may be null when the caller wants just the other answer; passing null for both is
// an error. One call can therefore give the block's address in emulated memory, a decoded copy of
// it, or both.
pcscreen_error pcscreen_get_screen_info(pcscreen_session* session, pcscreen_far_ptr* where,
                                        pcscreen_screen_info* info) {
  return guarded(session, [&](pcscreen_session& s) {
    if (where == nullptr && info == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    if (where != nullptr) *where = to_c(s.cpp.screen_info_address());
    if (info != nullptr) {
      // The fields are copied by position, so this list must follow the member order of
      // pcscreen_screen_info. Swapping two fields of convertible types would still compile and
      // give wrong values.
      const pcscreen::ScreenInfo i = s.cpp.screen_info();
      *info = {i.type,
               i.columns,
               i.rows,
               i.graphics_kind,
               i.limits,
               i.pixel_width,
               i.pixel_height,
               i.cell_width,
               i.cell_height,
               i.metric_x,
               i.metric_y,
               i.gfx_cell_width,
               i.gfx_cell_height,
               i.planes};
    }
    // One status check serves both queries and is made after the last of them. Whatever was stored
    // through where and info stays there even if an error is returned.
    return from_status(s.cpp.status());
  });
}

pcscreen_error pcscreen_set_cursor(pcscreen_session* session, uint16_t col, uint16_t row) {
  return PCSCREEN_C_CALL(set_cursor(col, row));
}
pcscreen_error pcscreen_hide_cursor(pcscreen_session* session) {
  return PCSCREEN_C_CALL(hide_cursor());
}
pcscreen_error pcscreen_begin_update(pcscreen_session* session) {
  return PCSCREEN_C_CALL(begin_update());
}
pcscreen_error pcscreen_end_update(pcscreen_session* session) {
  return PCSCREEN_C_CALL(end_update());
}
pcscreen_error pcscreen_flush(pcscreen_session* session) {
  return PCSCREEN_C_CALL(flush());
}
pcscreen_error pcscreen_invalidate(pcscreen_session* session) {
  return PCSCREEN_C_CALL(invalidate());
}

// The length is explicit, so the text needs no terminating zero and may contain zero bytes.
// Contrast pcscreen_write_padded, which takes no length.
pcscreen_error pcscreen_write_text(pcscreen_session* session, uint16_t col, uint16_t row,
                                   const char* text, size_t length, uint16_t attribute) {
  return guarded(session, [&](pcscreen_session& s) {
    // A null text is an error only when characters are expected from it; null with length 0 goes
    // on to the session like any other call.
    if (text == nullptr && length > 0) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    return from_status(
        s.cpp.write_text(col, row, std::string_view(text ? text : "", length), attribute));
  });
}

// The variant for text that already lies in emulated memory: the characters are named by a far
// pointer and a count, and the argument types select the other write_text overload.
pcscreen_error pcscreen_write_text_far(pcscreen_session* session, uint16_t col, uint16_t row,
                                       uint16_t count, pcscreen_far_ptr text, uint16_t attribute) {
  return PCSCREEN_C_CALL(write_text(col, row, count, to_cpp(text), attribute));
}

// Fills the caller's buffer with exactly count bytes and adds no terminating zero. To use the
// result as a C string, the caller needs count + 1 bytes and must set the last one itself.
pcscreen_error pcscreen_read_text(pcscreen_session* session, uint16_t col, uint16_t row,
                                  uint16_t count, char* text) {
  return guarded(session, [&](pcscreen_session& s) {
    if (text == nullptr && count > 0) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    const std::string read = s.cpp.read_text(col, row, count);
    // The copy happens before the status is examined, so the buffer is written even when an error
    // code follows. With count 0 text may be null, and memcpy must not be given a null pointer,
    // hence the test.
    if (count > 0) std::memcpy(text, read.data(), count);
    return from_status(s.cpp.status());
  });
}

// Position, size, character and attribute go to the session unchecked, as they do in the scroll
// and attribute calls below. The only argument tested on this side is the session handle, inside
// guarded.
pcscreen_error pcscreen_fill_rect(pcscreen_session* session, uint16_t col, uint16_t row,
                                  uint16_t width, uint16_t height, uint16_t ch,
                                  uint16_t attribute) {
  return PCSCREEN_C_CALL(fill_rect(col, row, width, height, ch, attribute));
}
pcscreen_error pcscreen_scroll_up(pcscreen_session* session, uint16_t col, uint16_t row,
                                  uint16_t width, uint16_t height, uint16_t ch,
                                  uint16_t attribute) {
  return PCSCREEN_C_CALL(scroll_up(col, row, width, height, ch, attribute));
}
pcscreen_error pcscreen_scroll_down(pcscreen_session* session, uint16_t col, uint16_t row,
                                    uint16_t width, uint16_t height, uint16_t ch,
                                    uint16_t attribute) {
  return PCSCREEN_C_CALL(scroll_down(col, row, width, height, ch, attribute));
}
pcscreen_error pcscreen_set_rect_attr(pcscreen_session* session, uint16_t col, uint16_t row,
                                      uint16_t width, uint16_t height, uint16_t attribute) {
  return PCSCREEN_C_CALL(set_rect_attr(col, row, width, height, attribute));
}

// *block is set to 0:0 before the save is tried. If save_region throws, the assignment of its
// result never happens and the caller finds a null far pointer instead of a stale one.
pcscreen_error pcscreen_save_region(pcscreen_session* session, uint16_t col, uint16_t row,
                                    uint16_t width, uint16_t height, pcscreen_far_ptr* block) {
  return guarded(session, [&](pcscreen_session& s) {
    if (block == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    *block = pcscreen_far_ptr{0, 0};
    *block = to_c(s.cpp.save_region(col, row, width, height));
    return from_status(s.cpp.status());
  });
}

// Takes a position but no size, so a block can be put back at another place than it was saved
// from, though not with other dimensions given here. pcscreen_far_read_region reads the width and
// height out of a block.
pcscreen_error pcscreen_restore_region(pcscreen_session* session, pcscreen_far_ptr block,
                                       uint16_t col, uint16_t row) {
  return PCSCREEN_C_CALL(restore_region(to_cpp(block), col, row));
}

// First step of opening a window by hand: measure, allocate a record of the reported size with
// pcscreen_far_alloc, then open. The size covers header, save area, handle table and two trailing
// bytes; with 80 saved bytes and 3 pixel chunks that is 24 + 80 + 6 + 2 = 112.
pcscreen_error pcscreen_measure_window(pcscreen_session* session, uint16_t col, uint16_t row,
                                       uint16_t width, uint16_t height, uint16_t planes,
                                       uint32_t* size) {
  return with_out(session, size, [&](pcscreen::Session& cpp) {
    return cpp.measure_window(col, row, width, height, planes);
  });
}

// No geometry is passed, because the open uses that of the measure just before it. Measuring
// another window in between would make the record's size and the opened geometry disagree.
pcscreen_error pcscreen_open_window(pcscreen_session* session, pcscreen_far_ptr record,
                                    uint16_t attribute) {
  return PCSCREEN_C_CALL(open_window(to_cpp(record), attribute));
}
// One call serves for both showing and hiding, since a swap exchanges the window's contents with
// the screen. The C side keeps no note of which state the window is in; the caller must, as the
// popup helpers do with their shown flag.
pcscreen_error pcscreen_swap_window(pcscreen_session* session, pcscreen_far_ptr record) {
  return PCSCREEN_C_CALL(swap_window(to_cpp(record)));
}
// Closing takes no step to hide the window and does not free the record's memory here.
// pcscreen_popup_close shows the full order: swap out if shown, close, then free the record.
pcscreen_error pcscreen_close_window(pcscreen_session* session, pcscreen_far_ptr record) {
  return PCSCREEN_C_CALL(close_window(to_cpp(record)));
}
// The pixels are read from emulated memory, so a host image has to be copied there first, for
// instance with pcscreen_far_write.
pcscreen_error pcscreen_draw_image(pcscreen_session* session, uint16_t col_offset,
                                   uint16_t row_offset, uint16_t stride, uint16_t row_limit,
                                   pcscreen_far_ptr pixels) {
  return PCSCREEN_C_CALL(draw_image(col_offset, row_offset, stride, row_limit, to_cpp(pixels)));
}
// Tells whether pixels could not be kept, as 1 or 0. A window whose state is WS_PIXELS_LOST raises
// this on every swap, so it is worth asking after a swap that itself reported success.
pcscreen_error pcscreen_image_lost(pcscreen_session* session, int* lost) {
  return with_out(session, lost, [](pcscreen::Session& cpp) { return cpp.image_lost() ? 1 : 0; });
}

pcscreen_error pcscreen_xor_band(pcscreen_session* session, uint16_t x, uint16_t y, uint16_t width,
                                 uint16_t height) {
  return PCSCREEN_C_CALL(xor_band(x, y, width, height));
}
pcscreen_error pcscreen_leave_graphics(pcscreen_session* session) {
  return PCSCREEN_C_CALL(leave_graphics());
}

// When the key returned stands for a mouse click, the position and button are fetched separately
// with pcscreen_mouse_click, which describes the last click returned here.
pcscreen_error pcscreen_get_key(pcscreen_session* session, uint16_t* key) {
  return with_out(session, key, [](pcscreen::Session& cpp) { return cpp.get_key(); });
}
pcscreen_error pcscreen_key_ready(pcscreen_session* session, int* ready) {
  return with_out(session, ready, [](pcscreen::Session& cpp) { return cpp.key_ready() ? 1 : 0; });
}
pcscreen_error pcscreen_flush_keys(pcscreen_session* session) {
  return PCSCREEN_C_CALL(flush_keys());
}

// Success here does not depend on the driver's status word, unlike pcscreen_get_key; only an
// exception gives an error code. Any nonzero enhanced counts as true.
pcscreen_error pcscreen_bios_read_key(pcscreen_session* session, int enhanced, uint16_t* word) {
  return guarded(session, [&](pcscreen_session& s) {
    if (word == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    *word = s.cpp.bios_read_key(enhanced != 0);
    return static_cast<int>(PCSCREEN_OK);
  });
}

// Both output pointers are required. When no key is waiting, ready and word are both set to 0, so
// test ready and not word. With a waiting word of 1C0Dh the answers are 1 and 1C0Dh.
pcscreen_error pcscreen_bios_peek_key(pcscreen_session* session, int enhanced, int* ready,
                                      uint16_t* word) {
  return guarded(session, [&](pcscreen_session& s) {
    if (ready == nullptr || word == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    const std::optional<std::uint16_t> key = s.cpp.bios_peek_key(enhanced != 0);
    *ready = key ? 1 : 0;
    *word = key.value_or(0);
    return static_cast<int>(PCSCREEN_OK);
  });
}

// buttons is a bit set and may have several bits on at once: 5 means left (1) and middle (4) are
// down together. The record is copied out even if the status turns out to be a failure.
pcscreen_error pcscreen_mouse_state(pcscreen_session* session, pcscreen_mouse_state_record* state) {
  return guarded(session, [&](pcscreen_session& s) {
    if (state == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    const pcscreen::MouseStateRecord r = s.cpp.mouse_state();
    *state = {r.column, r.row, r.button_count, r.buttons};
    return from_status(s.cpp.status());
  });
}

// Describes the last click that pcscreen_get_key returned, not the present position of the mouse.
// Here button holds a single bit, so the middle button is 4, not 3.
pcscreen_error pcscreen_mouse_click(pcscreen_session* session, pcscreen_mouse_click_record* click) {
  return guarded(session, [&](pcscreen_session& s) {
    if (click == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    const pcscreen::MouseClickRecord r = s.cpp.mouse_click();
    *click = {r.column, r.row, r.button};
    return from_status(s.cpp.status());
  });
}

pcscreen_error pcscreen_mouse_move(pcscreen_session* session, uint16_t col, uint16_t row) {
  return PCSCREEN_C_CALL(mouse_move(col, row));
}
// Expects a shape already laid out in emulated memory; pcscreen_mouse_shape_graphics accepts a C
// struct and does the packing itself.
pcscreen_error pcscreen_mouse_shape(pcscreen_session* session, pcscreen_far_ptr shape) {
  return PCSCREEN_C_CALL(mouse_shape(to_cpp(shape)));
}

// Serialises the struct word by word instead of copying its memory, so the bytes are little-endian
// whatever the host's own byte order is.
pcscreen_error pcscreen_mouse_shape_graphics(pcscreen_session* session,
                                             const pcscreen_mouse_shape_record* shape) {
  return guarded(session, [&](pcscreen_session& s) {
    if (shape == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    std::uint8_t bytes[sizeof(pcscreen_mouse_shape_record)];
    std::size_t at = 0;
    // Stores the low byte first: 1234h becomes 34h, then 12h. The shared index at moves on by two
    // for each word, so the order of the put calls is the layout.
    const auto put = [&](std::uint16_t word) {
      bytes[at++] = static_cast<std::uint8_t>(word & 0xFF);
      bytes[at++] = static_cast<std::uint8_t>(word >> 8);
    };
    // The order is fixed: the whole screen mask, the whole cursor mask, then the hot spot's column
    // and row. The loops take their lengths from the struct's arrays.
    for (std::uint16_t word : shape->screen_mask)
      put(word);
    for (std::uint16_t word : shape->cursor_mask)
      put(word);
    put(shape->hot_column);
    put(shape->hot_row);
    // The span covers the bytes actually written, as counted by at, and not the size of the array.
    return from_status(s.cpp.mouse_shape(std::span<const std::uint8_t>(bytes, at)));
  });
}

pcscreen_error pcscreen_attrs_differ(pcscreen_session* session, uint16_t attribute_a,
                                     uint16_t attribute_b, int* differ) {
  return with_out(session, differ, [&](pcscreen::Session& cpp) {
    return cpp.attrs_differ(attribute_a, attribute_b) ? 1 : 0;
  });
}
pcscreen_error pcscreen_attr_visible(pcscreen_session* session, uint16_t attribute, int* visible) {
  return with_out(session, visible,
                  [&](pcscreen::Session& cpp) { return cpp.attr_visible(attribute) ? 1 : 0; });
}
// The attribute is both input and output. with_out tests the pointer before it runs the lambda,
// which makes the dereference inside valid, and the old value is read before the result replaces
// it.
pcscreen_error pcscreen_adjust_attr(pcscreen_session* session, uint16_t* attribute) {
  return with_out(session, attribute,
                  [&](pcscreen::Session& cpp) { return cpp.adjust_attr(*attribute); });
}

pcscreen_error pcscreen_beep(pcscreen_session* session) {
  return PCSCREEN_C_CALL(beep());
}

// Each intensity comes back in the top six bits of its word, not as a number from 0 to 63: a DAC
// value of 32 reads as 8000h and 63 as FC00h. Shift right by 10 to get the plain value.
pcscreen_error pcscreen_get_color(pcscreen_session* session, uint16_t index,
                                  pcscreen_colour_triple* rgb) {
  return guarded(session, [&](pcscreen_session& s) {
    if (rgb == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    const pcscreen::ColourTriple c = s.cpp.get_color(index);
    *rgb = {c.red, c.green, c.blue};
    return from_status(s.cpp.status());
  });
}

// Takes intensities in the form pcscreen_get_color returns, so a colour read earlier can be passed
// back unchanged. The triple is copied into a C++ one for the call, and rgb itself is not
// modified.
pcscreen_error pcscreen_set_color(pcscreen_session* session, uint16_t index,
                                  const pcscreen_colour_triple* rgb) {
  return guarded(session, [&](pcscreen_session& s) {
    if (rgb == nullptr) return static_cast<int>(PCSCREEN_E_NULL_ARGUMENT);
    return from_status(
        s.cpp.set_color(index, pcscreen::ColourTriple{rgb->red, rgb->green, rgb->blue}));
  });
}

// As pcscreen_set_color, but the triple is a six-byte record in emulated memory: red, green and
// blue words at offsets 0, 2 and 4.
pcscreen_error pcscreen_set_color_far(pcscreen_session* session, uint16_t index,
                                      pcscreen_far_ptr rgb) {
  return PCSCREEN_C_CALL(set_color(index, to_cpp(rgb)));
}

}  // extern "C"
