// SPDX-License-Identifier: MIT
#include <string>

#include "api/session_impl.hpp"
#include "host/host_memory.hpp"
#include "pc/core/machine.hpp"
#include "platform/host_services.hpp"

namespace pcscreen {

namespace {

// Lets the caller work on the emulated PC from outside the driver: its far memory, the host
// services, simulated failures, and keyboard, mouse and clock input. Far addresses are checked
// against the end of their segment before they become linear ones. Operations run through
// Impl::translating report their failures as Error. The host keeps a list of misuses, which
// far_free, host_report and check_host all read, so an entry made by one call can surface in a
// later one.
constexpr std::uint32_t kSegmentBytes = 0x10000;
// One byte less than a segment, because the arena takes the size as a 16-bit number: 0x10000 would
// be cut to 0.
constexpr std::uint32_t kLargestBlock = 0xFFFF;

}  // namespace

// Refuses a range that runs past offset 0xFFFF and does not let it wrap to the start of the
// segment. Offset 0xFFF0 with 16 bytes adds up to exactly 0x10000 and passes; with 17 it throws.
// The sum is taken in 64 bits, so it does not wrap at 16.
void Session::Impl::check_far_range(FarPtr at, std::size_t size) {
  if (at.offset + static_cast<std::uint64_t>(size) > kSegmentBytes) {
    throw Error(ErrorCode::kBadArgument, "the range of " + std::to_string(size) +
                                             " bytes at offset " + std::to_string(at.offset) +
                                             " leaves its segment");
  }
}

// --- far memory ---

FarPtr Session::far_alloc(std::uint32_t size) {
  if (size == 0 || size > kLargestBlock) {
    throw Error(ErrorCode::kBadArgument, "a far block holds 1 to 65535 bytes");
  }
  const FarPtr block = Impl::translating(
      [&] { return impl_->session.host().arena().allocate(static_cast<std::uint16_t>(size)); });
  // An exhausted arena shows as a null pointer, not as an exception, and is turned into one here.
  if (block.is_null()) {
    throw Error(ErrorCode::kAllocation,
                "no far block of " + std::to_string(size) + " bytes is left");
  }
  return block;
}

// release gives no result to test, so a bad block is noticed by comparing the length of the host's
// misuse list before and after. The new entry stays in the list, and check_host will report it
// again.
void Session::far_free(FarPtr block) {
  host::ReferenceHost& host = impl_->session.host();
  const std::size_t errors_before = host.errors().size();
  Impl::translating([&] {
    host.arena().release(block);
    return 0;
  });
  if (host.errors().size() != errors_before) {
    throw Error(ErrorCode::kBadArgument, host.errors().back());
  }
}

// The range is checked before the first byte is copied, so a refused write changes nothing.
void Session::far_write(FarPtr at, std::span<const std::uint8_t> bytes) {
  Impl::check_far_range(at, bytes.size());
  host::copy_into_memory(impl_->session.machine().memory(), at.linear(), bytes);
}

std::vector<std::uint8_t> Session::far_read(FarPtr at, std::size_t size) const {
  Impl::check_far_range(at, size);
  std::vector<std::uint8_t> bytes(size);
  host::copy_from_memory(impl_->session.machine().memory(), at.linear(), bytes);
  return bytes;
}

// Both bytes must lie in the segment: a word at offset 0xFFFF is refused, one at 0xFFFE is
// accepted.
void Session::far_write_word(FarPtr at, std::uint16_t value) {
  Impl::check_far_range(at, 2);
  impl_->session.machine().memory().write16(at.linear(), value);
}

std::uint16_t Session::far_read_word(FarPtr at) const {
  Impl::check_far_range(at, 2);
  return impl_->session.machine().memory().read16(at.linear());
}

// Writes the table field by field at the layout's offsets, so padding in the C++ struct has no
// effect on the bytes the driver reads.
void Session::far_write_services(FarPtr at, const HostServicesTable& table) {
  using Layout = platform::HostServicesLayout;
  Impl::check_far_range(at, Layout::kSize);
  pc::AddressSpace& memory = impl_->session.machine().memory();
  const std::uint32_t base = at.linear();
  // Stores a far pointer in its packed 32-bit form; chunk_bytes is the one field that is a plain
  // 16-bit word and is written without it.
  const auto put = [&](std::uint16_t offset, FarPtr value) {
    memory.write32(base + offset, value.packed());
  };
  put(Layout::kAlloc, table.alloc);
  put(Layout::kFree, table.free);
  put(Layout::kBreakFlag, table.break_flag);
  memory.write16(base + Layout::kChunkBytes, table.chunk_bytes);
  put(Layout::kHandleAlloc, table.handle_alloc);
  put(Layout::kHandleFree, table.handle_free);
  put(Layout::kHandleLock, table.handle_lock);
  put(Layout::kHandleUnlock, table.handle_unlock);
}

WindowHeader Session::far_read_window(FarPtr at) const {
  using Layout = WindowRecordLayout;
  // Covers the header alone; whatever the record holds after it is neither checked nor read.
  Impl::check_far_range(at, Layout::kHeaderBytes);
  pc::AddressSpace& memory = impl_->session.machine().memory();
  const std::uint32_t base = at.linear();
  const auto word = [&](std::uint16_t offset) { return memory.read16(base + offset); };
  const auto byte = [&](std::uint16_t offset) { return memory.read8(base + offset); };
  WindowHeader header;
  header.state = word(Layout::kState);
  header.save_bytes = word(Layout::kSaveBytes);
  header.col = word(Layout::kCol);
  header.row = word(Layout::kRow);
  header.width = word(Layout::kWidth);
  header.height = word(Layout::kHeight);
  header.planes = byte(Layout::kPlanes);
  header.planes_below = byte(Layout::kPlanesBelow);
  header.first_swap = byte(Layout::kFirstSwap);
  header.fg_not_above_bg = byte(Layout::kFgNotAboveBg);
  header.chunk_count = word(Layout::kChunkCount);
  header.rows_per_chunk = word(Layout::kRowsPerChunk);
  // Undoes the packed form in which far pointers are stored in emulated memory.
  header.prev = FarPtr::from_packed(memory.read32(base + Layout::kPrev));
  return header;
}

// --- host services ---

FarPtr Session::bind_routine(std::string_view name, FarRoutine routine) {
  // Tested before the routine is moved away, so an empty one is refused here and not first noticed
  // when emulated code calls it.
  if (!routine) throw Error(ErrorCode::kNullArgument, "a routine to bind is needed");
  return Impl::translating(
      [&] { return impl_->session.machine().bind_far_routine(name, std::move(routine)); });
}

FarPtr Session::reference_services() const {
  return impl_->session.host().services();
}

std::uint16_t Session::break_flag() const {
  return impl_->session.host().break_flag();
}

void Session::set_break_flag(std::uint16_t value) {
  impl_->session.host().set_break_flag(value);
}

// Gathers the host's counters and misuses without throwing; check_host is the variant that fails
// when there are any.
HostReport Session::host_report() const {
  const host::ReferenceHost& host = impl_->session.host();
  const host::HostCallCounts& calls = host.calls();
  HostReport report;
  report.alloc_calls = calls.alloc;
  report.free_calls = calls.free;
  report.handle_alloc_calls = calls.handle_alloc;
  report.handle_free_calls = calls.handle_free;
  report.handle_lock_calls = calls.handle_lock;
  report.handle_unlock_calls = calls.handle_unlock;
  report.live_blocks = host.live_blocks();
  report.live_handles = host.live_handles();
  report.errors = host.errors();
  return report;
}

// Returns quietly when the list is empty, otherwise throws one Error with each misuse on its own
// line under a heading such as "the host saw 2 misuses:". The list is not cleared, so a second
// call throws again.
void Session::check_host() const {
  const std::vector<std::string>& errors = impl_->session.host().errors();
  if (errors.empty()) return;
  std::string message = "the host saw " + std::to_string(errors.size()) +
                        (errors.size() == 1 ? " misuse:" : " misuses:");
  for (const std::string& error : errors)
    message += "\n  " + error;
  throw Error(ErrorCode::kHostMisuse, message);
}

// nth is not checked here; if the host refuses it by throwing, that comes out as an Error.
void Session::fail_alloc_call(unsigned nth) {
  Impl::translating([&] {
    impl_->session.host().fail_alloc_call(nth);
    return 0;
  });
}

void Session::fail_handle_alloc_from(unsigned nth) {
  Impl::translating([&] {
    impl_->session.host().fail_handle_alloc_from(nth);
    return 0;
  });
}

void Session::fail_next_handle_lock() {
  impl_->session.host().fail_next_handle_lock();
}

void Session::clear_failures() {
  impl_->session.host().clear_failures();
}

// --- input ---

void Session::press_key(std::string_view name) {
  const bool known =
      Impl::translating([&] { return impl_->session.machine().keyboard().press_named(name); });
  // The keyboard answers false for a name it does not know, which becomes a kBadArgument error
  // that quotes the name.
  if (!known)
    throw Error(ErrorCode::kBadArgument, "unknown key name \"" + std::string(name) + "\"");
}

void Session::type_text(std::string_view text) {
  Impl::translating([&] {
    impl_->session.machine().keyboard().type_text(text);
    return 0;
  });
}

void Session::ctrl_break() {
  Impl::translating([&] {
    impl_->session.machine().keyboard().ctrl_break();
    return 0;
  });
}

void Session::move_mouse(int col, int row) {
  pc::MouseDriver& mouse = impl_->session.machine().mouse();
  // A missing mouse is reported before the position is looked at, so the caller learns the real
  // obstacle first.
  if (!mouse.present()) throw Error(ErrorCode::kNotSupported, "this PC has no mouse");
  // Only the lower bound is checked here; the upper one is left to the mouse driver.
  if (col < 0 || row < 0) throw Error(ErrorCode::kBadArgument, "mouse cells are not negative");
  Impl::translating([&] {
    mouse.move_to_cell(col, row);
    return 0;
  });
}

void Session::mouse_button(int button, bool down) {
  pc::MouseDriver& mouse = impl_->session.machine().mouse();
  if (!mouse.present()) throw Error(ErrorCode::kNotSupported, "this PC has no mouse");
  // The values are single bits, so a combination such as 3 is refused and two buttons take two
  // calls. The cast below relies on pc::MouseButton using the same numbers.
  if (button != 1 && button != 2 && button != 4) {
    throw Error(ErrorCode::kBadArgument, "mouse buttons are 1 (left), 2 (right), 4 (middle)");
  }
  const auto which = static_cast<pc::MouseButton>(button);
  Impl::translating([&] {
    if (down) {
      mouse.press(which);
    } else {
      mouse.release(which);
    }
    return 0;
  });
}

void Session::advance_ticks(unsigned ticks) {
  Impl::translating([&] {
    impl_->session.machine().advance_ticks(ticks);
    return 0;
  });
}

void Session::set_key_source(KeySource source) {
  // The new source goes in before the script player is dropped, so the keyboard has already let go
  // of the old input by then.
  impl_->session.machine().keyboard().set_input_source(std::move(source));
  impl_->player.reset();  // a script played before is no longer the input
}

}  // namespace pcscreen
