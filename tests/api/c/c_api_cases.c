/* SPDX-License-Identifier: MIT */
/* Every function of pcscreen.h called from C: what each does, and each error path (a null
 * handle, a null argument, a bad code, a failed allocation) giving its code without a crash. */
#include "c_api_cases.h"

#include <stdio.h>
#include <string.h>

#include "pcscreen/pcscreen.h"

/* Exercises the C interface of pcscreen through a table of case functions, which return null on
   success or a pointer to the text of the first failed check. The checking macros write that text
   into one shared static buffer, store its address in the local result and jump to the local label
   done, where the case cleans up. A function that uses them therefore needs both names, and a
   session variable s for OK. Cases that need a session create, initialise and destroy their own,
   so no driver state passes from one to the next, but a later failure overwrites the text of an
   earlier one. */
static char failure[1024];

#define FAIL(...)                                         \
  do {                                                    \
    int used_ = snprintf(failure, sizeof failure, "line %d: ", __LINE__); \
    snprintf(failure + used_, sizeof failure - (size_t)used_, __VA_ARGS__); \
    result = failure;                                     \
    goto done;                                            \
  } while (0)
/* The text of the condition is passed as an argument to "%s" and not as the format itself, so a
   percent sign in a checked expression is not taken for a conversion. */
#define CHECK(condition)                   \
  do {                                     \
    if (!(condition)) FAIL("%s", #condition); \
  } while (0)
/* Both sides are evaluated once, into long, before they are compared. A call given as an argument
   therefore runs a single time, and 16-bit, int and size_t values can all be printed with %ld. The
   trailing underscores keep these locals from hiding a caller's variable named in an argument. */
#define CHECK_EQ(expected, actual)                                                   \
  do {                                                                               \
    long expected_ = (long)(expected);                                               \
    long actual_ = (long)(actual);                                                   \
    if (expected_ != actual_) {                                                      \
      FAIL("%s is %ld, expected %s (%ld)", #actual, actual_, #expected, expected_);  \
    }                                                                                \
  } while (0)
/* A call that must succeed; the session's message says why when it does not. */
#define OK(call)                                                                       \
  do {                                                                                 \
    int error_ = (call);                                                               \
    if (error_ != PCSCREEN_OK) {                                                       \
      FAIL("%s gave %d (%s: %s)", #call, error_, pcscreen_error_text(error_),          \
           pcscreen_last_message(s));                                                  \
    }                                                                                  \
  } while (0)

/* Starting value for far pointers that a call is expected to fill in, so that a non-zero segment
   afterwards shows that it did. */
static const pcscreen_far_ptr kNullFar = {0, 0};

/* Compares as many bytes as the prefix has, so the rest of the screen is not judged. A text
   shorter than the prefix does not match, because strncmp stops at its terminator. */
static int starts_with(const char* text, const char* prefix) {
  return strncmp(text, prefix, strlen(prefix)) == 0;
}

/* The screen now as text, into a static buffer. */
static const char* screen_now(pcscreen_session* s, int which) {
  /* Being static, the buffer outlives the call, but the next call overwrites it. A result has to
     be used before another screen is fetched, and two results cannot be held side by side. */
  static char text[16384];
  /* On failure the buffer itself is not returned, because it may still hold the screen of the call
     before. */
  if (pcscreen_screen_text(s, which, text, sizeof text, NULL) != PCSCREEN_OK) return "";
  return text;
}

/* ------------------------------------------------------------ a null handle */

static const char* null_handle(const char* temp_dir) {
  const char* result = NULL;
  /* The handle is a constant null, so the calls below all meet the same condition. Their other
     arguments are mostly usable ones, which ties the returned code to the handle. */
  pcscreen_session* const s = NULL;
  pcscreen_far_ptr far = {1, 2};
  pcscreen_screen_info info;
  pcscreen_mouse_state_record state;
  pcscreen_mouse_click_record click;
  pcscreen_mouse_shape_record shape;
  pcscreen_colour_triple rgb = {0, 0, 0};
  pcscreen_host_services services;
  pcscreen_window_header window;
  pcscreen_region_header region;
  pcscreen_host_report report;
  uint16_t frame[1] = {PCSCREEN_FN_BEEP};
  uint16_t word = 0;
  uint32_t size = 0;
  int16_t status = 0;
  int flag = 0;
  char text[16];
  size_t needed = 0;
  const int n = PCSCREEN_E_NULL_HANDLE;
  (void)temp_dir;
  /* These two records are inputs to the calls that take them, so they get defined contents. The
     output records stay uninitialised because nothing here reads them back. */
  memset(&shape, 0, sizeof shape);
  memset(&services, 0, sizeof services);

  CHECK_EQ(n, pcscreen_status(s, &status));
  /* A message can be asked for without a session too: the result has to be a readable string with
     text in it, since OK prints it even when creation failed. */
  CHECK(strlen(pcscreen_last_message(s)) > 0);
  CHECK_EQ(n, pcscreen_call(s, frame, 1, &status));
  CHECK_EQ(n, pcscreen_init(s, ""));
  CHECK_EQ(n, pcscreen_init_with_services(s, "", far));
  CHECK_EQ(n, pcscreen_driver_version(s, text, sizeof text));
  CHECK_EQ(n, pcscreen_suspend(s));
  CHECK_EQ(n, pcscreen_terminate(s));
  CHECK_EQ(n, pcscreen_get_screen_info(s, &far, &info));
  CHECK_EQ(n, pcscreen_set_cursor(s, 0, 0));
  CHECK_EQ(n, pcscreen_hide_cursor(s));
  CHECK_EQ(n, pcscreen_begin_update(s));
  CHECK_EQ(n, pcscreen_end_update(s));
  CHECK_EQ(n, pcscreen_flush(s));
  CHECK_EQ(n, pcscreen_invalidate(s));
  CHECK_EQ(n, pcscreen_write_text(s, 0, 0, "x", 1, 0x0700));
  CHECK_EQ(n, pcscreen_write_text_far(s, 0, 0, 1, far, 0x0700));
  CHECK_EQ(n, pcscreen_read_text(s, 0, 0, 1, text));
  CHECK_EQ(n, pcscreen_fill_rect(s, 0, 0, 1, 1, ' ', 0x0700));
  CHECK_EQ(n, pcscreen_scroll_up(s, 0, 0, 1, 1, ' ', 0x0700));
  CHECK_EQ(n, pcscreen_scroll_down(s, 0, 0, 1, 1, ' ', 0x0700));
  CHECK_EQ(n, pcscreen_set_rect_attr(s, 0, 0, 1, 1, 0x0700));
  CHECK_EQ(n, pcscreen_save_region(s, 0, 0, 1, 1, &far));
  CHECK_EQ(n, pcscreen_restore_region(s, far, 0, 0));
  CHECK_EQ(n, pcscreen_measure_window(s, 0, 0, 1, 1, 0, &size));
  CHECK_EQ(n, pcscreen_open_window(s, far, 0x0700));
  CHECK_EQ(n, pcscreen_swap_window(s, far));
  CHECK_EQ(n, pcscreen_close_window(s, far));
  CHECK_EQ(n, pcscreen_draw_image(s, 0, 0, 1, 1, far));
  CHECK_EQ(n, pcscreen_image_lost(s, &flag));
  CHECK_EQ(n, pcscreen_xor_band(s, 0, 0, 1, 1));
  CHECK_EQ(n, pcscreen_leave_graphics(s));
  CHECK_EQ(n, pcscreen_get_key(s, &word));
  CHECK_EQ(n, pcscreen_key_ready(s, &flag));
  CHECK_EQ(n, pcscreen_flush_keys(s));
  CHECK_EQ(n, pcscreen_mouse_state(s, &state));
  CHECK_EQ(n, pcscreen_mouse_click(s, &click));
  CHECK_EQ(n, pcscreen_mouse_move(s, 0, 0));
  CHECK_EQ(n, pcscreen_mouse_shape(s, far));
  CHECK_EQ(n, pcscreen_mouse_shape_graphics(s, &shape));
  CHECK_EQ(n, pcscreen_attrs_differ(s, 1, 2, &flag));
  CHECK_EQ(n, pcscreen_attr_visible(s, 1, &flag));
  CHECK_EQ(n, pcscreen_adjust_attr(s, &word));
  CHECK_EQ(n, pcscreen_beep(s));
  CHECK_EQ(n, pcscreen_get_color(s, 0, &rgb));
  CHECK_EQ(n, pcscreen_set_color(s, 0, &rgb));
  CHECK_EQ(n, pcscreen_set_color_far(s, 0, far));
  CHECK_EQ(n, pcscreen_far_alloc(s, 16, &far));
  CHECK_EQ(n, pcscreen_far_free(s, far));
  CHECK_EQ(n, pcscreen_far_write(s, far, text, 1));
  CHECK_EQ(n, pcscreen_far_read(s, far, text, 1));
  CHECK_EQ(n, pcscreen_far_write_word(s, far, 1));
  CHECK_EQ(n, pcscreen_far_read_word(s, far, &word));
  CHECK_EQ(n, pcscreen_far_write_services(s, far, &services));
  CHECK_EQ(n, pcscreen_far_read_window(s, far, &window));
  CHECK_EQ(n, pcscreen_far_read_region(s, far, &region));
  /* The routine is null here as well, yet the code is the one for the handle. With a live session
     the same null routine gives PCSCREEN_E_NULL_ARGUMENT, so the handle is judged first. */
  CHECK_EQ(n, pcscreen_bind_routine(s, "r", NULL, NULL, &far));
  CHECK_EQ(n, pcscreen_reference_services(s, &far));
  CHECK_EQ(n, pcscreen_break_flag(s, &word));
  CHECK_EQ(n, pcscreen_set_break_flag(s, 0));
  CHECK_EQ(n, pcscreen_host_report_get(s, &report));
  CHECK_EQ(n, pcscreen_host_error(s, 0, text, sizeof text));
  CHECK_EQ(n, pcscreen_fail_alloc_call(s, 1));
  CHECK_EQ(n, pcscreen_fail_handle_alloc_from(s, 1));
  CHECK_EQ(n, pcscreen_fail_next_handle_lock(s));
  CHECK_EQ(n, pcscreen_clear_failures(s));
  CHECK_EQ(n, pcscreen_press_key(s, "Enter"));
  CHECK_EQ(n, pcscreen_type_text(s, "a"));
  CHECK_EQ(n, pcscreen_ctrl_break(s));
  CHECK_EQ(n, pcscreen_move_mouse(s, 0, 0));
  CHECK_EQ(n, pcscreen_mouse_button(s, 1, 1));
  CHECK_EQ(n, pcscreen_advance_ticks(s, 1));
  CHECK_EQ(n, pcscreen_set_key_source(s, NULL, NULL));
  CHECK_EQ(n, pcscreen_screen_text(s, PCSCREEN_SCREEN_NOW, text, sizeof text, &needed));
  CHECK_EQ(n, pcscreen_screen_ansi(s, PCSCREEN_SCREEN_NOW, 0, text, sizeof text, &needed));
  CHECK_EQ(n, pcscreen_save_png(s, PCSCREEN_SCREEN_NOW, "x.png", 1));
  /* Here too a null program comes together with the null handle, and the handle decides the code. */
  CHECK_EQ(n, pcscreen_run_headless(s, NULL, NULL, NULL, NULL));
  CHECK_EQ(n, pcscreen_run_script(s, NULL, NULL, "key Enter", NULL));
  CHECK_EQ(n, pcscreen_run_terminal(s, NULL, NULL, NULL, &flag));
  CHECK_EQ(n, pcscreen_run_window(s, NULL, NULL, NULL, &flag));
  /* The cleanup at done in the other cases leans on this, since s is null there when creation
     failed or was not tried. */
  pcscreen_destroy(s); /* ignored */
done:
  return result;
}

/* ------------------------------------------------------------ errors, version, creation */

static const char* error_texts_and_version(const char* temp_dir) {
  const char* result = NULL;
  /* Stays null throughout. It is declared because OK names s when it fetches the message for a
     failed call. */
  pcscreen_session* s = NULL;
  int code;
  int adapter = -1;
  (void)temp_dir;
  /* Relies on the codes being consecutive, with PCSCREEN_OK the lowest and PCSCREEN_E_INTERNAL the
     highest. A code added above PCSCREEN_E_INTERNAL would not be covered until this bound is
     moved. */
  for (code = PCSCREEN_OK; code <= PCSCREEN_E_INTERNAL; ++code) {
    int other;
    CHECK(strlen(pcscreen_error_text(code)) > 0);
    /* Comparing with the lower codes alone meets each pair once and skips comparing a code with
       itself. Two codes that shared a text would fail here. */
    for (other = PCSCREEN_OK; other < code; ++other) {
      CHECK(strcmp(pcscreen_error_text(code), pcscreen_error_text(other)) != 0);
    }
  }
  /* A number that is no code still gives a text and not null, so callers can print the result
     without testing it. */
  CHECK(strcmp(pcscreen_error_text(999), "unknown error code") == 0);
  CHECK(strcmp(pcscreen_version(), PCSCREEN_VERSION_STRING) == 0);

  OK(pcscreen_adapter_from_name("ega-mono", &adapter));
  CHECK_EQ(PCSCREEN_ADAPTER_EGA_MONO, adapter);
  OK(pcscreen_adapter_from_name("vga", &adapter));
  CHECK_EQ(PCSCREEN_ADAPTER_VGA, adapter);
  /* An unknown name and a missing name are told apart: the first is a bad argument, the second a
     null one. */
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_adapter_from_name("tv", &adapter));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_adapter_from_name(NULL, &adapter));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_adapter_from_name("vga", NULL));
done:
  pcscreen_destroy(s);
  return result;
}

/* Each refused profile is zeroed first and then given its bad setting, so the refusal can be put
   down to that setting. 43 rows are refused with the CGA and accepted with the EGA, which shows
   that the row count is judged together with the adapter. */
static const char* bad_profiles_are_refused(const char* temp_dir) {
  const char* result = NULL;
  /* Starts as an address that is neither null nor a session, so that the check for null below
     proves that pcscreen_create wrote the null. It must not reach a call that would use it as a
     session. */
  pcscreen_session* s = (pcscreen_session*)&failure; /* overwritten with null on failure */
  pcscreen_profile profile;
  (void)temp_dir;
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_create(NULL, NULL));

  memset(&profile, 0, sizeof profile);
  profile.adapter = 99;
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_create(&profile, &s));
  CHECK(s == NULL);

  memset(&profile, 0, sizeof profile);
  profile.adapter = PCSCREEN_ADAPTER_CGA;
  profile.rows = 43;
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_create(&profile, &s));

  memset(&profile, 0, sizeof profile);
  profile.mouse_buttons = 5;
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_create(&profile, &s));

  memset(&profile, 0, sizeof profile);
  profile.adapter = PCSCREEN_ADAPTER_EGA;
  profile.rows = 43;
  OK(pcscreen_create(&profile, &s));
  OK(pcscreen_init(s, ""));
  {
    pcscreen_screen_info info;
    /* The second argument may be null when the caller wants the copied record and not its far
       address. */
    OK(pcscreen_get_screen_info(s, NULL, &info));
    CHECK_EQ(43, info.rows);
    CHECK_EQ(80, info.columns);
  }
done:
  /* A check that fails before pcscreen_create has written s leaves the address of the message
     buffer in it. That must not be handed to pcscreen_destroy. */
  if (s == (pcscreen_session*)&failure) s = NULL;
  pcscreen_destroy(s);
  return result;
}

/* ------------------------------------------------------------ the raw entry point */

static const char* raw_frames(const char* temp_dir) {
  /* Frames are arrays of 16-bit words with the function code first and its arguments after it. The
     count passed to pcscreen_call is in words and includes the code. */
  const char* result = NULL;
  pcscreen_session* s = NULL;
  pcscreen_far_ptr options, services, version_out, text, version;
  /* Starts at a value the checks do not expect, so that a 0 afterwards was written by the call. */
  int16_t status = 99;
  (void)temp_dir;
  OK(pcscreen_create(NULL, &s));

  /* FN_INIT as a DOS program sends it: three far pointers, offset then segment. */
  OK(pcscreen_far_alloc(s, 16, &options));
  OK(pcscreen_far_write(s, options, "", 1));
  OK(pcscreen_far_alloc(s, 4, &version_out));
  OK(pcscreen_reference_services(s, &services));
  {
    /* One word for the code and two for each of the three far pointers make 7, the count given
       below. */
    const uint16_t init[] = {PCSCREEN_FN_INIT,     options.offset,     options.segment,
                             services.offset,      services.segment,   version_out.offset,
                             version_out.segment};
    OK(pcscreen_call(s, init, 7, &status));
    CHECK_EQ(0, status);
  }
  /* The driver answers with a far pointer stored in the four bytes at version_out, the offset in
     the first word and the segment in the second. Two word reads put it together again before the
     version text can be read. */
  OK(pcscreen_far_read_word(s, version_out, &version.offset));
  {
    pcscreen_far_ptr segment_word = version_out;
    /* One byte more than the four characters read, and zeroed, so that strcmp finds a terminator. */
    char digits[5] = {0};
    segment_word.offset += 2;
    OK(pcscreen_far_read_word(s, segment_word, &version.segment));
    OK(pcscreen_far_read(s, version, digits, 4));
    CHECK(strcmp(digits, "2.03") == 0);
  }

  /* FN_WRITE_TEXT with the text in far memory. */
  OK(pcscreen_far_alloc(s, 5, &text));
  /* The text is stored without a terminator, since its length travels in the frame. It is one
     character longer than the length sent below, to show that the driver stops at the count. */
  OK(pcscreen_far_write(s, text, "Raw!!", 5));
  {
    /* Column 3, row 2 and length 4, then the far pointer as offset and segment, then the
       attribute: with the code that is 7 words. */
    const uint16_t write[] = {PCSCREEN_FN_WRITE_TEXT, 3, 2, 4, text.offset, text.segment,
                              PCSCREEN_ATTRIBUTE(1, 15)};
    OK(pcscreen_call(s, write, 7, NULL));
  }
  /* Two line ends lead to row 2 and three blanks to column 3. The line end straight after the
     first exclamation mark shows that the fifth character was not drawn. */
  CHECK(strstr(screen_now(s, PCSCREEN_SCREEN_NOW), "\n\n   Raw!\n") != NULL);

  /* Codes outside -2..36 are refused by the driver with status -1. */
  {
    const uint16_t beyond[] = {37};
    /* The cast stores -3 as FFFDh, so a negative code travels in an unsigned word and the driver
       has to read it as signed. */
    const uint16_t below[] = {(uint16_t)-3};
    const uint16_t beep[] = {PCSCREEN_FN_BEEP};
    status = 0;
    CHECK_EQ(PCSCREEN_E_BAD_CODE, pcscreen_call(s, beyond, 1, &status));
    CHECK_EQ(-1, status);
    /* A good call after a refused one has to put the status back to 0; the -1 must not stick. */
    OK(pcscreen_call(s, beep, 1, &status));
    CHECK_EQ(0, status);
    CHECK_EQ(PCSCREEN_E_BAD_CODE, pcscreen_call(s, below, 1, NULL));
    /* The refused call was given no place for its status, but the session keeps the last one and
       hands it out here. */
    OK(pcscreen_status(s, &status));
    CHECK_EQ(-1, status);
  }
  /* Frames the driver never sees: none, empty, shorter than the code's arguments. */
  {
    /* The code is followed by one argument where the cursor call takes a column and a row, so the
       frame is a word short. */
    const uint16_t short_cursor[] = {PCSCREEN_FN_SET_CURSOR, 5};
    const uint16_t beep[] = {PCSCREEN_FN_BEEP};
    /* Puts 0 over the -1 left by the block above. The status check further down can then tell that
       the refused frames did not touch it. */
    OK(pcscreen_call(s, beep, 1, NULL));
    CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_call(s, NULL, 3, &status));
    CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_call(s, beep, 0, &status));
    CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_call(s, short_cursor, 2, &status));
    CHECK(strlen(pcscreen_last_message(s)) > 0);
    OK(pcscreen_status(s, &status));
    CHECK_EQ(0, status); /* still the beep's */
    CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_status(s, NULL));
  }
done:
  pcscreen_destroy(s);
  return result;
}

/* ------------------------------------------------------------ typed calls */

static const char* start_draw_and_read(const char* temp_dir) {
  /* One long session whose steps build on each other: the word written in row 0 is what the
     scroll, restore, screenshot and last-screen checks look for later. Changing an early step
     changes what the later ones must expect. */
  const char* result = NULL;
  pcscreen_session* s = NULL;
  pcscreen_far_ptr info_at = kNullFar, block = kNullFar, text_far;
  pcscreen_screen_info info;
  pcscreen_region_header region;
  char version[8];
  char read[6] = {0};
  char png_path[512];
  char small[4];
  size_t needed = 0;
  uint16_t word;
  int16_t status;
  FILE* png;
  OK(pcscreen_create(NULL, &s));
  /* Comes before init, so the null argument is reported even while the driver is not yet started. */
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_get_screen_info(s, NULL, NULL));
  OK(pcscreen_init(s, NULL)); /* a null options pointer */
  OK(pcscreen_driver_version(s, version, sizeof version));
  CHECK(strcmp(version, "2.03") == 0);
  /* The version has four characters and needs a fifth byte for its terminator, so a size of 4 is
     one too small. */
  CHECK_EQ(PCSCREEN_E_BUFFER_TOO_SMALL, pcscreen_driver_version(s, version, 4));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_driver_version(s, NULL, 8));
  OK(pcscreen_get_screen_info(s, &info_at, &info));
  CHECK(info_at.segment != 0);
  CHECK_EQ(80, info.columns);
  CHECK_EQ(25, info.rows);
  /* The far record begins with the type. Its first word has to agree with the copy in info, which
     shows that both describe the same record. */
  OK(pcscreen_far_read_word(s, info_at, &word));
  CHECK_EQ(info.type, word);

  OK(pcscreen_fill_rect(s, 0, 0, 80, 25, ' ', PCSCREEN_ATTRIBUTE(1, 7)));
  OK(pcscreen_write_text(s, 0, 0, "Hello", 5, PCSCREEN_ATTRIBUTE(1, 14)));
  /* Null text is refused as soon as the length is not zero. With length 0, two lines on, nothing
     would be read and the same null is accepted. */
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_write_text(s, 0, 0, NULL, 3, 0x0700));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_write_text(s, 0, 0, NULL, 1, 0x0700));
  OK(pcscreen_write_text(s, 0, 0, NULL, 0, 0x0700));
  /* The array has six zeroed bytes for five characters, so the comparison finds a terminator
     whether or not the call writes one. */
  OK(pcscreen_read_text(s, 0, 0, 5, read));
  CHECK(strcmp(read, "Hello") == 0);
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_read_text(s, 0, 0, 5, NULL));
  OK(pcscreen_far_alloc(s, 3, &text_far));
  OK(pcscreen_far_write(s, text_far, "abc", 3));
  OK(pcscreen_write_text_far(s, 0, 1, 3, text_far, PCSCREEN_ATTRIBUTE(1, 7)));
  /* The rows are 80 cells wide and were filled with blanks, yet the line ends directly after the
     word: the text dump leaves out trailing blanks. Later comparisons count on this. */
  CHECK(starts_with(screen_now(s, PCSCREEN_SCREEN_NOW), "Hello\nabc\n"));

  /* The scroll covers the top three rows. Row 0 becomes blank, the two lines move to rows 1 and 2,
     and the blank row 2 drops out. Because nothing but blanks was lost, the scroll up that follows
     restores the earlier picture. */
  OK(pcscreen_scroll_down(s, 0, 0, 80, 3, ' ', PCSCREEN_ATTRIBUTE(1, 7)));
  CHECK(starts_with(screen_now(s, PCSCREEN_SCREEN_NOW), "\nHello\nabc\n"));
  OK(pcscreen_scroll_up(s, 0, 0, 80, 3, ' ', PCSCREEN_ATTRIBUTE(1, 7)));
  CHECK(starts_with(screen_now(s, PCSCREEN_SCREEN_NOW), "Hello\nabc\n"));
  OK(pcscreen_set_rect_attr(s, 0, 0, 5, 1, PCSCREEN_ATTRIBUTE(4, 15)));
  /* Holds drawing back: the write that follows must not be visible until the update is ended and
     flushed. The check in between still finds the line end right after the first word. */
  OK(pcscreen_begin_update(s));
  OK(pcscreen_write_text(s, 10, 0, "later", 5, PCSCREEN_ATTRIBUTE(1, 7)));
  CHECK(starts_with(screen_now(s, PCSCREEN_SCREEN_NOW), "Hello\n"));
  OK(pcscreen_end_update(s));
  OK(pcscreen_flush(s));
  /* The held text was written at column 10 and the first word ends at column 4, so five blanks lie
     between them. */
  CHECK(starts_with(screen_now(s, PCSCREEN_SCREEN_NOW), "Hello     later\n"));
  OK(pcscreen_invalidate(s));
  OK(pcscreen_set_cursor(s, 4, 4));
  OK(pcscreen_hide_cursor(s));

  /* Region save and restore, and the block's header. */
  OK(pcscreen_save_region(s, 0, 0, 5, 1, &block));
  OK(pcscreen_far_read_region(s, block, &region));
  CHECK_EQ(5, region.width);
  CHECK_EQ(1, region.height);
  /* Overwrites exactly the five cells that were saved, so finding the old word again can be due to
     the restore alone. */
  OK(pcscreen_write_text(s, 0, 0, "XXXXX", 5, PCSCREEN_ATTRIBUTE(1, 7)));
  OK(pcscreen_restore_region(s, block, 0, 0));
  CHECK(starts_with(screen_now(s, PCSCREEN_SCREEN_NOW), "Hello"));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_save_region(s, 0, 0, 1, 1, NULL));

  /* Screenshots: text, ANSI, PNG; a buffer too small says what it needs. */
  CHECK_EQ(PCSCREEN_E_BUFFER_TOO_SMALL,
           pcscreen_screen_text(s, PCSCREEN_SCREEN_NOW, small, sizeof small, &needed));
  CHECK(needed > sizeof small);
  /* A null buffer of size 0 is a valid way to ask for the needed size. A null buffer that claims a
     size, on the next line, is refused as a null argument. */
  CHECK_EQ(PCSCREEN_E_BUFFER_TOO_SMALL, pcscreen_screen_text(s, PCSCREEN_SCREEN_NOW, NULL, 0, &needed));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_screen_text(s, PCSCREEN_SCREEN_NOW, NULL, 8, NULL));
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_screen_text(s, 7, small, sizeof small, NULL));
  {
    static char ansi[65536];
    OK(pcscreen_screen_ansi(s, PCSCREEN_SCREEN_NOW, PCSCREEN_COLOURS_24BIT, ansi, sizeof ansi,
                            NULL));
    /* Escape followed by a bracket opens an ANSI control sequence, so the dump carries colours and
       not just characters. */
    CHECK(strstr(ansi, "\033[") != NULL);
    /* The word can be found in one piece because its five cells share one attribute, so no colour
       change falls inside it. */
    CHECK(strstr(ansi, "Hello") != NULL);
    CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT,
             pcscreen_screen_ansi(s, PCSCREEN_SCREEN_NOW, 9, ansi, sizeof ansi, NULL));
  }
  snprintf(png_path, sizeof png_path, "%s/c_api_screen.png", temp_dir);
  OK(pcscreen_save_png(s, PCSCREEN_SCREEN_NOW, png_path, 2));
  png = fopen(png_path, "rb");
  CHECK(png != NULL);
  {
    unsigned char signature[8] = {0};
    size_t got = fread(signature, 1, 8, png);
    /* The file is closed and removed before its contents are checked, because a failed check jumps
       to done, which knows nothing of the file. */
    fclose(png);
    remove(png_path);
    CHECK_EQ(8, got);
    /* These are the eight fixed bytes that open a PNG file: 89h, the letters PNG, CR LF, 1Ah, LF. */
    CHECK(memcmp(signature, "\211PNG\r\n\032\n", 8) == 0);
  }
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_save_png(s, PCSCREEN_SCREEN_NOW, png_path, 0));
  CHECK_EQ(PCSCREEN_E_IO,
           pcscreen_save_png(s, PCSCREEN_SCREEN_NOW, "/nonexistent-dir/x.png", 1));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_save_png(s, PCSCREEN_SCREEN_NOW, NULL, 1));

  /* The last screen is the one before FN_TERMINATE, which leaves an empty screen. */
  OK(pcscreen_suspend(s));
  OK(pcscreen_init(s, ""));
  OK(pcscreen_terminate(s));
  CHECK(starts_with(screen_now(s, PCSCREEN_SCREEN_LAST), "Hello     later\n"));
  /* A cleared screen may come back as a run of line ends: strspn counts those at the start, and
     when the count equals the whole length there is nothing else in the text. */
  CHECK(strcmp(screen_now(s, PCSCREEN_SCREEN_NOW), "") == 0 ||
        strspn(screen_now(s, PCSCREEN_SCREEN_NOW), "\n") ==
            strlen(screen_now(s, PCSCREEN_SCREEN_NOW)));
  OK(pcscreen_status(s, &status));
  CHECK_EQ(0, status);
done:
  pcscreen_destroy(s);
  return result;
}

/* Attributes are built as background and then foreground. The case checks the questions asked
   about them, then changes one palette entry and puts it back through the far-memory form of the
   same call. */
static const char* attributes_colours_and_beep(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  pcscreen_colour_triple rgb, changed, back;
  pcscreen_far_ptr far_rgb;
  uint16_t attribute = 0x55FF;
  /* Starts at neither 0 nor 1, so whichever answer is found was written by the call. */
  int flag = -1;
  (void)temp_dir;
  OK(pcscreen_create(NULL, &s));
  OK(pcscreen_init(s, ""));
  OK(pcscreen_attrs_differ(s, PCSCREEN_ATTRIBUTE(1, 7), PCSCREEN_ATTRIBUTE(2, 7), &flag));
  CHECK_EQ(1, flag);
  OK(pcscreen_attrs_differ(s, PCSCREEN_ATTRIBUTE(1, 7), PCSCREEN_ATTRIBUTE(1, 7), &flag));
  CHECK_EQ(0, flag);
  /* Foreground and background are the same colour here, so the text could not be seen and the
     answer is 0. With foreground 7 on the same background it is 1. */
  OK(pcscreen_attr_visible(s, PCSCREEN_ATTRIBUTE(1, 1), &flag));
  CHECK_EQ(0, flag);
  OK(pcscreen_attr_visible(s, PCSCREEN_ATTRIBUTE(1, 7), &flag));
  CHECK_EQ(1, flag);
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_attr_visible(s, 1, NULL));
  OK(pcscreen_adjust_attr(s, &attribute));
  CHECK(attribute != 0xA5A5);
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_adjust_attr(s, NULL));

  /* Keeps the entry as it was, to be written back through far memory further down. */
  OK(pcscreen_get_color(s, 1, &rgb));
  /* The three values have their low ten bits clear, so they come back unchanged even where no more
     than the top six bits of a component are held. */
  changed.red = 0xFC00;
  changed.green = 0x0400;
  changed.blue = 0x8000;
  OK(pcscreen_set_color(s, 1, &changed));
  OK(pcscreen_get_color(s, 1, &back));
  CHECK_EQ(changed.red, back.red);
  CHECK_EQ(changed.green, back.green);
  CHECK_EQ(changed.blue, back.blue);
  OK(pcscreen_far_alloc(s, sizeof rgb, &far_rgb));
  /* The triple lies in far memory as three words, red, green and blue, at offsets 0, 2 and 4. The
     pointer is stepped along for the writes and must be taken back by 4 before it is passed on as
     the start of the triple. */
  OK(pcscreen_far_write_word(s, far_rgb, rgb.red));
  far_rgb.offset += 2;
  OK(pcscreen_far_write_word(s, far_rgb, rgb.green));
  far_rgb.offset += 2;
  OK(pcscreen_far_write_word(s, far_rgb, rgb.blue));
  far_rgb.offset -= 4;
  OK(pcscreen_set_color_far(s, 1, far_rgb));
  OK(pcscreen_get_color(s, 1, &back));
  CHECK_EQ(rgb.red, back.red);
  CHECK_EQ(rgb.blue, back.blue);
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_get_color(s, 1, NULL));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_set_color(s, 1, NULL));
  OK(pcscreen_beep(s));
  OK(pcscreen_advance_ticks(s, 18));
done:
  pcscreen_destroy(s);
  return result;
}

/* Shows the order a window needs: measure it, allocate that many bytes, open it on that record,
   swap it in and out, close it. The second half starts the driver anew in graphics mode, where
   there is no text to dump. */
static const char* graphics_and_windows(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  pcscreen_far_ptr record, pixels;
  pcscreen_window_header header;
  uint32_t size = 0;
  int lost = -1;
  char text[64];
  (void)temp_dir;
  OK(pcscreen_create(NULL, &s));
  OK(pcscreen_init(s, ""));

  /* A text window: measured, opened over the screen, swapped, closed. */
  OK(pcscreen_write_text(s, 0, 2, "under the window", 16, PCSCREEN_ATTRIBUTE(1, 7)));
  OK(pcscreen_measure_window(s, 0, 2, 20, 3, 0, &size));
  /* A cell takes two bytes, a character and an attribute, so 20 by 3 cells need 120. With the 24
     bytes counted ahead of them the record cannot be smaller than 144. */
  CHECK(size >= 24 + 20 * 3 * 2);
  /* The driver measures in a 16-bit word, so the upper half of the 32-bit result has to be clear. */
  CHECK_EQ(0, size >> 16);
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_measure_window(s, 0, 2, 20, 3, 0, NULL));
  OK(pcscreen_far_alloc(s, size, &record));
  OK(pcscreen_open_window(s, record, PCSCREEN_ATTRIBUTE(3, 0)));
  OK(pcscreen_far_read_window(s, record, &header));
  CHECK_EQ(PCSCREEN_WS_CELLS_ONLY, header.state);
  CHECK_EQ(20, header.width);
  CHECK_EQ(3, header.height);
  CHECK_EQ(2, header.row);
  /* A swap exchanges the window with what lies under it. The first call puts the window up and the
     second brings the covered text back, so the calls must come in pairs for the screen to end as
     it began. */
  OK(pcscreen_swap_window(s, record));
  CHECK(strstr(screen_now(s, PCSCREEN_SCREEN_NOW), "under the window") == NULL);
  OK(pcscreen_swap_window(s, record));
  CHECK(strstr(screen_now(s, PCSCREEN_SCREEN_NOW), "under the window") != NULL);
  OK(pcscreen_close_window(s, record));
  OK(pcscreen_far_alloc(s, 64, &pixels));
  OK(pcscreen_draw_image(s, 0, 0, 8, 1, pixels)); /* no graphics window: nothing */
  OK(pcscreen_image_lost(s, &lost));
  CHECK_EQ(0, lost);
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_image_lost(s, NULL));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_far_read_window(s, record, NULL));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_far_read_region(s, record, NULL));

  /* Graphics mode: no text to dump; the band and leaving work. */
  OK(pcscreen_terminate(s));
  OK(pcscreen_init(s, "G"));
  CHECK_EQ(PCSCREEN_E_NO_TEXT,
           pcscreen_screen_text(s, PCSCREEN_SCREEN_NOW, text, sizeof text, NULL));
  OK(pcscreen_xor_band(s, 0, 0, 64, 16));
  OK(pcscreen_leave_graphics(s));
done:
  pcscreen_destroy(s);
  return result;
}

/* ------------------------------------------------------------ failed allocations */

static const char* failed_allocations(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  /* Starts as a non-null pointer, so that the check for 0:0 after the refused save shows that the
     call cleared it. */
  pcscreen_far_ptr block = {1, 1};
  pcscreen_host_report report;
  int16_t status = 0;
  int blocks = 0;
  char message[256];
  (void)temp_dir;
  OK(pcscreen_create(NULL, &s));

  /* FN_INIT counts the screen images the host's alloc refused. */
  OK(pcscreen_fail_alloc_call(s, 1));
  OK(pcscreen_fail_alloc_call(s, 2));
  CHECK_EQ(PCSCREEN_E_ALLOCATION, pcscreen_init(s, ""));
  OK(pcscreen_status(s, &status));
  CHECK_EQ(2, status);
  /* An init that reported refused images still has to be ended in the normal way before the driver
     is started again. */
  OK(pcscreen_terminate(s));
  OK(pcscreen_fail_alloc_call(s, 2));
  CHECK_EQ(PCSCREEN_E_ALLOCATION, pcscreen_init(s, ""));
  OK(pcscreen_status(s, &status));
  CHECK_EQ(1, status);
  OK(pcscreen_terminate(s));
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_fail_alloc_call(s, 0));
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_fail_handle_alloc_from(s, 0));

  /* A region the host cannot give memory for: a null block. */
  OK(pcscreen_init(s, ""));
  OK(pcscreen_fail_alloc_call(s, 1));
  CHECK_EQ(PCSCREEN_E_ALLOCATION, pcscreen_save_region(s, 0, 0, 10, 2, &block));
  CHECK(block.offset == 0 && block.segment == 0);
  /* Arms a refusal and takes it back at once. The save that follows would fail if clearing left
     the refusal in place. */
  OK(pcscreen_fail_alloc_call(s, 1));
  OK(pcscreen_clear_failures(s));
  OK(pcscreen_save_region(s, 0, 0, 10, 2, &block));

  /* Far blocks: sizes out of range, then the arena runs out. */
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_far_alloc(s, 0, &block));
  /* An offset has 16 bits, so a block cannot be larger than one segment, and 70000 bytes would not
     fit. */
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_far_alloc(s, 70000, &block));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_far_alloc(s, 16, NULL));
  /* Takes blocks of the largest 16-bit size until the arena refuses one. A different error ends
     the case through OK, and the limit on the count stops the loop if the arena never runs out. */
  for (;;) {
    int error = pcscreen_far_alloc(s, 65535, &block);
    if (error == PCSCREEN_E_ALLOCATION) break;
    OK(error);
    CHECK(++blocks < 100);
  }
  CHECK(blocks > 0);
  /* Before the refused call the pointer held the last good block. The failure has to clear it, so
     that a caller does not go on using a block it already had. */
  CHECK(block.offset == 0 && block.segment == 0);
  CHECK(strlen(pcscreen_last_message(s)) > 0);
  OK(pcscreen_host_report_get(s, &report));
  /* A lower bound and not an exact count, because other memory, such as the saved region, may
     still be held besides the blocks taken in the loop. */
  CHECK(report.live_blocks >= (size_t)blocks);
  /* Refusing a request is ordinary behaviour and is not recorded as a host error. Misuse by the
     caller is, as the bad free below shows. */
  CHECK_EQ(0, report.errors);
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_host_report_get(s, NULL));

  /* Freeing what was never allocated is refused, and recorded by the host. */
  block.segment = 0x1234;
  block.offset = 0;
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_far_free(s, block));
  OK(pcscreen_host_report_get(s, &report));
  CHECK_EQ(1, report.errors);
  OK(pcscreen_host_error(s, 0, message, sizeof message));
  CHECK(strlen(message) > 0);
  /* Recorded errors are indexed from 0, so with one on record the index 1 is out of range. */
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_host_error(s, 1, message, sizeof message));
  CHECK_EQ(PCSCREEN_E_BUFFER_TOO_SMALL, pcscreen_host_error(s, 0, message, 2));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_host_error(s, 0, NULL, 2));
done:
  pcscreen_destroy(s);
  return result;
}

/* Covers two ways to lose the pixels under a window: no handle when it is opened, and a refused
   lock while it is swapped. The calls still succeed in both, so a program has to look at the
   window's state or the image_lost flag to learn of the loss. */
static const char* failed_handles(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  pcscreen_far_ptr record, base;
  pcscreen_window_header header;
  pcscreen_host_report report;
  uint32_t size = 0;
  int lost = 0;
  (void)temp_dir;
  OK(pcscreen_create(NULL, &s));
  OK(pcscreen_init(s, ""));
  /* A window with planes enters graphics; a window over it keeps the pixels under it in
   * handle blocks. */
  OK(pcscreen_measure_window(s, 10, 5, 30, 12, 4, &size));
  OK(pcscreen_far_alloc(s, size, &base));
  OK(pcscreen_open_window(s, base, PCSCREEN_ATTRIBUTE(1, 7)));
  OK(pcscreen_swap_window(s, base));
  OK(pcscreen_measure_window(s, 20, 8, 40, 5, 0, &size));
  OK(pcscreen_far_alloc(s, size, &record));
  OK(pcscreen_fail_handle_alloc_from(s, 1));
  OK(pcscreen_open_window(s, record, PCSCREEN_ATTRIBUTE(7, 0)));
  OK(pcscreen_far_read_window(s, record, &header));
  /* Confirms that the window does call for handle blocks. Without chunks the refused allocation
     would not have been reached and the state check would prove nothing. */
  CHECK(header.chunk_count > 0);
  CHECK_EQ(PCSCREEN_WS_PIXELS_LOST, header.state);
  OK(pcscreen_host_report_get(s, &report));
  /* One request in the whole session: the window with planes asked for no handle, and the one over
     it did not ask again after being refused. */
  CHECK_EQ(1, report.handle_alloc_calls);
  CHECK_EQ(0, report.live_handles);
  OK(pcscreen_clear_failures(s));
  /* There are no blocks to keep the covered pixels in, so putting the window up is already the
     loss and the flag is raised by this first swap. */
  OK(pcscreen_swap_window(s, record));
  OK(pcscreen_image_lost(s, &lost));
  CHECK_EQ(1, lost);
  OK(pcscreen_swap_window(s, record));
  OK(pcscreen_close_window(s, record));

  /* A second window gets its handles; one refused lock is survived. */
  OK(pcscreen_measure_window(s, 20, 8, 40, 5, 0, &size));
  OK(pcscreen_open_window(s, record, PCSCREEN_ATTRIBUTE(7, 0)));
  OK(pcscreen_far_read_window(s, record, &header));
  CHECK_EQ(PCSCREEN_WS_PIXELS_SAVED, header.state);
  /* The refusal hits the first chunk of the next swap. swap_window_pixels then frees that handle
     and marks the entry FFFFh. The second swap finds no pixels to draw there, raises image_lost
     and stores a fresh block, which closing the window gives back. */
  OK(pcscreen_fail_next_handle_lock(s));
  OK(pcscreen_swap_window(s, record));
  OK(pcscreen_swap_window(s, record));
  OK(pcscreen_close_window(s, record));
  /* The lower window is swapped out last, after the one above it has gone. In the other order it
     would be exchanged with a screen that still shows the upper window. */
  OK(pcscreen_swap_window(s, base));
  OK(pcscreen_close_window(s, base));
  OK(pcscreen_host_report_get(s, &report));
  /* All handles are back, including the one whose lock was refused, and none was freed in a way
     the host objects to. */
  CHECK_EQ(0, report.live_handles);
  CHECK_EQ(0, report.errors);
done:
  pcscreen_destroy(s);
  return result;
}

/* ------------------------------------------------------------ keyboard and mouse */

struct key_source_state {
  /* Counts all calls of the source, whereas waits counts those in which the driver said it would
     block. */
  int asked;
  int waits;
  /* The key still to be pressed. It turns null once used, and from then on the source has nothing
     to give. */
  const char* key;
};

/* A key source answers 1 after it has pressed a key and 0 when it has none. A 0 given to a
   blocking read ends that read with PCSCREEN_E_INPUT_EXHAUSTED. The key is put in through
   pcscreen_press_key, which may be called while the read is still under way. */
static int press_once(void* user, pcscreen_session* s, int wait) {
  struct key_source_state* state = (struct key_source_state*)user;
  ++state->asked;
  if (wait) ++state->waits;
  if (state->key == NULL) return 0;
  if (pcscreen_press_key(s, state->key) != PCSCREEN_OK) return 0;
  state->key = NULL;
  return 1;
}

static const char* keyboard(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  pcscreen_profile profile;
  struct key_source_state source = {0, 0, "Esc"};
  uint16_t key = 0;
  uint16_t flag_word = 9;
  int ready = -1;
  (void)temp_dir;
  memset(&profile, 0, sizeof profile);
  /* Names are separated by blanks or tabs, and blanks at either end do not count, so this gives
     three keys. */
  profile.keys = "  Down\tAlt+X Enter ";
  OK(pcscreen_create(&profile, &s));
  OK(pcscreen_init(s, ""));
  OK(pcscreen_get_key(s, &key));
  CHECK_EQ(PCSCREEN_KEY_DOWN, key);
  OK(pcscreen_get_key(s, &key));
  /* The codes for Alt with a letter follow the alphabet, so X lies 23 above A. */
  CHECK_EQ(PCSCREEN_KEY_ALT_A + ('X' - 'A'), key);
  OK(pcscreen_get_key(s, &key));
  CHECK_EQ(PCSCREEN_KEY_ENTER, key);
  /* The profile's keys are used up: a blocking read can never be answered. */
  CHECK_EQ(PCSCREEN_E_INPUT_EXHAUSTED, pcscreen_get_key(s, &key));
  CHECK(strstr(pcscreen_last_message(s), "input exhausted") != NULL);
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_get_key(s, NULL));

  OK(pcscreen_press_key(s, "F10"));
  OK(pcscreen_key_ready(s, &ready));
  CHECK_EQ(1, ready);
  OK(pcscreen_get_key(s, &key));
  CHECK_EQ(PCSCREEN_KEY_F10, key);
  OK(pcscreen_type_text(s, "ok"));
  /* Reads one of the two typed characters and leaves the other waiting, so the flush below has
     something to discard. */
  OK(pcscreen_get_key(s, &key));
  CHECK_EQ('o', key);
  OK(pcscreen_flush_keys(s));
  OK(pcscreen_key_ready(s, &ready));
  CHECK_EQ(0, ready);
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_press_key(s, "Hyper+Q"));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_press_key(s, NULL));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_type_text(s, NULL));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_key_ready(s, NULL));

  /* A key source is asked when a read finds no key. */
  OK(pcscreen_set_key_source(s, press_once, &source));
  OK(pcscreen_get_key(s, &key));
  CHECK_EQ(PCSCREEN_KEY_ESCAPE, key);
  /* The read had no key and was a blocking one, so the source must have been asked at least once
     with wait set. */
  CHECK(source.waits >= 1);
  /* The source is still installed but its key is spent, so it answers 0 and the read gives up
     instead of hanging. */
  CHECK_EQ(PCSCREEN_E_INPUT_EXHAUSTED, pcscreen_get_key(s, &key));
  /* A source set again and then cleared is asked no more. */
  OK(pcscreen_set_key_source(s, press_once, &source));
  OK(pcscreen_set_key_source(s, NULL, NULL));
  /* Reset after the source has been taken away, so the count speaks for the next read alone. */
  source.asked = 0;
  CHECK_EQ(PCSCREEN_E_INPUT_EXHAUSTED, pcscreen_get_key(s, &key));
  CHECK_EQ(0, source.asked);

  /* Ctrl+Break reaches the host's break word through the driver's handler. */
  OK(pcscreen_break_flag(s, &flag_word));
  CHECK_EQ(0, flag_word);
  OK(pcscreen_ctrl_break(s));
  OK(pcscreen_break_flag(s, &flag_word));
  CHECK_EQ(1, flag_word);
  OK(pcscreen_set_break_flag(s, 0));
  OK(pcscreen_break_flag(s, &flag_word));
  CHECK_EQ(0, flag_word);
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_break_flag(s, NULL));
done:
  pcscreen_destroy(s);
  return result;
}

/* Two sets of calls with similar names meet here. pcscreen_mouse_move is the program's request to
   the driver, while pcscreen_move_mouse and pcscreen_mouse_button play the user's hand on the
   device. Without a mouse the first set answers that it is unavailable, the second that it is not
   supported. */
static const char* mouse(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  pcscreen_profile profile;
  pcscreen_mouse_state_record state = {7, 7, 7, 7};
  pcscreen_mouse_click_record click = {7, 7, 7};
  pcscreen_mouse_shape_record shape;
  pcscreen_far_ptr text_shape;
  int16_t status = 0;
  (void)temp_dir;
  memset(&shape, 0, sizeof shape);

  /* Without a mouse the mouse functions answer -1; the driver writes nothing, and the records
   * come back zeroed rather than holding what the buffer held. */
  OK(pcscreen_create(NULL, &s));
  /* Asking for a mouse where there is none does not make init fail. The lack shows later, in the
     mouse calls. */
  OK(pcscreen_init(s, "M"));
  CHECK_EQ(PCSCREEN_E_UNAVAILABLE, pcscreen_mouse_state(s, &state));
  OK(pcscreen_status(s, &status));
  CHECK_EQ(-1, status);
  CHECK_EQ(0, state.column);
  CHECK_EQ(0, state.buttons);
  CHECK_EQ(PCSCREEN_E_UNAVAILABLE, pcscreen_mouse_click(s, &click));
  CHECK_EQ(0, click.button);
  CHECK_EQ(PCSCREEN_E_UNAVAILABLE, pcscreen_mouse_move(s, 1, 1));
  CHECK_EQ(PCSCREEN_E_UNAVAILABLE, pcscreen_mouse_shape_graphics(s, &shape));
  CHECK_EQ(PCSCREEN_E_NOT_SUPPORTED, pcscreen_move_mouse(s, 1, 1));
  CHECK_EQ(PCSCREEN_E_NOT_SUPPORTED, pcscreen_mouse_button(s, 1, 1));
  pcscreen_destroy(s);
  /* Keeps the cleanup at done from destroying the first session a second time, should the case
     fail before a new one exists. */
  s = NULL;

  memset(&profile, 0, sizeof profile);
  profile.mouse_buttons = 2;
  OK(pcscreen_create(&profile, &s));
  OK(pcscreen_init(s, "M"));
  OK(pcscreen_move_mouse(s, 12, 5));
  OK(pcscreen_mouse_state(s, &state));
  CHECK_EQ(12, state.column);
  CHECK_EQ(5, state.row);
  CHECK_EQ(2, state.button_count);
  CHECK_EQ(0, state.buttons);
  OK(pcscreen_mouse_button(s, 1, 1));
  OK(pcscreen_mouse_state(s, &state));
  /* Button 1 held down shows as 1 in the state, where no button gave 0 above. */
  CHECK_EQ(1, state.buttons);
  OK(pcscreen_mouse_button(s, 1, 0));
  /* The profile gave the mouse two buttons, so there is no third one to press. */
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_mouse_button(s, 3, 1));
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_move_mouse(s, -1, 0));
  /* This time the program moves the pointer, and the state must report the new cell just as it did
     after the user's move. */
  OK(pcscreen_mouse_move(s, 30, 10));
  OK(pcscreen_mouse_state(s, &state));
  CHECK_EQ(30, state.column);
  CHECK_EQ(10, state.row);
  OK(pcscreen_mouse_click(s, &click));
  OK(pcscreen_far_alloc(s, 1, &text_shape));
  OK(pcscreen_far_write(s, text_shape, "\x18", 1));
  OK(pcscreen_mouse_shape(s, text_shape));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_mouse_shape_graphics(s, NULL));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_mouse_state(s, NULL));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_mouse_click(s, NULL));
  OK(pcscreen_terminate(s));
  OK(pcscreen_init(s, "GM"));
  shape.screen_mask[0] = 0x3FFF;
  shape.cursor_mask[0] = 0x8000;
  shape.hot_column = 1;
  OK(pcscreen_mouse_shape_graphics(s, &shape));
done:
  pcscreen_destroy(s);
  return result;
}

/* ------------------------------------------------------------ far memory */

static const char* far_memory(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  pcscreen_far_ptr block, edge;
  unsigned char bytes[4] = {1, 2, 3, 4};
  unsigned char back[4] = {0};
  uint16_t word = 0;
  (void)temp_dir;
  OK(pcscreen_create(NULL, &s));
  OK(pcscreen_far_alloc(s, 100, &block));
  /* The block starts at the beginning of its segment, so offsets near FFFFh lie at the far end of
     the same segment, as the edge checks below need. */
  CHECK_EQ(0, block.offset);
  OK(pcscreen_far_write(s, block, bytes, 4));
  OK(pcscreen_far_read(s, block, back, 4));
  CHECK(memcmp(bytes, back, 4) == 0);
  OK(pcscreen_far_read_word(s, block, &word));
  CHECK_EQ(0x0201, word); /* little-endian */
  OK(pcscreen_far_write_word(s, block, 0xBEEF));
  OK(pcscreen_far_read(s, block, back, 2));
  CHECK_EQ(0xEF, back[0]);
  CHECK_EQ(0xBE, back[1]);
  /* With no bytes to copy the null source is not looked at. One byte, on the next line, makes it
     an error. */
  OK(pcscreen_far_write(s, block, NULL, 0));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_far_write(s, block, NULL, 1));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_far_read(s, block, NULL, 1));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_far_read_word(s, block, NULL));
  /* A range may not run past the end of its segment. */
  edge.segment = block.segment;
  /* Two bytes are left from here, FFFEh and FFFFh, so a write of 2 fits and one of 3 would run
     over. The limit is the segment and not the 100 bytes of the block, which end long before this
     offset. */
  edge.offset = 0xFFFE;
  OK(pcscreen_far_write(s, edge, bytes, 2));
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_far_write(s, edge, bytes, 3));
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_far_read(s, edge, back, 3));
  /* One byte is left here, and a word needs two. */
  edge.offset = 0xFFFF;
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_far_write_word(s, edge, 1));
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_far_read_word(s, edge, &word));
  OK(pcscreen_far_free(s, block));
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_far_free(s, block)); /* twice */
done:
  pcscreen_destroy(s);
  return result;
}

/* ------------------------------------------------------------ the program's own host */

/* A host of its own, as a ported program brings it: a bump allocator over one far pool, and
 * handle blocks in the same pool. */
struct own_host {
  /* Start of the memory from which all blocks come. They share its segment and differ in offset. */
  pcscreen_far_ptr pool;
  /* Offset of the first unused byte. It only grows, since neither free routine gives space back. */
  uint16_t next;
  int allocs;
  int frees;
  int handle_allocs;
  int locks;
  int unlocks;
  /* Allocations in which a nested driver call was refused as it should be. */
  int reentered;
  /* Offset of each handle's block, indexed by the handle itself. The entries below handle_allocs
     are the ones in use. */
  uint16_t handle_offsets[8];
};

/* Puts the segment in the upper and the offset in the lower word, the form in which a host routine
   returns a far pointer: 1234h:0010h becomes 12340010h. A result of 0 is then the null pointer. */
static uint32_t packed(pcscreen_far_ptr p) {
  return ((uint32_t)p.segment << 16) | p.offset;
}

/* Hands out the pool from the front. The single argument is the size in bytes, and any other
   number of arguments gives the null pointer. The call is counted before that test, so the counter
   covers refused calls too. */
static uint32_t own_alloc(void* user, pcscreen_session* s, const uint16_t* args, size_t count) {
  struct own_host* host = (struct own_host*)user;
  pcscreen_far_ptr block = host->pool;
  ++host->allocs;
  if (count != 1) return 0;
  /* The driver is not to be called from inside its own call. */
  if (pcscreen_beep(s) == PCSCREEN_E_REENTERED) ++host->reentered;
  block.offset = host->next;
  /* Sizes are rounded up to a multiple of 16, which keeps each offset a multiple of 16 as long as
     the first one was: a request for 100 bytes moves next on by 112. */
  host->next = (uint16_t)(host->next + ((args[0] + 15u) & ~15u));
  return packed(block);
}

/* Counts the call and leaves the pool alone, so that the case can compare the frees with the
   allocations. */
static uint32_t own_free(void* user, pcscreen_session* s, const uint16_t* args, size_t count) {
  (void)s;
  (void)args;
  (void)count;
  ++((struct own_host*)user)->frees;
  return 0;
}

static uint32_t own_handle_alloc(void* user, pcscreen_session* s, const uint16_t* args,
                                 size_t count) {
  /* Handles are the numbers 0 to 7, each with its own 1024 bytes, the same size the service table
     gives as chunk_bytes. The two have to be changed together, or a chunk could run into the next
     block. */
  struct own_host* host = (struct own_host*)user;
  (void)s;
  (void)args;
  (void)count;
  /* FFFFh is the answer for no handle, the value the window code stores for a chunk without a
     block. The test also keeps the index inside handle_offsets. */
  if (host->handle_allocs >= 8) return 0xFFFF;
  host->handle_offsets[host->handle_allocs] = host->next;
  host->next = (uint16_t)(host->next + 1024);
  /* Returns the count before it is raised, which is the index just filled in. The first handle is
     therefore 0, a valid one. */
  return (uint32_t)host->handle_allocs++;
}

/* Neither the block nor its number is used again, so the eight handles have to last for the whole
   case. */
static uint32_t own_handle_free(void* user, pcscreen_session* s, const uint16_t* args,
                                size_t count) {
  (void)user;
  (void)s;
  (void)args;
  (void)count;
  return 0;
}

static uint32_t own_handle_lock(void* user, pcscreen_session* s, const uint16_t* args,
                                size_t count) {
  /* Blocks do not move in this host, so locking merely looks up the offset stored when the handle
     was given out. */
  struct own_host* host = (struct own_host*)user;
  pcscreen_far_ptr block = host->pool;
  (void)s;
  ++host->locks;
  /* Numbers outside the table, FFFFh among them, give the null pointer, which the driver treats as
     a block that cannot be mapped. */
  if (count != 1 || args[0] >= 8) return 0;
  block.offset = host->handle_offsets[args[0]];
  return packed(block);
}

/* Nothing has to be written back, because a locked block is the pool memory itself. */
static uint32_t own_handle_unlock(void* user, pcscreen_session* s, const uint16_t* args,
                                  size_t count) {
  (void)s;
  (void)args;
  (void)count;
  ++((struct own_host*)user)->unlocks;
  return 0;
}

/* pcscreen_bind_routine gives a C function a far address. The addresses are collected in a table,
   the table is copied into far memory, and init receives its address there. The host struct
   reaches the routines as their user pointer, so it has to live as long as the session may call
   them. */
static const char* own_host_services(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  struct own_host host;
  pcscreen_host_services table;
  pcscreen_far_ptr table_at, break_word, reference;
  pcscreen_host_report report;
  uint16_t word = 0;
  (void)temp_dir;
  memset(&host, 0, sizeof host);
  memset(&table, 0, sizeof table);
  OK(pcscreen_create(NULL, &s));
  OK(pcscreen_far_alloc(s, 65535, &host.pool));
  /* Leaves the first 16 bytes of the pool unused, so none of the early blocks has offset 0. */
  host.next = 16;
  OK(pcscreen_far_alloc(s, sizeof table, &table_at));
  OK(pcscreen_far_alloc(s, 2, &break_word));
  OK(pcscreen_far_write_word(s, break_word, 0));
  OK(pcscreen_bind_routine(s, "own alloc", own_alloc, &host, &table.alloc));
  OK(pcscreen_bind_routine(s, "own free", own_free, &host, &table.free));
  OK(pcscreen_bind_routine(s, "own handle_alloc", own_handle_alloc, &host, &table.handle_alloc));
  OK(pcscreen_bind_routine(s, "own handle_free", own_handle_free, &host, &table.handle_free));
  OK(pcscreen_bind_routine(s, "own handle_lock", own_handle_lock, &host, &table.handle_lock));
  OK(pcscreen_bind_routine(s, "own handle_unlock", own_handle_unlock, &host,
                           &table.handle_unlock));
  /* Both refused calls point at the entry that already holds the bound allocator. The init below
     still uses it, so a refused bind must leave the output as it was. */
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_bind_routine(s, "x", NULL, NULL, &table.alloc));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_bind_routine(s, NULL, own_free, NULL, &table.alloc));
  table.break_flag = break_word;
  table.chunk_bytes = 1024;
  OK(pcscreen_far_write_services(s, table_at, &table));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_far_write_services(s, table_at, NULL));
  {
    pcscreen_far_ptr chunk_at = table_at;
    /* Reads the chunk size back from its place in the far table, offset 28h, which ties the C
       struct to the layout the driver reads. */
    chunk_at.offset += 0x28;
    OK(pcscreen_far_read_word(s, chunk_at, &word));
    CHECK_EQ(1024, word);
  }

  OK(pcscreen_init_with_services(s, "", table_at));
  CHECK_EQ(2, host.allocs); /* the two screen images */
  /* Both allocations tried to beep from inside init and were turned away, and init succeeded all
     the same. */
  CHECK_EQ(2, host.reentered);
  OK(pcscreen_write_text(s, 0, 0, "own host", 8, PCSCREEN_ATTRIBUTE(1, 7)));
  CHECK(starts_with(screen_now(s, PCSCREEN_SCREEN_NOW), "own host\n"));
  OK(pcscreen_ctrl_break(s));
  /* The break arrives in the word this host named in its table. */
  OK(pcscreen_far_read_word(s, break_word, &word));
  CHECK_EQ(1, word);
  OK(pcscreen_terminate(s));
  /* Terminate gives back as many blocks as init took, so no screen image is left behind. */
  CHECK_EQ(2, host.frees);

  /* The reference host's own table is untouched by all this. */
  OK(pcscreen_reference_services(s, &reference));
  CHECK(reference.segment != table_at.segment || reference.offset != table_at.offset);
  OK(pcscreen_host_report_get(s, &report));
  /* The far blocks taken above do not count here: the figure is for calls to the reference host's
     own alloc routine, which this driver run did not use. */
  CHECK_EQ(0, report.alloc_calls);
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_reference_services(s, NULL));
done:
  pcscreen_destroy(s);
  return result;
}

/* ------------------------------------------------------------ running programs */

static int hello_program(pcscreen_session* s, void* user) {
  uint16_t key = 0;
  char line[32];
  /* The caller owns the count and has to set it to 0 before a run. It limits the loop and also
     serves as the row number, so a leftover 2 would let the program end without reading. */
  int* keys_read = (int*)user;
  if (pcscreen_init(s, "") != PCSCREEN_OK) return 10;
  pcscreen_write_text(s, 0, 0, "Press a key", 11, PCSCREEN_ATTRIBUTE(1, 14));
  /* Ends after two keys or at the first failed read. Both ways lead on to terminate and the same
     return value, so the callers tell them apart by the count and by the run result. */
  while (*keys_read < 2 && pcscreen_get_key(s, &key) == PCSCREEN_OK) {
    ++*keys_read;
    snprintf(line, sizeof line, "key %03X", key);
    pcscreen_write_text(s, 0, (uint16_t)*keys_read, line, strlen(line), PCSCREEN_ATTRIBUTE(1, 7));
  }
  pcscreen_terminate(s);
  return 7;
}

/* A run hands the program a fixed supply of keys and reports three things: the program's own
   return value, whether it asked for more than there was, and how many keys it left. */
static const char* headless_runs(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  pcscreen_run_result run;
  int keys_read = 0;
  (void)temp_dir;
  OK(pcscreen_create(NULL, &s));
  OK(pcscreen_run_headless(s, hello_program, &keys_read, "Enter Esc", &run));
  CHECK_EQ(7, run.exit_status);
  CHECK_EQ(0, run.script_ended);
  CHECK_EQ(0, run.unplayed);
  CHECK_EQ(2, keys_read);
  /* The program terminates the driver before it returns, so its text is found in the last screen
     and not in the present one. */
  CHECK(starts_with(screen_now(s, PCSCREEN_SCREEN_LAST), "Press a key\nkey 101\nkey 103\n"));

  /* One key short: the program's second read fails for want of input, which ends the run. */
  keys_read = 0;
  OK(pcscreen_run_headless(s, hello_program, &keys_read, "x", &run));
  CHECK_EQ(1, keys_read);
  CHECK_EQ(1, run.script_ended);
  /* The status is still the program's own: the failed read ended its loop, and it then returned
     normally. */
  CHECK_EQ(7, run.exit_status);
  CHECK(starts_with(screen_now(s, PCSCREEN_SCREEN_LAST), "Press a key\nkey 078\n"));

  /* Keys left when the program returns first. */
  keys_read = 0;
  OK(pcscreen_run_headless(s, hello_program, &keys_read, "a b c d", &run));
  CHECK_EQ(0, run.script_ended);
  /* Four keys were supplied and the program stops after two, which leaves c and d. */
  CHECK_EQ(2, run.unplayed);

  /* A key script: keys, typed text, pauses. */
  keys_read = 0;
  OK(pcscreen_run_script(s, hello_program, &keys_read, "# two keys\npause 2\nkey F2\ntext q\n",
                         &run));
  CHECK_EQ(0, run.script_ended);
  /* The comment and the pause supply no key. The named key arrives as 11A and the typed letter as
     its character code, 71h. */
  CHECK(starts_with(screen_now(s, PCSCREEN_SCREEN_LAST), "Press a key\nkey 11A\nkey 071\n"));
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT,
           pcscreen_run_script(s, hello_program, &keys_read, "key Enter\npress x\n", &run));
  CHECK(strstr(pcscreen_last_message(s), "line 2") != NULL);
  keys_read = 0;
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT,
           pcscreen_run_script(s, hello_program, &keys_read, "key Hyper+Q\n", &run));
  /* No key reached the program: a bad key name is refused before any of the script is played. */
  CHECK_EQ(0, keys_read);
  CHECK(strstr(pcscreen_last_message(s), "line 1") != NULL);
  OK(pcscreen_run_headless(s, hello_program, &keys_read, NULL, NULL)); /* no input, no result */

  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_run_headless(s, NULL, NULL, NULL, NULL));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_run_script(s, hello_program, NULL, NULL, NULL));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_run_terminal(s, NULL, NULL, NULL, NULL));
done:
  pcscreen_destroy(s);
  return result;
}

/* Returns without terminating the driver, so the text is still on the present screen after the
   run, where the window case looks for it. */
static int draw_and_return(pcscreen_session* s, void* user) {
  (void)user;
  if (pcscreen_init(s, "") != PCSCREEN_OK) return 10;
  pcscreen_write_text(s, 3, 3, "in a window", 11, PCSCREEN_ATTRIBUTE(1, 15));
  return 5;
}

/* Live in a window, on SDL's dummy video driver (the test sets it): a program that draws
 * and returns without reading a key. */
static const char* window_run(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  pcscreen_window_options options;
  int exit_status = 0;
  (void)temp_dir;
  /* Zeroed so that the fields not set below have defined contents. */
  memset(&options, 0, sizeof options);
  OK(pcscreen_create(NULL, &s));
  OK(pcscreen_run_window(s, draw_and_return, NULL, NULL, &exit_status));
  CHECK_EQ(5, exit_status);
  CHECK(strstr(screen_now(s, PCSCREEN_SCREEN_NOW), "   in a window") != NULL);
  options.scale = 2;
  options.quiet = 1;
  options.title = "c test";
  OK(pcscreen_run_window(s, draw_and_return, NULL, &options, NULL));
  options.scale = 9;
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_run_window(s, draw_and_return, NULL, &options, NULL));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_run_window(s, NULL, NULL, NULL, NULL));
done:
  pcscreen_destroy(s);
  return result;
}

/* pcscreen_main turns a command line into a session and a run. Its result is the program's own
   status when the run goes through, 2 when the command line cannot be used, 1 when there is no
   program, and 0 when a headless run ends for lack of input. */
static const char* ready_made_main(const char* temp_dir) {
  const char* result = NULL;
  char path[512];
  char text[256] = {0};
  char* argv[8];
  int keys_read = 0;
  FILE* file;
  size_t got;
  pcscreen_session* s = NULL;
  snprintf(path, sizeof path, "%s/c_api_main.txt", temp_dir);
  /* The casts are needed because argv has elements of type char*, while the literals here are used
     as constants. */
  argv[0] = (char*)"hello";
  argv[1] = (char*)"--keys";
  argv[2] = (char*)"Enter F1";
  argv[3] = (char*)"--text";
  argv[4] = path;
  argv[5] = (char*)"--adapter";
  argv[6] = (char*)"mda";
  argv[7] = NULL;
  CHECK_EQ(7, pcscreen_main(7, argv, NULL, hello_program, &keys_read));
  file = fopen(path, "rb");
  CHECK(file != NULL);
  got = fread(text, 1, sizeof text - 1, file);
  fclose(file);
  /* Removed before the contents are checked, so that a failed check does not leave the file
     behind. */
  remove(path);
  CHECK(got > 0);
  CHECK(starts_with(text, "Press a key\nkey 101\nkey 119\n"));

  /* The array still holds entries of the call before. The count of 2 is what keeps them from being
     read, so count and entries have to be changed together. */
  argv[1] = (char*)"--bogus";
  CHECK_EQ(2, pcscreen_main(2, argv, NULL, hello_program, &keys_read));
  argv[1] = (char*)"--adapter";
  argv[2] = (char*)"tv";
  CHECK_EQ(2, pcscreen_main(3, argv, NULL, hello_program, &keys_read));
  /* Adapter and row count are each well formed here; it is the pair that cannot be had. */
  argv[2] = (char*)"cga";
  argv[3] = (char*)"--rows";
  argv[4] = (char*)"50";
  CHECK_EQ(2, pcscreen_main(5, argv, NULL, hello_program, &keys_read));
  /* No input at all headless: the first read ends the run, which is not a failure. */
  keys_read = 0;
  argv[1] = (char*)"--headless";
  /* The program itself would give 7 on this path. The 0 comes from pcscreen_main, which reports
     the end of input in place of the program's status. */
  CHECK_EQ(0, pcscreen_main(2, argv, NULL, hello_program, &keys_read));
  CHECK_EQ(0, keys_read);
  CHECK_EQ(1, pcscreen_main(1, argv, NULL, NULL, NULL));

  /* A key script file. */
  file = fopen(path, "wb");
  CHECK(file != NULL);
  fputs("key Down\nkey Up\n", file);
  fclose(file);
  /* Without this reset a count left over from an earlier run could stop the program before it read
     the script's keys. */
  keys_read = 0;
  argv[1] = (char*)"--script";
  argv[2] = path;
  CHECK_EQ(7, pcscreen_main(3, argv, NULL, hello_program, &keys_read));
  CHECK_EQ(2, keys_read);
  argv[3] = (char*)"--keys";
  argv[4] = (char*)"Enter";
  /* A script file and a list of keys are both sources of input, and giving the two together is
     refused. */
  CHECK_EQ(2, pcscreen_main(5, argv, NULL, hello_program, &keys_read));
  remove(path);
  argv[2] = path; /* gone now */
  CHECK_EQ(2, pcscreen_main(3, argv, NULL, hello_program, &keys_read));
done:
  pcscreen_destroy(s);
  return result;
}

/* The case functions are static, so this table is the way to reach them from outside: a new case
   does not run until it has a line here. */
const c_api_case c_api_cases[] = {
    {"NullHandle", null_handle},
    {"ErrorTextsAndVersion", error_texts_and_version},
    {"BadProfilesAreRefused", bad_profiles_are_refused},
    {"RawFrames", raw_frames},
    {"StartDrawAndRead", start_draw_and_read},
    {"AttributesColoursAndBeep", attributes_colours_and_beep},
    {"GraphicsAndWindows", graphics_and_windows},
    {"FailedAllocations", failed_allocations},
    {"FailedHandles", failed_handles},
    {"Keyboard", keyboard},
    {"Mouse", mouse},
    {"FarMemory", far_memory},
    {"OwnHostServices", own_host_services},
    {"HeadlessRuns", headless_runs},
    {"WindowRun", window_run},
    {"ReadyMadeMain", ready_made_main},
};
/* Taken from the array itself, so it follows when entries are added. It has to be worked out in
   this file, where the size of the array is known. */
const size_t c_api_case_count = sizeof c_api_cases / sizeof c_api_cases[0];
