// SPDX-License-Identifier: MIT
#include "driver_calls/driver_call_runner.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "driver_calls/call_budget.hpp"
#include "host/memory_map.hpp"
#include "host/session.hpp"
#include "host/session_snapshot.hpp"
#include "pc/core/machine_fault.hpp"
#include "pc/keyboard/input_exhausted.hpp"
#include "pcscreen/function_codes.hpp"
#include "pcscreen/records.hpp"
#include "platform/driver_data.hpp"
#include "state/driver_state.hpp"
#include "support/byte_source.hpp"

namespace pcscreen::fuzz {

namespace {

using host::HostMemoryMap;

constexpr unsigned kPollLimit = 64;  // polls that find no key before a blocking read gives up
// Two bits of the input's flag byte index this table. Entry 0 is the one start() doesn't read: it
// means a machine that is booted but has had no FN_INIT, so calls can also reach a driver that
// isn't running yet.
constexpr std::array<const char*, 4> kStartOptions{nullptr, "", "G", "M"};
// 0x7FFF and 0x8000 sit on either side of the sign change, since counts are read as signed 16-bit
// words; pairs such as 79 and 80 or 24 and 25 are the last column or row and the first one past
// it.
constexpr std::array<std::uint16_t, 16> kEdgeWords{0,  1,  2,  0x7FFF, 0x8000, 0xFFFF, 79,  80,
                                                   24, 25, 50, 639,    640,    479,    480, 57859};
constexpr std::array<const char*, 14> kKeyNames{
    "Enter", "Escape", "Tab",  "Shift+Tab", "F1",     "Alt+X",     "Ctrl+Left",
    "Up",    "PgDn",   "Home", "Delete",    "Alt+F4", "Shift+F10", "Ctrl+Enter"};

pc::MachineConfig with(pc::Adapter adapter, int mouse_buttons, int rows = 25) {
  pc::MachineConfig config = pc::MachineConfig::profile(adapter);
  config.mouse_buttons = mouse_buttons;
  config.text_rows = rows;
  return config;
}

// Memory that no call may change: what the host did not lend and the PC keeps for itself.
struct Range {
  // Linear addresses, with end one past the last byte, so the length is end - begin.
  std::uint32_t begin, end;
};
// The size is rounded up to a whole 16-byte paragraph because the next region can only start on
// one: a size of 0x123 would end at 0x130.
constexpr std::uint32_t kDriverDataEnd =
    HostMemoryMap::kDriverSegment * 16u + ((platform::DriverDataLayout::kSize + 15u) & ~15u);
// The gaps between these ranges are the places a call may write: the driver's data, the program
// and arena memory, video memory at 0xA0000 to 0xBFFFF and the page frame. The vectors below 0x400
// are compared separately, one by one.
constexpr std::array<Range, 5> kUntouchable{{{0x00500, HostMemoryMap::kDriverSegment * 16u},
                                             {kDriverDataEnd, HostMemoryMap::kProgramSegment * 16u},
                                             {HostMemoryMap::kArenaEndSegment * 16u, 0xA0000},
                                             {0xC0000, HostMemoryMap::kPageFrameSegment * 16u},
                                             {0xE0000, 0x100000}}};

// A far pointer reaches 64 KiB from its segment's base, wrapping at the top of memory.
bool inside_window(std::uint32_t linear, std::uint16_t segment) {
  // The unsigned subtraction and the 20-bit mask handle the wrap together. With segment 0xFFFF the
  // base is 0xFFFF0; linear 0x00010 then gives a distance of 0x20, which is inside the window.
  const std::uint32_t base = std::uint32_t{segment} << 4;
  return ((linear - base) & 0xFFFFFu) < 0x10000u;
}

}  // namespace

const std::vector<MachineChoice>& machine_choices() {
  using pc::Adapter;
  // The order matters: run() picks an entry by index from the first draw of the input, and the
  // pool of booted machines uses the same index. Inserting or removing an entry makes stored
  // inputs run on other machines.
  static const std::vector<MachineChoice> choices = [] {
    std::vector<MachineChoice> c{
        {"mda", with(Adapter::kMda, 2)},
        {"hercules", with(Adapter::kHercules, 2)},
        {"cga", with(Adapter::kCga, 2)},
        {"ega", with(Adapter::kEgaColour, 2)},
        {"ega-mono", with(Adapter::kEgaMono, 2)},
        {"ega-cga-monitor", with(Adapter::kEgaCgaMonitor, 2)},
        {"mcga", with(Adapter::kMcgaColour, 2)},
        {"mcga-mono", with(Adapter::kMcgaMono, 2)},
        {"mcga-digital", with(Adapter::kMcgaDigital, 2)},
        {"vga", with(Adapter::kVgaColour, 2)},
        {"vga-mono", with(Adapter::kVgaMono, 2)},
        {"vga-50-rows", with(Adapter::kVgaColour, 3, 50)},
        {"vga-28-rows-no-mouse", with(Adapter::kVgaColour, 0, 28)},
        {"ega-43-rows", with(Adapter::kEgaColour, 2, 43)},
        {"vga-mono-50-rows", with(Adapter::kVgaMono, 2, 50)},
        {"vga-desqview", with(Adapter::kVgaColour, 2)},
    };
    // Applies to the last entry, so vga-desqview has to stay at the end of the list or this
    // setting moves to another machine.
    c.back().config.desqview.present = true;
    return c;
  }();
  return choices;
}

// One machine choice: its session, booted once, and the snapshots every input starts from.
struct DriverCallRunner::Prepared {
  // The memory copy is taken before any FN_INIT. It is the reference for check_end_state() even
  // when an input starts from an initialised driver, so the driver has to undo what FN_INIT did as
  // well.
  explicit Prepared(const pc::MachineConfig& config)
      : session(std::make_unique<host::Session>(config)) {
    session->machine().keyboard().set_poll_limit(kPollLimit);
    booted.emplace(*session);
    boot_memory.resize(pc::AddressSpace::kSize);
    for (std::uint32_t i = 0; i < pc::AddressSpace::kSize; ++i)
      boot_memory[i] = session->machine().memory().read8(i);
  }

  // Builds the snapshot for an option string on first use and keeps it, so FN_INIT runs once per
  // machine and option rather than once per input. `which` must be below the size of
  // kStartOptions.
  const host::SessionSnapshot& start(unsigned which) {
    if (which == 0) return *booted;
    std::optional<host::SessionSnapshot>& s = started[which];
    if (!s) {
      // The session still holds whatever the previous input left, so it goes back to the booted
      // state before init() runs; otherwise the new snapshot would carry those leftovers into
      // later inputs.
      booted->restore(*session);
      session->client().init(std::string_view(kStartOptions[which]));
      s.emplace(*session);
    }
    return *s;
  }

  std::unique_ptr<host::Session> session;
  std::optional<host::SessionSnapshot> booted;
  // Slot 0 stays empty, because start(0) hands out `booted` instead.
  std::array<std::optional<host::SessionSnapshot>, kStartOptions.size()> started;
  std::vector<std::uint8_t> boot_memory;
};

// One input on one session.
class DriverCallRunner::Run {
 public:
  Run(DriverCallRunner& runner, Prepared& prepared, ByteSource& in, bool hostile)
      : runner_(runner),
        prepared_(prepared),
        s_(*prepared.session),
        m_(s_.machine()),
        host_(s_.host()),
        in_(in),
        hostile_(hostile) {}

  // Each step takes one byte and looks at its value modulo 16: 0 to 9 make a driver call, 10 to 15
  // an event around the calls, so ten in sixteen byte values are calls. Ends when the input is
  // used up or after kMaxOperations steps.
  void operations() {
    for (unsigned n = 0; n < kMaxOperations && !in_.empty(); ++n) {
      const std::uint8_t op = in_.byte();
      // Only events are narrated here; call() prints its own line with the frame and the outcome.
      if (runner_.narration_ != nullptr && op % 16 >= 10) {
        std::fprintf(runner_.narration_, "event %d\n", op % 16);
      }
      switch (op % 16) {
        case 10:
          m_.advance_ticks(1 + in_.below(8));
          break;
        case 11:
          // A toggle, so a second such event switches the storm off again.
          m_.clock().set_tick_storm(!m_.clock().tick_storm());
          break;
        case 12:
          key_event();
          break;
        case 13:
          mouse_event();
          break;
        case 14:
          host_failure();
          break;
        case 15:
          screen_info_change();
          break;
        default:
          // Gives codes -3 to 37, one beyond each end of the -2 to 36 that have an argument list,
          // so unknown codes are tried too.
          driver_call(static_cast<std::int16_t>(in_.below(41) - 3));
          break;
      }
    }
  }

  // The host's clean-up: windows closed, region blocks given back, then FN_TERMINATE. A close
  // that faults does not keep the host from ending the driver (its exit handler still runs);
  // the first fault is passed on once FN_TERMINATE has run.
  void clean_up() {
    // Injected failures and the tick storm are switched off first, so the closing calls run with a
    // working host and are held to the normal budget.
    host_.clear_failures();
    m_.clock().set_tick_storm(false);
    std::optional<pc::MachineFault> fault;
    // Newest window first, the reverse of the order in which they were opened.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
      if (!it->open) continue;
      try {
        call(host::CallFrame(FN_CLOSE_WINDOW).ptr(it->record));
      } catch (const pc::MachineFault& e) {
        if (!fault) fault = e;
      }
    }
    // Blocks that were saved but not restored belong to the host, which returns them to its arena
    // directly. Without this they would be counted as leaks in check_end_state().
    for (const FarPtr block : regions_)
      host_.arena().release(block);
    regions_.clear();
    // Runs even if the input never initialised the driver. If this call faults, its own fault goes
    // up in place of the stored one.
    call(host::CallFrame(FN_TERMINATE));
    if (fault) throw *fault;
  }

  // Runs after clean_up() and appends to the report. The host's own books are checked for a strict
  // host only, while vectors and memory are compared for both kinds, leaving out what wild
  // pointers lent.
  void check_end_state(RunReport& report) {
    if (!hostile_) {
      for (const std::string& e : host_.errors())
        report.violations.push_back("host error: " + e);
      if (host_.live_blocks() != 0) {
        report.violations.push_back(std::to_string(host_.live_blocks()) +
                                    " blocks left after clean-up and FN_TERMINATE");
      }
      if (host_.live_handles() != 0) {
        report.violations.push_back(std::to_string(host_.live_handles()) +
                                    " handles left after clean-up and FN_TERMINATE");
      }
      if (host_.locked_handle()) report.violations.push_back("a handle is still locked");
    }
    {
      for (std::uint32_t v = 0; v < 256; ++v) {
        // The video BIOS points 1Fh and 43h at the fonts of the mode it last set.
        if (v == 0x1F || v == 0x43) continue;
        // A vector is four bytes, so testing its first and last byte is enough to find a lent
        // window that covers part of it.
        if (lent_to_wild(v * 4) || lent_to_wild(v * 4 + 3)) continue;
        if (m_.memory().read32(v * 4) != read32(prepared_.boot_memory, v * 4)) {
          char buf[96];
          std::snprintf(buf, sizeof buf,
                        "vector %02Xh not restored after FN_TERMINATE: %08X, was %08X", v,
                        m_.memory().read32(v * 4), read32(prepared_.boot_memory, v * 4));
          report.violations.emplace_back(buf);
        }
      }
    }
    // The whole range is compared at once first, and the slow walk over single bytes is left for
    // ranges that differ or whose span comes back with another length.
    for (const Range& r : kUntouchable) {
      const auto span = m_.memory().const_span(r.begin, r.end - r.begin);
      if (span.size() == r.end - r.begin &&
          std::memcmp(span.data(), prepared_.boot_memory.data() + r.begin, span.size()) == 0) {
        continue;
      }
      for (std::uint32_t a = r.begin; a < r.end; ++a) {
        if (m_.memory().read8(a) == prepared_.boot_memory[a] || lent_to_wild(a)) continue;
        // Under DESQview the window's virtual screen is the text video memory.
        const pc::MachineConfig::Desqview& dv = m_.config().desqview;
        if (dv.present && inside_window(a, dv.buffer_segment)) continue;
        char buf[96];
        std::snprintf(buf, sizeof buf, "memory at %05Xh changed, which the host never lent", a);
        report.violations.emplace_back(buf);
        // One report per range: after the first changed address the rest of that range is skipped,
        // so a large overwrite doesn't flood the report.
        break;
      }
    }
  }

  // A fault of the PC that a hostile host brought on itself: its wild pointers lent the vector
  // table or its own service table, and the driver wrote there as told.
  bool host_broke_the_machine() {
    // Testing both ends of the vector table is enough because a lent window of 64 KiB is wider
    // than the 1 KiB table and can't fall between them. The last condition covers a driver that
    // was given some other service table than the host's.
    const std::uint32_t table = host_.services().linear();
    const FarPtr services = state().life.services;
    return hostile_ && (lent_to_wild(0) || lent_to_wild(0x3FF) || lent_to_wild(table) ||
                        lent_to_wild(table + HostMemoryMap::kServicesReservedBytes - 1) ||
                        (!services.is_null() && services != host_.services()));
  }

  std::vector<std::string>& violations() { return violations_; }
  unsigned calls() const { return calls_; }

 private:
  struct Window {
    // The record stays in the list after the window is closed, so a hostile host can pass a stale
    // one again; `open` is what keeps a strict host from doing so.
    FarPtr record;
    bool open = false;
  };

  static std::uint32_t read32(const std::vector<std::uint8_t>& bytes, std::uint32_t at) {
    // Little-endian. The top byte is widened to unsigned before the shift, since shifting a byte
    // of 0x80 or more by 24 as an int would reach the sign bit. Bytes 78 56 34 12 give 0x12345678.
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
  }

  bool lent_to_wild(std::uint32_t linear) const {
    return std::any_of(wild_segments_.begin(), wild_segments_.end(),
                       [linear](std::uint16_t seg) { return inside_window(linear, seg); });
  }

  driver::DriverState& state() { return s_.driver().state(); }

  // --- arguments ---

  std::uint16_t word_argument() {
    // Four equally likely sources: 0 to 89 lands mostly on an 80-column screen and a little
    // beyond, a byte gives 0 to 255, a word gives the full range, and the table gives the
    // boundaries.
    switch (in_.below(4)) {
      case 0:
        return static_cast<std::uint16_t>(in_.below(90));
      case 1:
        return in_.byte();
      case 2:
        return in_.word();
      default:
        return kEdgeWords[in_.below(kEdgeWords.size())];
    }
  }

  // Fresh host memory for one call, filled with bytes of the input (or a fill byte).
  FarPtr lend(std::uint32_t size, bool from_input = false) {
    const std::uint32_t room = HostMemoryMap::kScratchEnd - HostMemoryMap::kScratchBegin - 16;
    // The size is cut to what the scratch area can hold, and a size of 0 still asks the allocator
    // for one byte.
    size = std::min(size, room);
    const FarPtr at = host_.call_scratch().allocate(std::max<std::uint32_t>(size, 1));
    for (std::uint32_t i = 0; i < size; ++i)
      m_.memory().write8(at.plus(i).linear(), from_input ? in_.byte() : 0xA5);
    return at;
  }

  FarPtr wild_pointer() {
    // Within braces the draws run from left to right, so the offset is read from the input before
    // the segment and one input gives the same pointer with every compiler.
    FarPtr p;
    switch (in_.below(4)) {
      case 0:  // anywhere
        p = {in_.word(), in_.word()};
        break;
      case 1:  // the vector table and the BIOS data
        p = {static_cast<std::uint16_t>(in_.word() & 0x7FF), 0};
        break;
      case 2:  // the driver's own data
        p = {static_cast<std::uint16_t>(in_.word() % platform::DriverDataLayout::kSize),
             HostMemoryMap::kDriverSegment};
        break;
      default:  // video memory
        // The four segments are A000h, A800h, B000h and B800h.
        p = {in_.word(), static_cast<std::uint16_t>(0xA000 + 0x800 * in_.below(4))};
        break;
    }
    // The whole 64 KiB window of the segment is noted, not just the address, because the driver
    // may write at any offset from it. The end checks then skip that window.
    if (!p.is_null()) wild_segments_.push_back(p.segment);
    return p;
  }

  // An output or an input record of `size` bytes: lent by a strict host, possibly null or wild
  // from a hostile one. Null is a host's right either way.
  FarPtr pointer_argument(std::uint32_t size, bool from_input = false) {
    // A strict host draws from 0 to 5: one null in six, otherwise lent memory. A hostile one draws
    // from 0 to 7, which adds two wild pointers in eight.
    const unsigned pick = in_.below(hostile_ ? 8 : 6);
    if (pick == 0) return {};
    if (pick >= 6) return wild_pointer();
    return lend(size, from_input);
  }

  FarPtr option_text() {
    // Zero to five letters, with one more byte allocated for the terminating zero.
    const unsigned length = in_.below(6);
    const FarPtr at = host_.call_scratch().allocate(length + 1);
    static constexpr std::string_view kLetters = "FPGMfpgmx ";
    for (unsigned i = 0; i < length; ++i)
      m_.memory().write8(at.plus(i).linear(),
                         static_cast<std::uint8_t>(kLetters[in_.below(kLetters.size())]));
    m_.memory().write8(at.plus(length).linear(), 0);
    return at;
  }

  FarPtr window_record() {
    // Strict hosts get the record of an open window, or null when there is none. Hostile ones may
    // also get null, a wild pointer or the record of a closed window.
    if (hostile_ && in_.below(4) == 0) return in_.below(2) == 0 ? FarPtr{} : wild_pointer();
    std::vector<Window*> usable;
    for (Window& w : windows_)
      if (hostile_ || w.open) usable.push_back(&w);
    if (usable.empty()) return {};
    return usable[in_.below(static_cast<unsigned>(usable.size()))]->record;
  }

  // --- one driver call ---

  void driver_call(std::int16_t code) {
    // Ends the loan of everything lent to the previous call, so this has to come before the first
    // argument is drawn.
    host_.call_scratch().reset();
    host::CallFrame frame(code);
    std::optional<FarPtr> measured_out;  // size_out of FN_MEASURE_WINDOW
    std::optional<FarPtr> block_out;     // block_out of FN_SAVE_REGION
    std::optional<std::size_t> region_taken;
    Window* closing = nullptr;
    switch (code) {
      case FN_INIT: {
        const FarPtr options = in_.below(4) == 0 ? FarPtr{} : option_text();
        const FarPtr services = (hostile_ && in_.below(4) == 0) ? FarPtr{} : host_.services();
        frame.ptr(options).ptr(services).ptr(pointer_argument(4));
        break;
      }
      case FN_GET_SCREEN_INFO:
      case FN_GET_KEY:
      case FN_KEY_READY:
      case FN_IMAGE_LOST:
        // A blocking read with an empty buffer would give up and end the input early, so a strict
        // host puts a key there first.
        if (code == FN_GET_KEY && !hostile_ && m_.keyboard().buffered() == 0) {
          m_.keyboard().type_text("k");
        }
        frame.ptr(pointer_argument(4));
        break;
      case FN_MOUSE_STATE:
        frame.ptr(pointer_argument(MouseStateRecord::kSize));
        break;
      case FN_MOUSE_CLICK:
        frame.ptr(pointer_argument(MouseClickRecord::kSize));
        break;
      case FN_MOUSE_SHAPE:
        frame.ptr(pointer_argument(64, true));
        break;
      case FN_ADJUST_ATTR:
        frame.ptr(pointer_argument(2, true));
        break;
      case FN_ATTRS_DIFFER:
        frame.ptr(pointer_argument(2)).word(word_argument()).word(word_argument());
        break;
      case FN_ATTR_VISIBLE:
        frame.ptr(pointer_argument(2)).word(word_argument());
        break;
      case FN_WRITE_TEXT: {
        const std::uint16_t col = word_argument(), row = word_argument(), count = word_argument();
        frame.word(col).word(row).word(count);
        // A count is signed here: 0xFFFF is -1 and lends a buffer of size 0, not 65535 bytes.
        frame.ptr(pointer_argument(static_cast<std::int16_t>(count) > 0 ? count : 0, true));
        frame.word(word_argument());
        break;
      }
      case FN_READ_TEXT: {
        const std::uint16_t col = word_argument(), row = word_argument();
        // The cut below has to happen before the count goes into the frame, so that the driver is
        // told the same number as is lent: 0x7FFF becomes 0x0FFF.
        std::uint16_t count = word_argument();
        // A strict host lends as many bytes as it asks for.
        if (!hostile_ && static_cast<std::int16_t>(count) > 0x3000) count &= 0x0FFF;
        frame.word(col).word(row).word(count);
        frame.ptr(pointer_argument(static_cast<std::int16_t>(count) > 0 ? count : 0));
        break;
      }
      case FN_MEASURE_WINDOW:
        for (int i = 0; i < 5; ++i)
          frame.word(word_argument());
        // Kept so that the size can be read back from memory once the call has returned.
        measured_out = pointer_argument(4);
        frame.ptr(*measured_out);
        break;
      case FN_OPEN_WINDOW: {
        // The draw is made even if a new record replaces the result. A strict host needs a
        // measured size below 0x8000 that fits the program's memory; without one, no call is made.
        FarPtr record = window_record();
        if (!hostile_ || in_.below(2) == 0) {
          // A record for the last measured plan, in the host's own memory.
          const std::uint32_t size = last_measure_.value_or(0);
          if (size != 0 && size < 0x8000 && program_room(size)) {
            record = host_.program_alloc(size);
            // Entered as open before the call, so clean_up() closes the window even if
            // FN_OPEN_WINDOW faults.
            windows_.push_back({record, true});
          } else if (!hostile_) {
            return;
          }
        }
        frame.ptr(record).word(word_argument());
        break;
      }
      case FN_SWAP_WINDOW:
      case FN_CLOSE_WINDOW: {
        const FarPtr record = window_record();
        if (!hostile_ && record.is_null()) return;
        if (code == FN_CLOSE_WINDOW) {
          // This pointer into windows_ is used again after the call, which holds because nothing
          // adds to the list in between.
          for (Window& w : windows_)
            if (w.record == record && w.open) closing = &w;
        }
        frame.ptr(record);
        break;
      }
      case FN_DRAW_IMAGE:
        for (int i = 0; i < 4; ++i)
          frame.word(word_argument());
        frame.ptr(pointer_argument(0x1000, true));
        break;
      case FN_SAVE_REGION:
        for (int i = 0; i < 4; ++i)
          frame.word(word_argument());
        block_out = pointer_argument(4);
        frame.ptr(*block_out);
        break;
      case FN_RESTORE_REGION: {
        FarPtr block{};
        if (!regions_.empty() && (!hostile_ || in_.below(3) != 0)) {
          // Only the index is noted here. The entry is removed after the call has returned, so a
          // fault leaves the block in the list for clean_up() to release.
          region_taken = in_.below(static_cast<unsigned>(regions_.size()));
          block = regions_[*region_taken];
        } else if (hostile_) {
          block = in_.below(2) == 0 ? FarPtr{} : wild_pointer();
        } else {
          return;
        }
        frame.ptr(block).word(word_argument()).word(word_argument());
        break;
      }
      case FN_GET_COLOR:
      case FN_SET_COLOR:
        frame.word(word_argument()).ptr(pointer_argument(ColourTriple::kSize, true));
        break;
      default:
        // Only words are filled in, so a function code with a pointer argument needs a case of its
        // own above, or its frame comes out too short.
        for (const char kind : function_arguments(code)) {
          if (kind == 'w') frame.word(word_argument());
        }
        break;
    }
    // Copied into a vector so that a hostile host can change the length. A frame of 4 words may
    // become any length from 0 to 6, with added words set to 0.
    std::vector<std::uint16_t> words(frame.words().begin(), frame.words().end());
    if (hostile_ && in_.below(8) == 0) {
      // A frame of the wrong length: missing words read as 0, so a cut pointer keeps its
      // offset with segment 0, which lends the bottom 64 KiB.
      words.resize(in_.below(static_cast<unsigned>(words.size()) + 3));
      if (words.size() < frame.words().size()) wild_segments_.push_back(0);
    }
    call(words, code);

    // The plan is the last measure's; a host that did not ask for its size cannot size a record.
    if (measured_out) {
      // The old size is dropped first: after a measure with a null output there is no size, and a
      // strict host then opens no window until it measures again.
      last_measure_.reset();
      if (!measured_out->is_null()) last_measure_ = m_.memory().read32(measured_out->linear());
    }
    if (block_out && !block_out->is_null()) {
      // The four bytes may be anything, for instance the 0xA5 fill from lend(), so a value joins
      // the list only if the arena knows it as a block.
      const FarPtr block = FarPtr::from_packed(m_.memory().read32(block_out->linear()));
      if (!block.is_null() && host_.arena().size_of(block)) regions_.push_back(block);
    }
    if (region_taken) regions_.erase(regions_.begin() + static_cast<std::ptrdiff_t>(*region_taken));
    if (closing != nullptr) closing->open = false;
  }

  bool program_room(std::uint32_t size) { return host_.program_room() >= size + 16; }

  void call(const host::CallFrame& frame) {
    std::vector<std::uint16_t> words(frame.words().begin(), frame.words().end());
    call(words, frame.code());
  }

  void call(std::span<const std::uint16_t> words, std::int16_t code) {
    // Counted before the driver runs, so a call that faults is included.
    ++calls_;
    const bool storm = m_.clock().tick_storm();
    // The size is taken before and after the call and the larger value of each field is used,
    // since a call can change the screen and may do work on the old one as well as the new.
    const ScreenSize before = screen_size();
    const std::uint64_t start = m_.clock().now_ns();
    s_.client().call(words);
    // Door operations are not counted directly: one operation is one step of virtual time, so the
    // elapsed time divided by the step gives their number.
    const std::uint64_t operations = (m_.clock().now_ns() - start) / pc::VirtualClock::kStepNs;
    if (runner_.narration_ != nullptr) {
      std::fprintf(runner_.narration_, "call %d:", code);
      for (const std::uint16_t w : words)
        std::fprintf(runner_.narration_, " %04X", w);
      std::fprintf(runner_.narration_, " -> %d, %llu operations, %zu blocks, %zu handles\n",
                   s_.client().status(), static_cast<unsigned long long>(operations),
                   host_.live_blocks(), host_.live_handles());
    }
    const ScreenSize after = screen_size();
    const ScreenSize size{std::max(before.image_cells, after.image_cells),
                          std::max(before.text_cells, after.text_cells),
                          std::max(before.cell_lines, after.cell_lines)};
    if (code >= -3 && code <= 37) {
      // Codes -3 to 37 map to slots 0 to 40. Calls under a tick storm are left out, as the
      // handler's extra operations would hide the call's own maximum.
      std::uint64_t& most = runner_.most_operations_[static_cast<std::size_t>(code + 3)];
      if (!storm) most = std::max(most, operations);
    }
    // For a code with a fixed amount of work the normal budget is 1000. In a storm with 16 cell
    // lines the handler adds 2 + 32 + 4 = 38 operations to each one, so the limit becomes 1000 *
    // 39 = 39000.
    const std::uint64_t budget = storm ? storm_call_budget(code, size) : call_budget(code, size);
    if (operations > budget) {
      char buf[160];
      std::snprintf(buf, sizeof buf,
                    "call %d took %llu door operations, over its budget of %llu (%u image cells)",
                    code, static_cast<unsigned long long>(operations),
                    static_cast<unsigned long long>(budget), size.image_cells);
      violations_.emplace_back(buf);
    }
  }

  ScreenSize screen_size() {
    driver::DriverState& st = state();
    return {std::uint32_t{st.display.max_cols} * st.display.max_rows,
            std::uint32_t{st.display.text_cols} * st.display.text_rows,
            st.graphics.tables.cell_lines};
  }

  // --- events around the calls ---

  void key_event() {
    pc::Keyboard& k = m_.keyboard();
    switch (in_.below(6)) {
      case 0:
        // 0x20 to 0x7E, the printable ASCII characters.
        k.type_text(std::string(1, static_cast<char>(0x20 + in_.below(0x5F))));
        break;
      case 1:
        k.press_named(kKeyNames[in_.below(kKeyNames.size())]);
        break;
      case 2:
        k.ctrl_break();
        break;
      case 3:
        k.ctrl_c();
        break;
      case 4: {
        const std::array<std::uint8_t, 2> codes{in_.byte(), in_.byte()};
        k.send_scan_codes(codes);
        break;
      }
      default:
        k.type_alt_number(in_.byte());
        break;
    }
  }

  void mouse_event() {
    pc::MouseDriver& mouse = m_.mouse();
    // Returns before drawing anything, so on a machine without a mouse the event uses up just its
    // operation byte.
    if (!mouse.present()) return;
    // The values 1, 2 and 4, so a third button is also pressed on machines set up with two.
    const auto button = static_cast<pc::MouseButton>(1u << in_.below(3));
    switch (in_.below(4)) {
      case 0:
        // The ranges go past an 80 x 50 text screen here, and past 640 x 480 pixels below, to try
        // positions off the screen.
        mouse.move_to_cell(in_.below(100), in_.below(60));
        break;
      case 1:
        mouse.move_to_pixel(in_.word() % 700, in_.word() % 500);
        break;
      case 2:
        mouse.press(button);
        break;
      default:
        mouse.release(button);
        break;
    }
  }

  void host_failure() {
    switch (in_.below(4)) {
      case 0:
        host_.fail_alloc_call(1 + in_.below(3));
        break;
      case 1:
        host_.fail_handle_alloc_from(1 + in_.below(4));
        break;
      case 2:
        host_.fail_next_handle_lock();
        break;
      default:
        host_.clear_failures();
        break;
    }
  }

  // The host may change fields of ScreenInfo and call FN_INIT again.
  void screen_info_change() {
    const FarPtr info = state().info.address();
    // Even offsets from 0 to 26, so one whole 16-bit field is overwritten. Offsets 2 and 4 are the
    // columns and rows that the menu example reads.
    const auto field = static_cast<std::uint16_t>(2 * in_.below(14));
    m_.memory().write16(info.plus(field).linear(), word_argument());
  }

  DriverCallRunner& runner_;
  Prepared& prepared_;
  host::Session& s_;
  pc::Machine& m_;
  host::ReferenceHost& host_;
  ByteSource& in_;
  bool hostile_;
  std::vector<Window> windows_;
  std::vector<FarPtr> regions_;
  std::optional<std::uint32_t> last_measure_;
  // Kept for the whole input, not per call, because the driver may hold on to a pointer and write
  // through it in a later call.
  std::vector<std::uint16_t> wild_segments_;
  std::vector<std::string> violations_;
  unsigned calls_ = 0;
};

// Defined here because the pool's owning pointers need the complete Prepared type, which this file
// defines.
DriverCallRunner::DriverCallRunner() = default;
DriverCallRunner::~DriverCallRunner() = default;

// Boots a machine the first time an input asks for it. Growing the pool moves the pointers but not
// the objects, so references handed out earlier stay valid.
DriverCallRunner::Prepared& DriverCallRunner::prepared(unsigned choice) {
  if (pool_.size() <= choice) pool_.resize(choice + 1);
  if (!pool_[choice]) pool_[choice] = std::make_unique<Prepared>(machine_choices()[choice].config);
  return *pool_[choice];
}

RunReport DriverCallRunner::run(std::span<const std::uint8_t> input) {
  ByteSource in(input);
  const unsigned choice = in.below(static_cast<unsigned>(machine_choices().size()));
  // Bit 0 makes the host hostile, bits 1 and 2 pick the start option, bit 3 starts with a tick
  // storm. 0x0D means hostile, option 2 ("G") and a storm.
  const std::uint8_t flags = in.byte();
  const bool hostile = (flags & 1) != 0;
  Prepared& p = prepared(choice);
  p.start((flags >> 1) & 3).restore(*p.session);
  // Set after the restore and in both directions, so a storm left on by an earlier input doesn't
  // carry over.
  p.session->machine().clock().set_tick_storm((flags & 8) != 0);

  RunReport report;
  Run run(*this, p, in, hostile);
  try {
    run.operations();
  } catch (const pc::InputExhausted& e) {
    report.ended_early = e.what();
  } catch (const pc::MachineFault& e) {
    // DOS ends a program whose Ctrl+C reaches an unhooked interrupt 23h; with the driver's
    // handler in place that must not happen.
    const bool hooked = !p.session->driver().state().life.old_ctrl_c_vector.is_null();
    // Matches the start of the fault's message, so rewording that message would turn an expected
    // program end into a violation.
    if ((std::string_view(e.what()).starts_with("Ctrl+C") && !hooked) ||
        run.host_broke_the_machine()) {
      report.ended_early = e.what();
    } else {
      run.violations().push_back(std::string("machine fault: ") + e.what());
    }
  }
  try {
    // Runs after a fault too, since the host still has to end the driver before the end state can
    // be compared.
    run.clean_up();
  } catch (const pc::MachineFault& e) {
    if (!run.host_broke_the_machine()) {
      run.violations().push_back(std::string("machine fault in the clean-up: ") + e.what());
    }
  }
  report.calls = run.calls();
  // Has to come before check_end_state(), which appends to the report; assigned afterwards, this
  // would overwrite its findings.
  report.violations = std::move(run.violations());
  run.check_end_state(report);
  return report;
}

// The caller passes the runner in so that booted machines are reused from input to input. Broken
// rules are all printed before the abort, which is what a fuzzing engine sees as a crash.
int driver_calls_one_input(DriverCallRunner& runner, const std::uint8_t* data, std::size_t size) {
  const RunReport report = runner.run(std::span<const std::uint8_t>(data, size));
  if (report.violations.empty()) return 0;
  for (const std::string& v : report.violations)
    std::fprintf(stderr, "invariant broken: %s\n", v.c_str());
  std::abort();
}

}  // namespace pcscreen::fuzz
