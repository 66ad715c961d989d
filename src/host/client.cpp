// SPDX-License-Identifier: MIT
#include "host/client.hpp"

#include <array>
#include <stdexcept>
#include <string>

#include "host/host_memory.hpp"
#include "pcscreen/function_codes.hpp"

namespace pcscreen::host {

namespace {

// Longest version text read back; the driver's is a few characters.
constexpr std::size_t kMaxVersionText = 64;

// Turns typed requests into driver calls through emulated memory. A method first calls begin_call,
// which recycles the scratch memory, then places its inputs and out-parameters there and hands a
// CallFrame to invoke, which checks it and goes through enter_driver. Results are decoded from the
// same scratch afterwards, so they have to be read before the next typed call. status_,
// last_frame_, out_ and out_placed_ describe the latest call; methods that return a decoded value
// leave the status to be fetched with status().
std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// place_bytes writes through core_ at addresses that the scratch of host_ gives out, so both must
// stand for the same emulated memory. All three are held by reference and must outlive the client.
Client::Client(pc::MachineCore& core, ReferenceHost& host, driver::Driver& driver)
    : core_(core), host_(host), driver_(driver) {}

// --- plumbing ---

std::int16_t Client::call(std::span<const std::uint16_t> frame) {
  // The frame goes out unchecked and the scratch memory is not reset, so pointers into it that the
  // caller put in the frame still hold. Clearing out_ makes out_untouched throw after a raw call.
  last_frame_.assign(frame.begin(), frame.end());
  out_ = {};
  out_placed_.clear();
  status_ = enter_driver(frame);
  return status_;
}

// Shared by raw and typed calls. The depth is a count, not a flag, so that a nested call that
// returns does not make in_call false while the outer one still runs.
std::int16_t Client::enter_driver(std::span<const std::uint16_t> frame) {
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
  };
  std::int16_t status = 0;
  {
    const Depth depth(call_depth_);
    status = driver_.driver_entry(frame);
  }
  // The inner scope has closed by now, so the outermost call sees a depth of 0 and runs the hook,
  // while a nested call still sees 1 or more and skips it. An exception from the driver skips it
  // too.
  if (after_call_ && call_depth_ == 0) after_call_();
  return status;
}

std::int16_t Client::invoke(const CallFrame& frame) {
  // The kinds pushed must equal the table's entry; set_cursor, for instance, builds "ww". A
  // mismatch throws before last_frame_ and status_ change and before the driver is entered.
  if (!frame.matches_table()) {
    throw std::logic_error("client frame for code " + std::to_string(frame.code()) +
                           " has kinds \"" + frame.kinds() + "\", the function table says \"" +
                           std::string(function_arguments(frame.code())) + "\"");
  }
  last_frame_.assign(frame.words().begin(), frame.words().end());
  status_ = enter_driver(frame.words());
  return status_;
}

// Must come before anything is placed, since the reset lets new allocations overwrite what earlier
// calls put in scratch. Far pointers passed in by a caller should therefore not point there.
void Client::begin_call() {
  host_.call_scratch().reset();
  out_ = {};
  out_placed_.clear();
}

FarPtr Client::place_bytes(std::span<const std::uint8_t> bytes) {
  const FarPtr at = host_.call_scratch().allocate(static_cast<std::uint32_t>(bytes.size()));
  copy_into_memory(core_.memory(), at.linear(), bytes);
  return at;
}

// Keeps a copy of the bytes outside emulated memory for out_untouched to compare with. There is
// one slot, so a second placement in the same call would replace the first.
FarPtr Client::place_out(std::span<const std::uint8_t> fill) {
  out_ = place_bytes(fill);
  out_placed_.assign(fill.begin(), fill.end());
  return out_;
}

FarPtr Client::place_out_sentinel(std::uint16_t size) {
  const std::vector<std::uint8_t> fill(size, kSentinel);
  return place_out(fill);
}

// Compares bytes, not writes: a driver that stores the very values already there counts as not
// having touched them.
bool Client::out_untouched() const {
  if (out_.is_null()) throw std::logic_error("the last call had no out-parameter to look at");
  std::vector<std::uint8_t> now(out_placed_.size());
  copy_from_memory(core_.memory(), out_.linear(), now);
  return now == out_placed_;
}

std::uint16_t Client::read_word(FarPtr at) const {
  return core_.memory().read16(at.linear());
}

FarPtr Client::read_far(FarPtr at) const {
  return FarPtr::from_packed(core_.memory().read32(at.linear()));
}

// Yes/no answers are the words 1 and 0.
bool Client::read_flag(FarPtr at) const {
  // A result left at the sentinel reads A5A5h and so comes back as false, the same as a real 0.
  return read_word(at) == 1;
}

std::int16_t Client::simple(std::int16_t code) {
  begin_call();
  return invoke(CallFrame(code));
}

// --- start-up, suspend, shutdown ---

std::int16_t Client::terminate() {
  return simple(FN_TERMINATE);
}
std::int16_t Client::suspend() {
  return simple(FN_SUSPEND);
}

std::int16_t Client::init(std::optional<std::string_view> options) {
  return init(options, host_.services());
}

std::int16_t Client::init(std::optional<std::string_view> options, FarPtr services) {
  begin_call();
  // Stays null for nullopt, whereas an empty option string becomes a pointer to a lone zero byte.
  FarPtr text{};
  if (options) {
    std::vector<std::uint8_t> with_nul(options->begin(), options->end());
    // A string_view promises no terminator and the frame passes no length, so the end has to be
    // marked in the bytes.
    with_nul.push_back(0);
    text = place_bytes(with_nul);
  }
  const FarPtr version_out = place_out_sentinel(4);
  invoke(CallFrame(FN_INIT).ptr(text).ptr(services).ptr(version_out));
  // Without this test a driver that wrote nothing would leave A5A5:A5A5 to be taken for the
  // version pointer. The pointer from an earlier init is dropped as well.
  if (out_untouched()) {
    version_.reset();
  } else {
    version_ = read_far(version_out);
  }
  return status_;
}

// Follows the stored pointer into emulated memory at each call, so the text is what lies there
// now. Stops at a zero byte or after 64 characters, whichever comes first.
std::string Client::version() const {
  std::string text;
  if (!version_) return text;
  for (std::size_t i = 0; i < kMaxVersionText; ++i) {
    const auto ch = static_cast<char>(core_.memory().read8(version_->plus(i).linear()));
    if (ch == '\0') break;
    text += ch;
  }
  return text;
}

// --- display ---

FarPtr Client::screen_info() {
  begin_call();
  const FarPtr info_out = place_out_sentinel(4);
  invoke(CallFrame(FN_GET_SCREEN_INFO).ptr(info_out));
  return read_far(info_out);
}

bool Client::attrs_differ(std::uint16_t attribute_a, std::uint16_t attribute_b) {
  begin_call();
  const FarPtr result_out = place_out_sentinel(2);
  invoke(CallFrame(FN_ATTRS_DIFFER).ptr(result_out).word(attribute_a).word(attribute_b));
  return read_flag(result_out);
}

bool Client::attr_visible(std::uint16_t attribute) {
  begin_call();
  const FarPtr result_out = place_out_sentinel(2);
  invoke(CallFrame(FN_ATTR_VISIBLE).ptr(result_out).word(attribute));
  return read_flag(result_out);
}

std::uint16_t Client::adjust_attr(std::uint16_t attribute) {
  begin_call();
  // The slot starts with the argument itself, low byte first (1234h as 34h, 12h), instead of the
  // sentinel, so a driver that leaves it alone yields the attribute unchanged.
  const std::array<std::uint8_t, 2> word{static_cast<std::uint8_t>(attribute & 0xFF),
                                         static_cast<std::uint8_t>(attribute >> 8)};
  const FarPtr in_out = place_out(word);
  invoke(CallFrame(FN_ADJUST_ATTR).ptr(in_out));
  return read_word(in_out);
}

// --- screen image ---

std::int16_t Client::set_cursor(std::uint16_t col, std::uint16_t row) {
  begin_call();
  return invoke(CallFrame(FN_SET_CURSOR).word(col).word(row));
}

std::int16_t Client::hide_cursor() {
  return simple(FN_HIDE_CURSOR);
}
std::int16_t Client::begin_update() {
  return simple(FN_BEGIN_UPDATE);
}
std::int16_t Client::end_update() {
  return simple(FN_END_UPDATE);
}
std::int16_t Client::flush() {
  return simple(FN_FLUSH);
}
std::int16_t Client::invalidate() {
  return simple(FN_INVALIDATE);
}

std::int16_t Client::write_text(std::uint16_t col, std::uint16_t row, std::string_view text,
                                std::uint16_t attribute) {
  // The frame carries the length as one 16-bit word, so 65536 would be sent as 0. Checking before
  // begin_call leaves the record of the previous call intact.
  if (text.size() > 0xFFFF) throw std::length_error("write_text takes at most 65535 characters");
  begin_call();
  const FarPtr at = place_out(bytes_of(text));
  return invoke(CallFrame(FN_WRITE_TEXT)
                    .word(col)
                    .word(row)
                    .word(static_cast<std::uint16_t>(text.size()))
                    .ptr(at)
                    .word(attribute));
}

// Sends pointer and count as they stand, without copying the text. Nothing is placed, so last_out
// is null afterwards.
std::int16_t Client::write_text(std::uint16_t col, std::uint16_t row, std::uint16_t count,
                                FarPtr text, std::uint16_t attribute) {
  begin_call();
  return invoke(CallFrame(FN_WRITE_TEXT).word(col).word(row).word(count).ptr(text).word(attribute));
}

// Returns exactly count characters, zero bytes included; positions the driver did not write hold
// A5h.
std::string Client::read_text(std::uint16_t col, std::uint16_t row, std::uint16_t count) {
  begin_call();
  const FarPtr dest = place_out_sentinel(count);
  invoke(CallFrame(FN_READ_TEXT).word(col).word(row).word(count).ptr(dest));
  std::string text(count, '\0');
  copy_from_memory(core_.memory(), dest.linear(),
                   {reinterpret_cast<std::uint8_t*>(text.data()), text.size()});
  return text;
}

std::int16_t Client::rect_call(std::int16_t code, std::uint16_t col, std::uint16_t row,
                               std::uint16_t width, std::uint16_t height, std::uint16_t ch,
                               std::uint16_t attribute) {
  begin_call();
  return invoke(
      CallFrame(code).word(col).word(row).word(width).word(height).word(ch).word(attribute));
}

std::int16_t Client::fill_rect(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                               std::uint16_t height, std::uint16_t ch, std::uint16_t attribute) {
  return rect_call(FN_FILL_RECT, col, row, width, height, ch, attribute);
}

std::int16_t Client::scroll_up(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                               std::uint16_t height, std::uint16_t ch, std::uint16_t attribute) {
  return rect_call(FN_SCROLL_UP, col, row, width, height, ch, attribute);
}

std::int16_t Client::scroll_down(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                                 std::uint16_t height, std::uint16_t ch, std::uint16_t attribute) {
  return rect_call(FN_SCROLL_DOWN, col, row, width, height, ch, attribute);
}

std::int16_t Client::set_rect_attr(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                                   std::uint16_t height, std::uint16_t attribute) {
  // Five words, with no character between height and attribute, so rect_call does not fit here.
  begin_call();
  return invoke(
      CallFrame(FN_SET_RECT_ATTR).word(col).word(row).word(width).word(height).word(attribute));
}

FarPtr Client::save_region(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                           std::uint16_t height) {
  begin_call();
  // Only the 4-byte slot for the answer lies in scratch. The pointer returned is whatever the
  // driver stored there, or A5A5:A5A5 if it stored nothing.
  const FarPtr block_out = place_out_sentinel(4);
  invoke(CallFrame(FN_SAVE_REGION).word(col).word(row).word(width).word(height).ptr(block_out));
  return read_far(block_out);
}

std::int16_t Client::restore_region(FarPtr block, std::uint16_t col, std::uint16_t row) {
  begin_call();
  return invoke(CallFrame(FN_RESTORE_REGION).ptr(block).word(col).word(row));
}

// --- windows ---

std::uint32_t Client::measure_window(std::uint16_t col, std::uint16_t row, std::uint16_t width,
                                     std::uint16_t height, std::uint16_t planes) {
  begin_call();
  const FarPtr size_out = place_out_sentinel(4);
  invoke(CallFrame(FN_MEASURE_WINDOW)
             .word(col)
             .word(row)
             .word(width)
             .word(height)
             .word(planes)
             .ptr(size_out));
  return core_.memory().read32(size_out.linear());
}

// The record is passed in place, not copied, so anything the driver writes into it is there for
// the caller and for later swap_window and close_window calls with the same pointer.
std::int16_t Client::open_window(FarPtr record, std::uint16_t attribute) {
  begin_call();
  return invoke(CallFrame(FN_OPEN_WINDOW).ptr(record).word(attribute));
}

std::int16_t Client::swap_window(FarPtr record) {
  begin_call();
  return invoke(CallFrame(FN_SWAP_WINDOW).ptr(record));
}

std::int16_t Client::close_window(FarPtr record) {
  begin_call();
  return invoke(CallFrame(FN_CLOSE_WINDOW).ptr(record));
}

std::int16_t Client::draw_image(std::uint16_t col_offset, std::uint16_t row_offset,
                                std::uint16_t stride, std::uint16_t row_limit, FarPtr pixels) {
  begin_call();
  return invoke(CallFrame(FN_DRAW_IMAGE)
                    .word(col_offset)
                    .word(row_offset)
                    .word(stride)
                    .word(row_limit)
                    .ptr(pixels));
}

bool Client::image_lost() {
  begin_call();
  const FarPtr flag_out = place_out_sentinel(2);
  invoke(CallFrame(FN_IMAGE_LOST).ptr(flag_out));
  return read_flag(flag_out);
}

// --- graphics ---

std::int16_t Client::xor_band(std::uint16_t x, std::uint16_t y, std::uint16_t width,
                              std::uint16_t height) {
  begin_call();
  return invoke(CallFrame(FN_XOR_BAND).word(x).word(y).word(width).word(height));
}

std::int16_t Client::leave_graphics() {
  return simple(FN_LEAVE_GRAPHICS);
}

// --- keyboard and mouse ---

std::uint16_t Client::get_key() {
  begin_call();
  const FarPtr key_out = place_out_sentinel(2);
  invoke(CallFrame(FN_GET_KEY).ptr(key_out));
  return read_word(key_out);
}

bool Client::key_ready() {
  begin_call();
  const FarPtr ready_out = place_out_sentinel(2);
  invoke(CallFrame(FN_KEY_READY).ptr(ready_out));
  return read_flag(ready_out);
}

std::int16_t Client::flush_keys() {
  return simple(FN_FLUSH_KEYS);
}

MouseState Client::mouse_state() {
  begin_call();
  const FarPtr state_out = place_out_sentinel(MouseState::kSize);
  invoke(CallFrame(FN_MOUSE_STATE).ptr(state_out));
  // The braces fill MouseState by position, so these reads must stay in its member order.
  return MouseState{read_word(state_out.plus(MouseState::kColumn)),
                    read_word(state_out.plus(MouseState::kRow)),
                    read_word(state_out.plus(MouseState::kButtonCount)),
                    read_word(state_out.plus(MouseState::kButtons))};
}

MouseClick Client::mouse_click() {
  begin_call();
  const FarPtr click_out = place_out_sentinel(MouseClick::kSize);
  invoke(CallFrame(FN_MOUSE_CLICK).ptr(click_out));
  return MouseClick{read_word(click_out.plus(MouseClick::kColumn)),
                    read_word(click_out.plus(MouseClick::kRow)),
                    read_word(click_out.plus(MouseClick::kButton))};
}

std::int16_t Client::mouse_move(std::uint16_t col, std::uint16_t row) {
  begin_call();
  return invoke(CallFrame(FN_MOUSE_MOVE).word(col).word(row));
}

std::int16_t Client::mouse_shape(FarPtr shape) {
  begin_call();
  return invoke(CallFrame(FN_MOUSE_SHAPE).ptr(shape));
}

// The driver gets the address but not the length of the span. Using place_out lets out_untouched
// show whether the driver altered the shape.
std::int16_t Client::mouse_shape(std::span<const std::uint8_t> shape) {
  begin_call();
  const FarPtr at = place_out(shape);
  return invoke(CallFrame(FN_MOUSE_SHAPE).ptr(at));
}

// --- palette and sound ---

std::int16_t Client::beep() {
  return simple(FN_BEEP);
}

ColourTriple Client::get_color(std::uint16_t index) {
  begin_call();
  const FarPtr rgb_out = place_out_sentinel(ColourTriple::kSize);
  invoke(CallFrame(FN_GET_COLOR).word(index).ptr(rgb_out));
  return ColourTriple{read_word(rgb_out.plus(ColourTriple::kRed)),
                      read_word(rgb_out.plus(ColourTriple::kGreen)),
                      read_word(rgb_out.plus(ColourTriple::kBlue))};
}

std::int16_t Client::set_color(std::uint16_t index, const ColourTriple& rgb) {
  begin_call();
  std::array<std::uint8_t, ColourTriple::kSize> bytes{};
  // Stores a component low byte first, the order read_word expects: 0102h becomes 02h, 01h.
  const auto put = [&](std::uint16_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
  };
  put(ColourTriple::kRed, rgb.red);
  put(ColourTriple::kGreen, rgb.green);
  put(ColourTriple::kBlue, rgb.blue);
  const FarPtr at = place_out(bytes);
  return invoke(CallFrame(FN_SET_COLOR).word(index).ptr(at));
}

// Passes the colour where it lies, so last_out is null after this overload but not after the one
// above.
std::int16_t Client::set_color(std::uint16_t index, FarPtr rgb) {
  begin_call();
  return invoke(CallFrame(FN_SET_COLOR).word(index).ptr(rgb));
}

}  // namespace pcscreen::host
