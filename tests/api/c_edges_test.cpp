// SPDX-License-Identifier: MIT
// The C interface at its edges, as a program written against pcscreen.h meets them: every
// function that copies a text into the caller's buffer, with a buffer of exactly the size, one
// byte less and none; the profile's fields at and past their limits; and the frame-size error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pcscreen/pcscreen.h"

namespace {

struct SessionDeleter {
  void operator()(pcscreen_session* s) const { pcscreen_destroy(s); }
};
using SessionPtr = std::unique_ptr<pcscreen_session, SessionDeleter>;

SessionPtr create(const pcscreen_profile* profile) {
  pcscreen_session* s = nullptr;
  EXPECT_EQ(pcscreen_create(profile, &s), PCSCREEN_OK) << pcscreen_last_message(s);
  return SessionPtr(s);
}

// --- texts copied into the caller's buffer ---

struct TextCopy {
  const char* name;
  // Readies the session so that there is a text to copy.
  std::function<void(pcscreen_session*)> ready;
  // Copies it; `needed` is null for the functions that do not report a size.
  std::function<int(pcscreen_session*, char*, size_t, size_t*)> copy;
  bool reports_needed;
};

void PrintTo(const TextCopy& c, std::ostream* os) {
  *os << c.name;
}

void start_with_text(pcscreen_session* s) {
  ASSERT_EQ(pcscreen_init(s, ""), PCSCREEN_OK);
  const char text[] = "edges";
  ASSERT_EQ(pcscreen_write_text(s, 3, 2, text, 5, 0x1700), PCSCREEN_OK);
}

const TextCopy kTextCopies[] = {
    {"DriverVersion", [](pcscreen_session* s) { ASSERT_EQ(pcscreen_init(s, ""), PCSCREEN_OK); },
     [](pcscreen_session* s, char* text, size_t size, size_t*) {
       return pcscreen_driver_version(s, text, size);
     },
     false},
    {"HostError",
     [](pcscreen_session* s) {
       // Giving back a block that was never handed out is a misuse the host records.
       ASSERT_EQ(pcscreen_far_free(s, pcscreen_far_ptr{0, 0x1234}), PCSCREEN_E_BAD_ARGUMENT);
     },
     [](pcscreen_session* s, char* text, size_t size, size_t*) {
       return pcscreen_host_error(s, 0, text, size);
     },
     false},
    {"ScreenText", start_with_text,
     [](pcscreen_session* s, char* text, size_t size, size_t* needed) {
       return pcscreen_screen_text(s, PCSCREEN_SCREEN_NOW, text, size, needed);
     },
     true},
    {"ScreenAnsi", start_with_text,
     [](pcscreen_session* s, char* text, size_t size, size_t* needed) {
       return pcscreen_screen_ansi(s, PCSCREEN_SCREEN_NOW, PCSCREEN_COLOURS_16, text, size, needed);
     },
     true},
};

class TextCopies : public ::testing::TestWithParam<TextCopy> {};

constexpr char kGuard = '\x5A';

TEST_P(TextCopies, FitExactlyAndRefuseOneByteLessOrNoBuffer) {
  const TextCopy& c = GetParam();
  const SessionPtr s = create(nullptr);
  c.ready(s.get());
  std::vector<char> roomy(65536, kGuard);
  ASSERT_EQ(c.copy(s.get(), roomy.data(), roomy.size(), nullptr), PCSCREEN_OK);
  const std::string text(roomy.data());
  ASSERT_FALSE(text.empty());
  const size_t size = text.size() + 1;

  // Exactly the size: the whole text and its zero, and not a byte past it.
  std::vector<char> exact(size + 4, kGuard);
  size_t needed = 0;
  ASSERT_EQ(c.copy(s.get(), exact.data(), size, &needed), PCSCREEN_OK)
      << pcscreen_last_message(s.get());
  EXPECT_EQ(std::string(exact.data(), size), text + '\0');
  EXPECT_EQ(std::string(exact.data() + size, 4), std::string(4, kGuard));
  if (c.reports_needed) {
    EXPECT_EQ(needed, size);
  }

  // One byte less, and no room at all: refused, and nothing written.
  for (const size_t small : {size - 1, size_t{0}}) {
    std::vector<char> cut(size + 4, kGuard);
    needed = 0;
    EXPECT_EQ(c.copy(s.get(), cut.data(), small, &needed), PCSCREEN_E_BUFFER_TOO_SMALL) << small;
    EXPECT_EQ(std::string(cut.begin(), cut.end()), std::string(size + 4, kGuard)) << small;
    if (c.reports_needed) {
      EXPECT_EQ(needed, size) << small;
    }
  }
  // No buffer: a null pointer is refused; with a size of 0 it asks only for the size.
  EXPECT_EQ(c.copy(s.get(), nullptr, size, nullptr), PCSCREEN_E_NULL_ARGUMENT);
  if (c.reports_needed) {
    needed = 0;
    EXPECT_EQ(c.copy(s.get(), nullptr, 0, &needed), PCSCREEN_E_BUFFER_TOO_SMALL);
    EXPECT_EQ(needed, size);
  }
}

INSTANTIATE_TEST_SUITE_P(Functions, TextCopies, ::testing::ValuesIn(kTextCopies),
                         [](const ::testing::TestParamInfo<TextCopy>& param) {
                           return std::string(param.param.name);
                         });

// The texts of the screen hold what the program wrote, and each host error its own message.
TEST(TextCopiesContent, AreTheScreenAndTheMessages) {
  const SessionPtr s = create(nullptr);
  start_with_text(s.get());
  char text[8192];
  ASSERT_EQ(pcscreen_screen_text(s.get(), PCSCREEN_SCREEN_NOW, text, sizeof text, nullptr),
            PCSCREEN_OK);
  EXPECT_EQ(std::string(text), "\n\n   edges\n" + std::string(22, '\n'));
  ASSERT_EQ(pcscreen_driver_version(s.get(), text, sizeof text), PCSCREEN_OK);
  EXPECT_STREQ(text, "2.03");

  ASSERT_EQ(pcscreen_far_free(s.get(), pcscreen_far_ptr{0, 0x1234}), PCSCREEN_E_BAD_ARGUMENT);
  pcscreen_far_ptr block{};
  ASSERT_EQ(pcscreen_far_alloc(s.get(), 64, &block), PCSCREEN_OK);
  ASSERT_EQ(pcscreen_far_free(s.get(), block), PCSCREEN_OK);
  ASSERT_EQ(pcscreen_far_free(s.get(), block), PCSCREEN_E_BAD_ARGUMENT);
  pcscreen_host_report report{};
  ASSERT_EQ(pcscreen_host_report_get(s.get(), &report), PCSCREEN_OK);
  ASSERT_EQ(report.errors, 2u);
  char first[512];
  char second[512];
  ASSERT_EQ(pcscreen_host_error(s.get(), 0, first, sizeof first), PCSCREEN_OK);
  ASSERT_EQ(pcscreen_host_error(s.get(), 1, second, sizeof second), PCSCREEN_OK);
  EXPECT_NE(std::string(first).find("1234"), std::string::npos) << first;
  EXPECT_NE(std::string(first), std::string(second));
  EXPECT_EQ(pcscreen_host_error(s.get(), 2, first, sizeof first), PCSCREEN_E_BAD_ARGUMENT);
}

// --- the profile ---

struct RowsCase {
  int adapter;
  const char* name;
  std::vector<int> rows_shown;  // besides 25
};

void PrintTo(const RowsCase& c, std::ostream* os) {
  *os << c.name;
}

const RowsCase kRowsCases[] = {
    {PCSCREEN_ADAPTER_VGA, "Vga", {28, 43, 50}},
    {PCSCREEN_ADAPTER_VGA_MONO, "VgaMono", {28, 43, 50}},
    {PCSCREEN_ADAPTER_MDA, "Mda", {}},
    {PCSCREEN_ADAPTER_HERCULES, "Hercules", {}},
    {PCSCREEN_ADAPTER_CGA, "Cga", {}},
    {PCSCREEN_ADAPTER_EGA, "Ega", {43}},
    {PCSCREEN_ADAPTER_EGA_MONO, "EgaMono", {43}},
    // The EGA on a 200-line monitor has no 350-line mode, so no 43 rows.
    {PCSCREEN_ADAPTER_EGA_CGA, "EgaCga", {}},
    {PCSCREEN_ADAPTER_MCGA, "Mcga", {}},
    {PCSCREEN_ADAPTER_MCGA_MONO, "McgaMono", {}},
    {PCSCREEN_ADAPTER_MCGA_DIGITAL, "McgaDigital", {}},
};

class ProfileRows : public ::testing::TestWithParam<RowsCase> {};

// Every adapter takes 25 rows (also as 0) and the rows it has a text mode for, which the
// driver then finds; every other count is refused with a message naming it.
TEST_P(ProfileRows, AreTheTextModesOfTheAdapter) {
  const RowsCase& c = GetParam();
  for (const int rows : {0, 24, 25, 26, 27, 28, 29, 42, 43, 44, 49, 50, 51}) {
    pcscreen_profile profile{};
    profile.adapter = c.adapter;
    profile.rows = rows;
    const bool shown =
        rows == 0 || rows == 25 ||
        std::find(c.rows_shown.begin(), c.rows_shown.end(), rows) != c.rows_shown.end();
    pcscreen_session* raw = nullptr;
    const int error = pcscreen_create(&profile, &raw);
    const SessionPtr s(raw);
    if (!shown) {
      EXPECT_EQ(error, PCSCREEN_E_BAD_ARGUMENT) << rows << " rows";
      EXPECT_EQ(raw, nullptr);
      continue;
    }
    ASSERT_EQ(error, PCSCREEN_OK) << rows << " rows";
    ASSERT_EQ(pcscreen_init(s.get(), ""), PCSCREEN_OK);
    pcscreen_screen_info info{};
    ASSERT_EQ(pcscreen_get_screen_info(s.get(), nullptr, &info), PCSCREEN_OK);
    EXPECT_EQ(info.rows, rows == 0 ? 25 : rows);
    EXPECT_EQ(info.columns, 80);
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, ProfileRows, ::testing::ValuesIn(kRowsCases),
                         [](const ::testing::TestParamInfo<RowsCase>& param) {
                           return std::string(param.param.name);
                         });

TEST(ProfileFields, MouseButtonsAndAdaptersOutOfRangeAreRefused) {
  const struct {
    int adapter;
    int mouse_buttons;
    int error;
  } cases[] = {
      {PCSCREEN_ADAPTER_VGA, 0, PCSCREEN_OK},
      {PCSCREEN_ADAPTER_VGA, 1, PCSCREEN_E_BAD_ARGUMENT},
      {PCSCREEN_ADAPTER_VGA, 2, PCSCREEN_OK},
      {PCSCREEN_ADAPTER_VGA, 3, PCSCREEN_OK},
      {PCSCREEN_ADAPTER_VGA, 4, PCSCREEN_E_BAD_ARGUMENT},
      {PCSCREEN_ADAPTER_VGA, -1, PCSCREEN_E_BAD_ARGUMENT},
      {PCSCREEN_ADAPTER_MCGA_DIGITAL, 0, PCSCREEN_OK},
      {PCSCREEN_ADAPTER_MCGA_DIGITAL + 1, 0, PCSCREEN_E_BAD_ARGUMENT},
      {-1, 0, PCSCREEN_E_BAD_ARGUMENT},
  };
  for (const auto& c : cases) {
    pcscreen_profile profile{};
    profile.adapter = c.adapter;
    profile.mouse_buttons = c.mouse_buttons;
    pcscreen_session* raw = nullptr;
    EXPECT_EQ(pcscreen_create(&profile, &raw), c.error)
        << "adapter " << c.adapter << ", " << c.mouse_buttons << " buttons";
    const SessionPtr s(raw);
    if (c.error != PCSCREEN_OK) continue;
    // Started with the mouse, the mouse functions answer only when there is one.
    ASSERT_EQ(pcscreen_init(s.get(), "M"), PCSCREEN_OK);
    pcscreen_mouse_state_record state{};
    EXPECT_EQ(pcscreen_mouse_state(s.get(), &state),
              c.mouse_buttons == 0 ? PCSCREEN_E_UNAVAILABLE : PCSCREEN_OK);
  }
}

// Text windows over a graphics window keep the pixels under them in the host's handle blocks:
// as many windows as the profile gives handles get theirs, the next one loses its pixels.
TEST(ProfileFields, TheHandleCountIsWhatTheHostHandsOut) {
  for (const std::uint16_t handles : {1, 2, 3}) {
    pcscreen_profile profile{};
    profile.handle_count = handles;
    const SessionPtr s = create(&profile);
    ASSERT_EQ(pcscreen_init(s.get(), ""), PCSCREEN_OK);
    uint32_t size = 0;
    pcscreen_far_ptr base{};
    ASSERT_EQ(pcscreen_measure_window(s.get(), 0, 0, 80, 25, 4, &size), PCSCREEN_OK);
    ASSERT_EQ(pcscreen_far_alloc(s.get(), size, &base), PCSCREEN_OK);
    ASSERT_EQ(pcscreen_open_window(s.get(), base, 0x0700), PCSCREEN_OK);
    ASSERT_EQ(pcscreen_swap_window(s.get(), base), PCSCREEN_OK);
    for (int n = 1; n <= handles + 1; ++n) {
      pcscreen_far_ptr record{};
      ASSERT_EQ(pcscreen_measure_window(s.get(), static_cast<uint16_t>(2 * n), 2, 8, 2, 0, &size),
                PCSCREEN_OK);
      ASSERT_EQ(pcscreen_far_alloc(s.get(), size, &record), PCSCREEN_OK);
      ASSERT_EQ(pcscreen_open_window(s.get(), record, 0x7000), PCSCREEN_OK);
      pcscreen_window_header header{};
      ASSERT_EQ(pcscreen_far_read_window(s.get(), record, &header), PCSCREEN_OK);
      ASSERT_EQ(header.chunk_count, 1);
      EXPECT_EQ(header.state, n <= handles ? PCSCREEN_WS_PIXELS_SAVED : PCSCREEN_WS_PIXELS_LOST)
          << "window " << n << " of a host with " << handles << " handles";
    }
    pcscreen_host_report report{};
    ASSERT_EQ(pcscreen_host_report_get(s.get(), &report), PCSCREEN_OK);
    EXPECT_EQ(report.live_handles, handles);
  }
}

// A frame shorter than its code's arguments is refused before the driver sees it, and the
// message counts the words the code needs and the words the frame has.
TEST(Frames, TooShortNameBothCounts) {
  const SessionPtr s = create(nullptr);
  ASSERT_EQ(pcscreen_init(s.get(), ""), PCSCREEN_OK);
  const struct {
    std::vector<uint16_t> frame;
    const char* needs;
    const char* has;
  } cases[] = {
      {{PCSCREEN_FN_WRITE_TEXT, 2, 3, 5, 0, 0}, "takes 6 argument words", "the frame has 5"},
      {{PCSCREEN_FN_WRITE_TEXT}, "takes 6 argument words", "the frame has 0"},
      {{PCSCREEN_FN_SET_CURSOR, 1}, "takes 2 argument words", "the frame has 1"},
  };
  for (const auto& c : cases) {
    int16_t status = 99;
    EXPECT_EQ(pcscreen_call(s.get(), c.frame.data(), c.frame.size(), &status),
              PCSCREEN_E_BAD_ARGUMENT);
    const std::string message = pcscreen_last_message(s.get());
    EXPECT_NE(message.find(c.needs), std::string::npos) << message;
    EXPECT_NE(message.find(c.has), std::string::npos) << message;
  }
  // A frame of exactly the code's arguments is the driver's.
  const uint16_t set_cursor[] = {PCSCREEN_FN_SET_CURSOR, 1, 1};
  int16_t status = 99;
  EXPECT_EQ(pcscreen_call(s.get(), set_cursor, 3, &status), PCSCREEN_OK);
  EXPECT_EQ(status, 0);
}

// --- input ---

struct SourceCalls {
  std::vector<int> waits;
};

int press_a_when_waiting(void* user, pcscreen_session* s, int wait) {
  static_cast<SourceCalls*>(user)->waits.push_back(wait);
  if (wait == 0) return 1;  // nothing now, but more may come
  return pcscreen_press_key(s, "a") == PCSCREEN_OK ? 1 : 0;
}

// A key source hears whether the program polls or waits, and what it presses is read.
TEST(KeySource, IsToldWhetherTheReadWaits) {
  const SessionPtr s = create(nullptr);
  ASSERT_EQ(pcscreen_init(s.get(), ""), PCSCREEN_OK);
  SourceCalls calls;
  ASSERT_EQ(pcscreen_set_key_source(s.get(), press_a_when_waiting, &calls), PCSCREEN_OK);
  int ready = -1;
  ASSERT_EQ(pcscreen_key_ready(s.get(), &ready), PCSCREEN_OK);
  EXPECT_EQ(ready, 0);
  ASSERT_FALSE(calls.waits.empty());
  EXPECT_EQ(calls.waits.front(), 0) << "a poll does not wait";
  calls.waits.clear();
  uint16_t key = 0;
  ASSERT_EQ(pcscreen_get_key(s.get(), &key), PCSCREEN_OK);
  EXPECT_EQ(key, 'a');
  ASSERT_FALSE(calls.waits.empty());
  EXPECT_EQ(calls.waits.back(), 1) << "a key read waits";
}

// The handle blocks are of the profile's size: smaller blocks hold fewer rows of a window's
// pixels each, and a block too small for one row keeps none.
TEST(ProfileFields, TheChunkSizeIsThatOfTheHandleBlocks) {
  struct Seen {
    uint16_t state;
    uint16_t rows_per_chunk;
  };
  const auto window_over_graphics = [](uint16_t chunk_bytes) {
    pcscreen_profile profile{};
    profile.chunk_bytes = chunk_bytes;
    const SessionPtr s = create(&profile);
    EXPECT_EQ(pcscreen_init(s.get(), ""), PCSCREEN_OK);
    uint32_t size = 0;
    pcscreen_far_ptr base{};
    pcscreen_far_ptr record{};
    EXPECT_EQ(pcscreen_measure_window(s.get(), 0, 0, 80, 25, 4, &size), PCSCREEN_OK);
    EXPECT_EQ(pcscreen_far_alloc(s.get(), size, &base), PCSCREEN_OK);
    EXPECT_EQ(pcscreen_open_window(s.get(), base, 0x0700), PCSCREEN_OK);
    EXPECT_EQ(pcscreen_swap_window(s.get(), base), PCSCREEN_OK);
    EXPECT_EQ(pcscreen_measure_window(s.get(), 10, 5, 40, 10, 0, &size), PCSCREEN_OK);
    EXPECT_EQ(pcscreen_far_alloc(s.get(), size, &record), PCSCREEN_OK);
    EXPECT_EQ(pcscreen_open_window(s.get(), record, 0x7000), PCSCREEN_OK);
    pcscreen_window_header header{};
    EXPECT_EQ(pcscreen_far_read_window(s.get(), record, &header), PCSCREEN_OK);
    return Seen{header.state, header.rows_per_chunk};
  };
  const Seen standard = window_over_graphics(0);
  const Seen small = window_over_graphics(4000);
  const Seen tiny = window_over_graphics(1024);
  EXPECT_EQ(standard.state, PCSCREEN_WS_PIXELS_SAVED);
  EXPECT_EQ(small.state, PCSCREEN_WS_PIXELS_SAVED);
  EXPECT_GE(small.rows_per_chunk, 1);
  EXPECT_LT(small.rows_per_chunk, standard.rows_per_chunk);
  EXPECT_EQ(tiny.state, PCSCREEN_WS_PIXELS_LOST);
}

// The mouse takes the buttons and cells there are and refuses the others.
TEST(MouseInput, TakesItsButtonsAndCellsAndRefusesOthers) {
  pcscreen_profile profile{};
  profile.mouse_buttons = 3;
  const SessionPtr s = create(&profile);
  ASSERT_EQ(pcscreen_init(s.get(), "M"), PCSCREEN_OK);
  for (const int button : {1, 2, 4}) {
    EXPECT_EQ(pcscreen_mouse_button(s.get(), button, 1), PCSCREEN_OK) << button;
    pcscreen_mouse_state_record state{};
    ASSERT_EQ(pcscreen_mouse_state(s.get(), &state), PCSCREEN_OK);
    EXPECT_EQ(state.buttons & button, button) << button;
    EXPECT_EQ(pcscreen_mouse_button(s.get(), button, 0), PCSCREEN_OK) << button;
  }
  for (const int button : {0, 3, 5, 8})
    EXPECT_EQ(pcscreen_mouse_button(s.get(), button, 1), PCSCREEN_E_BAD_ARGUMENT) << button;
  EXPECT_EQ(pcscreen_move_mouse(s.get(), 0, 0), PCSCREEN_OK);
  EXPECT_EQ(pcscreen_move_mouse(s.get(), -1, 0), PCSCREEN_E_BAD_ARGUMENT);
  EXPECT_EQ(pcscreen_move_mouse(s.get(), 0, -1), PCSCREEN_E_BAD_ARGUMENT);
  EXPECT_EQ(pcscreen_move_mouse(s.get(), 79, 24), PCSCREEN_OK);
}

int read_one_key(pcscreen_session* s, void*) {
  if (pcscreen_init(s, "") != PCSCREEN_OK) return 90;
  uint16_t key = 0;
  return pcscreen_get_key(s, &key) == PCSCREEN_OK ? key : 91;
}

// A run that failed leaves nothing behind: the next one on the session runs as if first.
TEST(HeadlessRuns, AFailedRunDoesNotFailTheNext) {
  const SessionPtr s = create(nullptr);
  pcscreen_run_result result{};
  EXPECT_EQ(pcscreen_run_script(s.get(), read_one_key, nullptr, "key NoSuchKey\n", &result),
            PCSCREEN_E_BAD_ARGUMENT);
  EXPECT_EQ(pcscreen_run_script(s.get(), read_one_key, nullptr, "key a\n", &result), PCSCREEN_OK)
      << pcscreen_last_message(s.get());
  EXPECT_EQ(result.exit_status, 'a');
  EXPECT_EQ(pcscreen_run_headless(s.get(), read_one_key, nullptr, "b", &result), PCSCREEN_OK)
      << pcscreen_last_message(s.get());
  EXPECT_EQ(result.exit_status, 'b');
}

}  // namespace
