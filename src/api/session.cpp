// SPDX-License-Identifier: MIT
#include <cstdio>
#include <string>
#include <utility>

#include "api/session_impl.hpp"
#include "pc/core/machine.hpp"
#include "platform/regs.hpp"

namespace pcscreen {

namespace {

// Builds a session from a checked profile and carries driver functions from the public interface
// to the session's client. Calls into the driver run as lambdas inside Impl::driver_call, whose
// first argument tells whether the call is the terminating one. A raw word frame and the typed
// methods take the same route, and both report window calls to note_window_call first, which keeps
// one flag to pair each open with a measure before it. The driver's status is read separately,
// after the call it belongs to.
constexpr std::size_t kMaxText = 0xFFFF;
// The software interrupt of the BIOS keyboard service, used by the two bios_ methods below.
constexpr std::uint8_t kKeyboardBios = 0x16;

// Takes only the fields that concern the host; the adapter, rows and mouse go through
// machine_config_of, and the keys are played by the Impl constructor.
host::HostConfig host_config_of(const Profile& profile) {
  host::HostConfig config;
  config.chunk_bytes = profile.chunk_bytes;
  config.handle_count = profile.handle_count;
  config.throw_on_error = profile.strict_host;
  return config;
}

// Maps the public adapter to the emulator's own. adapter_from_name searches this mapping
// backwards, so two public adapters must not share one internal value, or the later one could not
// be found by name.
pc::Adapter internal_adapter(Adapter adapter) {
  switch (adapter) {
    case Adapter::kVga:
      return pc::Adapter::kVgaColour;
    case Adapter::kVgaMono:
      return pc::Adapter::kVgaMono;
    case Adapter::kMda:
      return pc::Adapter::kMda;
    case Adapter::kHercules:
      return pc::Adapter::kHercules;
    case Adapter::kCga:
      return pc::Adapter::kCga;
    case Adapter::kEga:
      return pc::Adapter::kEgaColour;
    case Adapter::kEgaMono:
      return pc::Adapter::kEgaMono;
    case Adapter::kEgaCga:
      return pc::Adapter::kEgaCgaMonitor;
    case Adapter::kMcga:
      return pc::Adapter::kMcgaColour;
    case Adapter::kMcgaMono:
      return pc::Adapter::kMcgaMono;
    case Adapter::kMcgaDigital:
      return pc::Adapter::kMcgaDigital;
  }
  // Reached when no case matches, which a number cast to Adapter can cause: a cast 99 gives
  // "unknown adapter 99".
  throw Error(ErrorCode::kBadArgument,
              "unknown adapter " + std::to_string(static_cast<int>(adapter)));
}

// The 80-column text modes each adapter shows: 25 rows everywhere, 43 with the 8x8 font on the
// 350-line EGA and on the VGA, 28 and 50 on the VGA.
bool shows_rows(Adapter adapter, int rows) {
  if (rows == 25) return true;
  const bool vga = adapter == Adapter::kVga || adapter == Adapter::kVgaMono;
  const bool ega350 = adapter == Adapter::kEga || adapter == Adapter::kEgaMono;
  if (rows == 43) return vga || ega350;
  if (rows == 28 || rows == 50) return vga;
  return false;
}

// Throws kBadArgument at the first setting that does not fit, before any machine or host is built
// from the profile.
void check_profile(const Profile& profile) {
  // Called only for its throw; the result is dropped. It comes first so that an unknown adapter is
  // reported as such and not as a missing text mode.
  internal_adapter(profile.adapter);
  if (!shows_rows(profile.adapter, profile.rows)) {
    throw Error(ErrorCode::kBadArgument,
                "the adapter has no text mode with " + std::to_string(profile.rows) + " rows");
  }
  if (profile.mouse_buttons != 0 && profile.mouse_buttons != 2 && profile.mouse_buttons != 3) {
    throw Error(ErrorCode::kBadArgument, "a mouse has 2 or 3 buttons (0: no mouse)");
  }
  if (profile.chunk_bytes == 0) throw Error(ErrorCode::kBadArgument, "chunk_bytes must not be 0");
}

}  // namespace

// The check runs before the adapter's defaults are taken, and the profile's rows and mouse then
// overwrite those defaults.
pc::MachineConfig machine_config_of(const Profile& profile) {
  check_profile(profile);
  pc::MachineConfig config = pc::MachineConfig::profile(internal_adapter(profile.adapter));
  config.text_rows = profile.rows;
  config.mouse_buttons = profile.mouse_buttons;
  return config;
}

// The profile is checked while the arguments for session are computed, so a bad one throws before
// the machine exists. Building the host settings only copies fields, so it does not matter which
// argument is computed first.
Session::Impl::Impl(const Profile& p)
    : profile(p), session(machine_config_of(p), host_config_of(p)) {
  // The script can only be started once the machine is built. An empty key list starts none.
  if (!profile.keys.empty()) play_script(script_of_keys(profile.keys));
}

// Construction runs inside translating, so a failure in the machine or the host also reaches the
// caller as an Error.
Session::Session(const Profile& profile)
    : impl_(Impl::translating([&] { return std::make_unique<Impl>(profile); })) {}
// Defaulted here and not in the class, because destroying or moving the implementation needs Impl
// to be a complete type.
Session::~Session() = default;
Session::Session(Session&&) noexcept = default;
// A session that was moved from has given up impl_, which the methods dereference, so it may only
// be assigned to or destroyed.
Session& Session::operator=(Session&&) noexcept = default;

const Profile& Session::profile() const {
  return impl_->profile;
}

// --- the entry point ---

std::int16_t Session::call(std::span<const std::uint16_t> frame) {
  // The code is read from frame[0] on the next line, so an empty frame has to be refused first.
  if (frame.empty()) throw Error(ErrorCode::kBadArgument, "a frame needs at least the code");
  const auto code = static_cast<std::int16_t>(frame[0]);
  // One word more than the arguments, for the code itself: a function with 3 arguments needs a
  // frame of 4 words. A longer frame is accepted, a shorter one is refused before the driver sees
  // it.
  const auto needed = static_cast<std::size_t>(function_argument_words(code)) + 1;
  if (frame.size() < needed) {
    throw Error(ErrorCode::kBadArgument, "function " + std::to_string(code) + " takes " +
                                             std::to_string(needed - 1) + " argument words, " +
                                             "the frame has " + std::to_string(frame.size() - 1));
  }
  // Raw frames leave the same trail as measure_window and open_window, so the two styles can be
  // mixed without a false misuse report.
  if (code == FN_MEASURE_WINDOW || code == FN_OPEN_WINDOW) {
    // The record pointer serves only to name the record in a report. A measure ignores it, and a
    // frame of fewer than three words gives an empty one.
    impl_->note_window_call(code, frame.size() >= 3 ? FarPtr{frame[1], frame[2]} : FarPtr{});
  }
  // The flag follows the code, so a raw terminate frame is handled as Session::terminate is.
  return impl_->driver_call(code == FN_TERMINATE,
                            [&] { return impl_->session.client().call(frame); });
}

// Asks the client directly, without driver_call, so reading the status is not itself a driver
// call.
std::int16_t Session::status() const {
  return impl_->session.client().status();
}

// --- start-up, suspend, shutdown ---

std::int16_t Session::init(std::optional<std::string_view> options) {
  return impl_->driver_call(false, [&] { return impl_->session.client().init(options); });
}

std::int16_t Session::init(std::optional<std::string_view> options, FarPtr services) {
  return impl_->driver_call(false, [&] { return impl_->session.client().init(options, services); });
}

std::string Session::driver_version() const {
  return impl_->session.client().version();
}

std::int16_t Session::suspend() {
  return impl_->driver_call(false, [&] { return impl_->session.client().suspend(); });
}

// The only typed method that passes true, marking the call as the terminating one.
std::int16_t Session::terminate() {
  return impl_->driver_call(true, [&] { return impl_->session.client().terminate(); });
}

// --- display ---

FarPtr Session::screen_info_address() {
  return impl_->driver_call(false, [&] { return impl_->session.client().screen_info(); });
}

// The driver answers with the address of its record, which is then copied out of emulated memory
// and decoded into a value that later driver calls do not change.
ScreenInfo Session::screen_info() {
  const FarPtr at = screen_info_address();
  // Fourteen words of two bytes each make 28; word(26) below uses the last two.
  const std::vector<std::uint8_t> bytes = far_read(at, 28);
  const auto word = [&](std::size_t offset) {
    // Low byte first, as on the PC: bytes 0x50 and 0x00 at offset 2 make word(2) equal 0x0050, or
    // 80.
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
  };
  // The fields are filled by position, so their order in ScreenInfo has to stay the order of the
  // record.
  return ScreenInfo{word(0),  word(2),  word(4),  word(6),  word(8),  word(10), word(12),
                    word(14), word(16), word(18), word(20), word(22), word(24), word(26)};
}

bool Session::attrs_differ(std::uint16_t attribute_a, std::uint16_t attribute_b) {
  return impl_->driver_call(
      false, [&] { return impl_->session.client().attrs_differ(attribute_a, attribute_b); });
}

bool Session::attr_visible(std::uint16_t attribute) {
  return impl_->driver_call(false, [&] { return impl_->session.client().attr_visible(attribute); });
}

std::uint16_t Session::adjust_attr(std::uint16_t attribute) {
  return impl_->driver_call(false, [&] { return impl_->session.client().adjust_attr(attribute); });
}

// --- screen image ---

#define PCSCREEN_FORWARD(call) \
  impl_->driver_call(false, [&] { return impl_->session.client().call; })

// The macro takes the whole client call as one argument; the commas stay inside its parentheses
// and do not split it. The lambda captures by reference, which holds because it has run by the
// time driver_call returns its result.
std::int16_t Session::set_cursor(std::uint16_t col, std::uint16_t row) {
  return PCSCREEN_FORWARD(set_cursor(col, row));
}
std::int16_t Session::hide_cursor() {
  return PCSCREEN_FORWARD(hide_cursor());
}
std::int16_t Session::begin_update() {
  return PCSCREEN_FORWARD(begin_update());
}
std::int16_t Session::end_update() {
  return PCSCREEN_FORWARD(end_update());
}
std::int16_t Session::flush() {
  return PCSCREEN_FORWARD(flush());
}
std::int16_t Session::invalidate() {
  return PCSCREEN_FORWARD(invalidate());
}

std::int16_t Session::write_text(std::uint16_t col, std::uint16_t row, std::string_view text,
                                 std::uint16_t attribute) {
  // The driver counts characters in one 16-bit word, as the next overload shows, so a length of
  // 65536 would wrap to 0.
  if (text.size() > kMaxText) {
    throw Error(ErrorCode::kBadArgument, "write_text takes at most 65535 characters");
  }
  return PCSCREEN_FORWARD(write_text(col, row, text, attribute));
}
// For text that already lies in emulated memory; the type of count keeps it within the limit, so
// no check is needed.
std::int16_t Session::write_text(std::uint16_t col, std::uint16_t row, std::uint16_t count,
                                 FarPtr text, std::uint16_t attribute) {
  return PCSCREEN_FORWARD(write_text(col, row, count, text, attribute));
}
std::string Session::read_text(std::uint16_t col, std::uint16_t row, std::uint16_t count) {
  return PCSCREEN_FORWARD(read_text(col, row, count));
}
std::int16_t Session::fill_rect(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                                std::uint16_t height, std::uint16_t ch, std::uint16_t attribute) {
  return PCSCREEN_FORWARD(fill_rect(col, row, width, height, ch, attribute));
}
std::int16_t Session::scroll_up(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                                std::uint16_t height, std::uint16_t ch, std::uint16_t attribute) {
  return PCSCREEN_FORWARD(scroll_up(col, row, width, height, ch, attribute));
}
std::int16_t Session::scroll_down(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                                  std::uint16_t height, std::uint16_t ch, std::uint16_t attribute) {
  return PCSCREEN_FORWARD(scroll_down(col, row, width, height, ch, attribute));
}
std::int16_t Session::set_rect_attr(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                                    std::uint16_t height, std::uint16_t attribute) {
  return PCSCREEN_FORWARD(set_rect_attr(col, row, width, height, attribute));
}
FarPtr Session::save_region(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                            std::uint16_t height) {
  const FarPtr block = PCSCREEN_FORWARD(save_region(col, row, width, height));
  // A null block becomes an Error, so a returned pointer is never null and can be handed to
  // restore_region without a test.
  if (block.is_null()) {
    throw Error(ErrorCode::kAllocation, "the host had no block for the region of " +
                                            std::to_string(width) + " x " + std::to_string(height) +
                                            " cells");
  }
  return block;
}
std::int16_t Session::restore_region(FarPtr block, std::uint16_t col, std::uint16_t row) {
  return PCSCREEN_FORWARD(restore_region(block, col, row));
}

// --- windows ---

std::uint32_t Session::measure_window(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                                      std::uint16_t height, std::uint16_t planes) {
  // Noted before the driver runs, so the measure counts even if the call then fails. The record is
  // left empty because a measure has none.
  impl_->note_window_call(FN_MEASURE_WINDOW, {});
  return PCSCREEN_FORWARD(measure_window(col, row, width, height, planes));
}
std::int16_t Session::open_window(FarPtr record, std::uint16_t attribute) {
  // Uses up the measure noted before it; a second open needs a new measure_window.
  impl_->note_window_call(FN_OPEN_WINDOW, record);
  return PCSCREEN_FORWARD(open_window(record, attribute));
}
std::int16_t Session::swap_window(FarPtr record) {
  return PCSCREEN_FORWARD(swap_window(record));
}
std::int16_t Session::close_window(FarPtr record) {
  return PCSCREEN_FORWARD(close_window(record));
}
std::int16_t Session::draw_image(std::uint16_t col_offset, std::uint16_t row_offset,
                                 std::uint16_t stride, std::uint16_t row_limit, FarPtr pixels) {
  return PCSCREEN_FORWARD(draw_image(col_offset, row_offset, stride, row_limit, pixels));
}
bool Session::image_lost() {
  return PCSCREEN_FORWARD(image_lost());
}

// --- graphics ---

std::int16_t Session::xor_band(std::uint16_t x, std::uint16_t y, std::uint16_t width,
                               std::uint16_t height) {
  return PCSCREEN_FORWARD(xor_band(x, y, width, height));
}
std::int16_t Session::leave_graphics() {
  return PCSCREEN_FORWARD(leave_graphics());
}

// --- keyboard and mouse ---

std::uint16_t Session::get_key() {
  return PCSCREEN_FORWARD(get_key());
}
bool Session::key_ready() {
  return PCSCREEN_FORWARD(key_ready());
}
std::int16_t Session::flush_keys() {
  return PCSCREEN_FORWARD(flush_keys());
}

// Through the vector table, as a DOS program calls the BIOS; guarded like a driver call, so a
// host routine cannot call it and an empty script ends the run.
std::uint16_t Session::bios_read_key(bool enhanced) {
  return impl_->driver_call(false, [&] {
    platform::Regs regs;
    // AH selects the BIOS function: 0x10 reads from the enhanced keyboard, 0x00 in the older way.
    // The key comes back in AX, scan code high and character low.
    regs.set_ah(enhanced ? 0x10 : 0x00);
    impl_->session.machine().interrupt(kKeyboardBios, regs);
    return regs.ax;
  });
}

std::optional<std::uint16_t> Session::bios_peek_key(bool enhanced) {
  return impl_->driver_call(false, [&]() -> std::optional<std::uint16_t> {
    platform::Regs regs;
    // The peeking counterparts of 0x10 and 0x00: they report a waiting key but leave it in the
    // buffer for the next read.
    regs.set_ah(enhanced ? 0x11 : 0x01);
    impl_->session.machine().interrupt(kKeyboardBios, regs);
    // The BIOS sets the zero flag when no key waits; AX then holds no key and must not be
    // returned.
    if (regs.zf()) return std::nullopt;
    return regs.ax;
  });
}
// Without a mouse the driver answers -1 and leaves the record as it was, so the fields are
// whatever the buffer held: they come back zeroed instead.
MouseStateRecord Session::mouse_state() {
  const MouseStateRecord state = PCSCREEN_FORWARD(mouse_state());
  // The status belongs to the latest driver call, so it has to be read before another one is made.
  return status() == 0 ? state : MouseStateRecord{};
}
MouseClickRecord Session::mouse_click() {
  const MouseClickRecord click = PCSCREEN_FORWARD(mouse_click());
  return status() == 0 ? click : MouseClickRecord{};
}
std::int16_t Session::mouse_move(std::uint16_t col, std::uint16_t row) {
  return PCSCREEN_FORWARD(mouse_move(col, row));
}
std::int16_t Session::mouse_shape(FarPtr shape) {
  return PCSCREEN_FORWARD(mouse_shape(shape));
}
std::int16_t Session::mouse_shape(std::span<const std::uint8_t> shape) {
  return PCSCREEN_FORWARD(mouse_shape(shape));
}

// --- palette and sound ---

std::int16_t Session::beep() {
  return PCSCREEN_FORWARD(beep());
}
ColourTriple Session::get_color(std::uint16_t index) {
  return PCSCREEN_FORWARD(get_color(index));
}
std::int16_t Session::set_color(std::uint16_t index, const ColourTriple& rgb) {
  return PCSCREEN_FORWARD(set_color(index, rgb));
}
std::int16_t Session::set_color(std::uint16_t index, FarPtr rgb) {
  return PCSCREEN_FORWARD(set_color(index, rgb));
}

#undef PCSCREEN_FORWARD

// Keeps the rule that each open follows its own measure. For measure, open, open, the first open
// clears the flag and passes, the second finds it clear and is reported.
void Session::Impl::note_window_call(std::int16_t code, FarPtr record) {
  if (code == FN_MEASURE_WINDOW) {
    measured = true;
    return;
  }
  // Reads and clears the flag in one step, so it is cleared whether or not a report follows.
  const bool had_measure = std::exchange(measured, false);
  if (had_measure) return;
  // Two groups of four hex digits, a colon and the end mark take 10 characters, as in "1234:0010".
  char where[16];
  std::snprintf(where, sizeof where, "%04X:%04X", record.segment, record.offset);
  // If the host answers the report by throwing, the exception leaves as an Error and the open does
  // not reach the driver.
  translating([&] {
    session.host().report_misuse(std::string("open_window(") + where +
                                 "): no measure_window before it, so the window takes the "
                                 "last measure's place and size");
    return 0;
  });
}

// Gives nothing for a name the emulator does not know, and also for an internal adapter that has
// no public counterpart.
std::optional<Adapter> adapter_from_name(std::string_view name) {
  const std::optional<pc::Adapter> internal = pc::adapter_from_name(name);
  if (!internal) return std::nullopt;
  // Tries the public values in turn. They must run without gaps between the two ends, because
  // internal_adapter throws on a number that has no case.
  for (int value = PCSCREEN_ADAPTER_VGA; value <= PCSCREEN_ADAPTER_MCGA_DIGITAL; ++value) {
    const auto adapter = static_cast<Adapter>(value);
    if (internal_adapter(adapter) == *internal) return adapter;
  }
  return std::nullopt;
}

}  // namespace pcscreen
