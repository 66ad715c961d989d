// SPDX-License-Identifier: MIT
// The C interface: far memory, host services and input.
#include <cstring>
#include <string>

#include "api/c_handle.hpp"

using pcscreen::c_api::guarded;
using pcscreen::c_api::to_c;
using pcscreen::c_api::to_cpp;

namespace {

// These are plain ints, not enumerators, so that all returns in a lambda have one type; its return
// type is deduced, and mixing the enum with int would not compile.
constexpr int kOk = PCSCREEN_OK;
constexpr int kNull = PCSCREEN_E_NULL_ARGUMENT;

pcscreen::FarPtr cpp_of(const pcscreen_far_ptr& p) {
  return to_cpp(p);
}

}  // namespace

extern "C" {

// *block is 0:0 before the allocation is tried, so if far_alloc throws the caller is left with a
// null far pointer and not an old address. Success is signalled by the return code.
pcscreen_error pcscreen_far_alloc(pcscreen_session* session, uint32_t size,
                                  pcscreen_far_ptr* block) {
  return guarded(session, [&](pcscreen_session& s) {
    if (block == nullptr) return kNull;
    *block = pcscreen_far_ptr{0, 0};
    *block = to_c(s.cpp.far_alloc(size));
    return kOk;
  });
}

pcscreen_error pcscreen_far_free(pcscreen_session* session, pcscreen_far_ptr block) {
  return guarded(session, [&](pcscreen_session& s) {
    s.cpp.far_free(to_cpp(block));
    return kOk;
  });
}

// Copies host bytes into emulated memory. Null bytes are accepted when size is 0, and the span
// then covers nothing.
pcscreen_error pcscreen_far_write(pcscreen_session* session, pcscreen_far_ptr at, const void* bytes,
                                  size_t size) {
  return guarded(session, [&](pcscreen_session& s) {
    if (bytes == nullptr && size > 0) return kNull;
    s.cpp.far_write(to_cpp(at), {static_cast<const std::uint8_t*>(bytes), size});
    return kOk;
  });
}

// The bytes are first read into a vector and then copied, so the caller's buffer is untouched if
// the read throws.
pcscreen_error pcscreen_far_read(pcscreen_session* session, pcscreen_far_ptr at, void* bytes,
                                 size_t size) {
  return guarded(session, [&](pcscreen_session& s) {
    if (bytes == nullptr && size > 0) return kNull;
    const std::vector<std::uint8_t> read = s.cpp.far_read(to_cpp(at), size);
    // With size 0 bytes may be null, and memcpy must not be given a null pointer even for a zero
    // length.
    if (size > 0) std::memcpy(bytes, read.data(), size);
    return kOk;
  });
}

pcscreen_error pcscreen_far_write_word(pcscreen_session* session, pcscreen_far_ptr at,
                                       uint16_t value) {
  return guarded(session, [&](pcscreen_session& s) {
    s.cpp.far_write_word(to_cpp(at), value);
    return kOk;
  });
}

pcscreen_error pcscreen_far_read_word(pcscreen_session* session, pcscreen_far_ptr at,
                                      uint16_t* value) {
  return guarded(session, [&](pcscreen_session& s) {
    if (value == nullptr) return kNull;
    *value = s.cpp.far_read_word(to_cpp(at));
    return kOk;
  });
}

// Converts the C struct field by field into the C++ table, which far_write_services then writes at
// the given address. All fields are far pointers except chunk_bytes, a number copied as it stands.
// The resulting address is what pcscreen_init_with_services takes.
pcscreen_error pcscreen_far_write_services(pcscreen_session* session, pcscreen_far_ptr at,
                                           const pcscreen_host_services* services) {
  return guarded(session, [&](pcscreen_session& s) {
    if (services == nullptr) return kNull;
    pcscreen::HostServicesTable table;
    table.alloc = cpp_of(services->alloc);
    table.free = cpp_of(services->free);
    table.break_flag = cpp_of(services->break_flag);
    table.chunk_bytes = services->chunk_bytes;
    table.handle_alloc = cpp_of(services->handle_alloc);
    table.handle_free = cpp_of(services->handle_free);
    table.handle_lock = cpp_of(services->handle_lock);
    table.handle_unlock = cpp_of(services->handle_unlock);
    s.cpp.far_write_services(to_cpp(at), table);
    return kOk;
  });
}

// Decodes the header of a window record, not its save area or handle table. The values are stored
// by position, so the list must keep the member order of pcscreen_window_header.
pcscreen_error pcscreen_far_read_window(pcscreen_session* session, pcscreen_far_ptr at,
                                        pcscreen_window_header* header) {
  return guarded(session, [&](pcscreen_session& s) {
    if (header == nullptr) return kNull;
    const pcscreen::WindowHeader h = s.cpp.far_read_window(to_cpp(at));
    *header = {h.state,       h.save_bytes,     h.col,          h.row,        h.width,
               h.height,      h.planes,         h.planes_below, h.first_swap, h.fg_not_above_bg,
               h.chunk_count, h.rows_per_chunk, to_c(h.prev)};
    return kOk;
  });
}

// Reads two consecutive words, the width at the block's start and the height two bytes on. For a
// region of 20 by 5 cells they are 20 and 5. The width is stored before the second read, so a
// throw there leaves the header half filled.
pcscreen_error pcscreen_far_read_region(pcscreen_session* session, pcscreen_far_ptr at,
                                        pcscreen_region_header* header) {
  return guarded(session, [&](pcscreen_session& s) {
    if (header == nullptr) return kNull;
    const pcscreen::FarPtr block = to_cpp(at);
    header->width = s.cpp.far_read_word(block);
    header->height = s.cpp.far_read_word(block.plus(2));
    return kOk;
  });
}

// Makes a C function callable from emulated code and returns the far address to call it by. That
// address can go into a services table.
pcscreen_error pcscreen_bind_routine(pcscreen_session* session, const char* name,
                                     pcscreen_routine routine, void* user,
                                     pcscreen_far_ptr* address) {
  return guarded(session, [&](pcscreen_session& s) {
    if (name == nullptr || routine == nullptr || address == nullptr) return kNull;
    // The lambda is kept after this call returns, so it captures the session pointer, the function
    // and user by value. The session never moves, which keeps self valid; what user points to must
    // live as long as the routine can be called.
    pcscreen_session* self = &s;
    *address =
        to_c(s.cpp.bind_routine(name, [self, routine, user](std::span<const std::uint16_t> args) {
          return routine(user, self, args.data(), args.size());
        }));
    return kOk;
  });
}

// Stores the address of the session's own services table, in the form pcscreen_init_with_services
// expects.
pcscreen_error pcscreen_reference_services(pcscreen_session* session, pcscreen_far_ptr* services) {
  return guarded(session, [&](pcscreen_session& s) {
    if (services == nullptr) return kNull;
    *services = to_c(s.cpp.reference_services());
    return kOk;
  });
}

pcscreen_error pcscreen_break_flag(pcscreen_session* session, uint16_t* value) {
  return guarded(session, [&](pcscreen_session& s) {
    if (value == nullptr) return kNull;
    *value = s.cpp.break_flag();
    return kOk;
  });
}

pcscreen_error pcscreen_set_break_flag(pcscreen_session* session, uint16_t value) {
  return guarded(session, [&](pcscreen_session& s) {
    s.cpp.set_break_flag(value);
    return kOk;
  });
}

// Takes a snapshot of the call counts and of the blocks and handles still live. Of the errors it
// gives only the number; each text is fetched with pcscreen_host_error.
pcscreen_error pcscreen_host_report_get(pcscreen_session* session, pcscreen_host_report* report) {
  return guarded(session, [&](pcscreen_session& s) {
    if (report == nullptr) return kNull;
    const pcscreen::HostReport r = s.cpp.host_report();
    *report = {r.alloc_calls,       r.free_calls,        r.handle_alloc_calls,
               r.handle_free_calls, r.handle_lock_calls, r.handle_unlock_calls,
               r.live_blocks,       r.live_handles,      r.errors.size()};
    return kOk;
  });
}

// Indexes start at 0 and must be below the error count of pcscreen_host_report_get. The report is
// taken anew on every call, so an index is checked against the errors present now.
pcscreen_error pcscreen_host_error(pcscreen_session* session, size_t index, char* text,
                                   size_t size) {
  return guarded(session, [&](pcscreen_session& s) {
    if (text == nullptr) return kNull;
    const pcscreen::HostReport r = s.cpp.host_report();
    if (index >= r.errors.size()) return static_cast<int>(PCSCREEN_E_BAD_ARGUMENT);
    const std::string& message = r.errors[index];
    // Room for the terminating zero is required: a message of 30 characters needs a size of 31.
    if (message.size() + 1 > size) return static_cast<int>(PCSCREEN_E_BUFFER_TOO_SMALL);
    std::memcpy(text, message.c_str(), message.size() + 1);
    return kOk;
  });
}

// nth goes to the session unchecked, zero included. This and the three calls after it answer
// PCSCREEN_OK unless the C++ side throws; no driver status is involved.
pcscreen_error pcscreen_fail_alloc_call(pcscreen_session* session, unsigned nth) {
  return guarded(session, [&](pcscreen_session& s) {
    s.cpp.fail_alloc_call(nth);
    return kOk;
  });
}

pcscreen_error pcscreen_fail_handle_alloc_from(pcscreen_session* session, unsigned nth) {
  return guarded(session, [&](pcscreen_session& s) {
    s.cpp.fail_handle_alloc_from(nth);
    return kOk;
  });
}

pcscreen_error pcscreen_fail_next_handle_lock(pcscreen_session* session) {
  return guarded(session, [&](pcscreen_session& s) {
    s.cpp.fail_next_handle_lock();
    return kOk;
  });
}

// The counterpart of the three calls above that request failures.
pcscreen_error pcscreen_clear_failures(pcscreen_session* session) {
  return guarded(session, [&](pcscreen_session& s) {
    s.cpp.clear_failures();
    return kOk;
  });
}

// Takes one key by name, while pcscreen_type_text takes a string of text. Null is refused here; a
// name the session rejects comes back as the code and message of the exception it throws.
pcscreen_error pcscreen_press_key(pcscreen_session* session, const char* name) {
  return guarded(session, [&](pcscreen_session& s) {
    if (name == nullptr) return kNull;
    s.cpp.press_key(name);
    return kOk;
  });
}

pcscreen_error pcscreen_type_text(pcscreen_session* session, const char* text) {
  return guarded(session, [&](pcscreen_session& s) {
    if (text == nullptr) return kNull;
    s.cpp.type_text(text);
    return kOk;
  });
}

pcscreen_error pcscreen_ctrl_break(pcscreen_session* session) {
  return guarded(session, [&](pcscreen_session& s) {
    s.cpp.ctrl_break();
    return kOk;
  });
}

// The coordinates are signed ints and are passed on without a range check on this side.
pcscreen_error pcscreen_move_mouse(pcscreen_session* session, int col, int row) {
  return guarded(session, [&](pcscreen_session& s) {
    s.cpp.move_mouse(col, row);
    return kOk;
  });
}

// Any nonzero down means pressed, so a press and its release are two separate calls. The button
// number is passed on unchecked.
pcscreen_error pcscreen_mouse_button(pcscreen_session* session, int button, int down) {
  return guarded(session, [&](pcscreen_session& s) {
    s.cpp.mouse_button(button, down != 0);
    return kOk;
  });
}

pcscreen_error pcscreen_advance_ticks(pcscreen_session* session, unsigned ticks) {
  return guarded(session, [&](pcscreen_session& s) {
    s.cpp.advance_ticks(ticks);
    return kOk;
  });
}

// Installs a callback that the session asks for input, replacing the whole source in one step; a
// null source removes it.
pcscreen_error pcscreen_set_key_source(pcscreen_session* session, pcscreen_key_source source,
                                       void* user) {
  return guarded(session, [&](pcscreen_session& s) {
    if (source == nullptr) {
      s.cpp.set_key_source({});
      return kOk;
    }
    // As in pcscreen_bind_routine, everything is captured by value because the callback outlives
    // this call, and user must stay valid until the source is replaced or removed. wait arrives as
    // 1 or 0, and any nonzero answer, -1 included, counts as true.
    pcscreen_session* self = &s;
    s.cpp.set_key_source(
        [self, source, user](bool wait) { return source(user, self, wait ? 1 : 0) != 0; });
    return kOk;
  });
}

}  // extern "C"
