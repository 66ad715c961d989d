/* SPDX-License-Identifier: MIT */
/* What a port of an address book meets, in C99 against pcscreen.h alone: the misuses the host
 * reports, a popup shown, hidden and shown again with its content, a monochrome theme that
 * shows a selection, key names, frames and padded text, and the program's own arguments. */
#include <stdio.h>
#include <string.h>

#include "c_api_cases.h"
#include "pcscreen/pcscreen.h"

/* Runs the screen library through its C interface and hands the first failed check of a case back
   as text. Most cases create their own session, call the library step by step and compare what can
   be read back; the two about pcscreen_main pass it a callback, which gets its session from there.
   The check macros all end in FAIL, which fills this one buffer, points result at it and jumps to
   done, where the session is destroyed. Every case therefore needs a local result and a label
   done, and OK also needs a local s. The next failure overwrites the buffer, so a message must be
   used before another case runs. */
static char failure[1024];

/* The line prefix is written first and its length, used_, becomes the offset for the caller's own
   format, so both parts share the buffer and a long message is cut at its end. The goto leaves
   nested loops too, which a break could not do. The do and while (0) make the macro one statement,
   so it can stand after an if without braces. */
#define FAIL(...)                                                           \
  do {                                                                      \
    int used_ = snprintf(failure, sizeof failure, "line %d: ", __LINE__);   \
    snprintf(failure + used_, sizeof failure - (size_t)used_, __VA_ARGS__); \
    result = failure;                                                       \
    goto done;                                                              \
  } while (0)
/* The condition's text is passed as an argument to "%s" and not as the format, so a percent sign
   inside a condition is printed as it stands. */
#define CHECK(condition)                      \
  do {                                        \
    if (!(condition)) FAIL("%s", #condition); \
  } while (0)
/* Both sides are evaluated once, into locals, so a call with side effects can stand as an argument
   and still be printed on failure. The casts to long let error codes, uint16_t words and counts
   share one format. */
#define CHECK_EQ(expected, actual)                                                  \
  do {                                                                              \
    long expected_ = (long)(expected);                                              \
    long actual_ = (long)(actual);                                                  \
    if (expected_ != actual_) {                                                     \
      FAIL("%s is %ld, expected %s (%ld)", #actual, actual_, #expected, expected_); \
    }                                                                               \
  } while (0)
/* The call runs once and its code is kept for the message. The session's last message is read
   before the jump to done, since the session is destroyed there. */
#define OK(call)                                                                   \
  do {                                                                             \
    pcscreen_error error_ = (call);                                                \
    if (error_ != PCSCREEN_OK) {                                                   \
      FAIL("%s gave %d (%s: %s)", #call, (int)error_, pcscreen_error_text(error_), \
           pcscreen_last_message(s));                                              \
    }                                                                              \
  } while (0)

/* Compares only as many cells as expected has characters; what stands to the right is not looked
   at. Text over 96 characters and a failed read both give 0, so the caller sees them as a
   mismatch. */
static int row_is(pcscreen_session* s, uint16_t col, uint16_t row, const char* expected) {
  char text[96];
  size_t length = strlen(expected);
  if (length > sizeof text) return 0;
  if (pcscreen_read_text(s, col, row, (uint16_t)length, text) != PCSCREEN_OK) return 0;
  /* The buffer has no terminator of its own, so the bytes are compared by length. */
  return memcmp(text, expected, length) == 0;
}

/* The region block is the host's again after the restore: freeing it too is a double free,
 * refused, recorded, and reported by the check. */
static const char* region_double_free(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  pcscreen_far_ptr block;
  pcscreen_host_report report;
  char text[160];
  (void)temp_dir;
  OK(pcscreen_create(NULL, &s));
  OK(pcscreen_init(s, ""));
  OK(pcscreen_write_text(s, 0, 0, "under", 5, PCSCREEN_ATTRIBUTE(0, 7)));
  OK(pcscreen_save_region(s, 0, 0, 10, 2, &block));
  OK(pcscreen_write_text(s, 0, 0, "over!", 5, PCSCREEN_ATTRIBUTE(0, 7)));
  OK(pcscreen_restore_region(s, block, 0, 0));
  CHECK(row_is(s, 0, 0, "under"));
  /* With no misuse up to this point, the single error counted below can only come from the free
     that follows. */
  OK(pcscreen_check_host(s));
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_far_free(s, block));
  OK(pcscreen_host_report_get(s, &report));
  CHECK_EQ(1, report.errors);
  /* Index 0 is the first recorded error, and here the only one. */
  OK(pcscreen_host_error(s, 0, text, sizeof text));
  CHECK(strstr(text, "already freed") != NULL);
  CHECK_EQ(PCSCREEN_E_HOST_MISUSE, pcscreen_check_host(s));
  CHECK(strstr(pcscreen_last_message(s), "already freed") != NULL);
done:
  pcscreen_destroy(s);
  return result;
}

/* An open with no measure before it takes the last measure's geometry: recorded as a misuse,
 * and refused at once by a strict host. */
static const char* open_without_measure(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  pcscreen_profile strict;
  pcscreen_far_ptr record;
  uint32_t size = 0;
  int pass;
  (void)temp_dir;
  memset(&strict, 0, sizeof strict);
  strict.strict_host = 1;
  /* Pass 0 uses the default profile, pass 1 the strict one. Both take the same steps up to the
     second open, so the difference in its result comes from strict_host alone. */
  for (pass = 0; pass < 2; ++pass) {
    OK(pcscreen_create(pass == 0 ? NULL : &strict, &s));
    OK(pcscreen_init(s, ""));
    OK(pcscreen_measure_window(s, 5, 5, 10, 3, 0, &size));
    /* The measure says how large the window's record must be, so it has to come before the
       allocation. */
    OK(pcscreen_far_alloc(s, size, &record));
    OK(pcscreen_open_window(s, record, PCSCREEN_ATTRIBUTE(1, 7)));
    OK(pcscreen_close_window(s, record));
    /* The measure was used up by the first open. Checking here shows that a measured open and its
       close leave no misuse behind, so the next report belongs to the second open. */
    OK(pcscreen_check_host(s));
    if (pass == 0) {
      OK(pcscreen_open_window(s, record, PCSCREEN_ATTRIBUTE(1, 7))); /* the driver says 0 */
      CHECK_EQ(PCSCREEN_E_HOST_MISUSE, pcscreen_check_host(s));
      CHECK(strstr(pcscreen_last_message(s), "no measure_window before it") != NULL);
    } else {
      CHECK_EQ(PCSCREEN_E_HOST_MISUSE, pcscreen_open_window(s, record, PCSCREEN_ATTRIBUTE(1, 7)));
    }
    pcscreen_destroy(s);
    /* Without the reset, a failed create in the next pass or the destroy at done could meet a
       session that is already gone. */
    s = NULL;
  }
done:
  pcscreen_destroy(s);
  return result;
}

/* A popup shows blank, takes what is drawn in it, gives back what it covered when hidden,
 * keeps its content while hidden, and frees its record when closed. */
static const char* popup_shown_hidden_shown(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  pcscreen_popup popup;
  pcscreen_host_report before, after;
  (void)temp_dir;
  OK(pcscreen_create(NULL, &s));
  OK(pcscreen_init(s, ""));
  /* The popup covers columns 8 to 27 and rows 4 to 7, so these twelve cells, columns 10 to 21 of
     row 5, lie wholly under it. */
  OK(pcscreen_write_text(s, 10, 5, "address list", 12, PCSCREEN_ATTRIBUTE(0, 7)));
  /* Taken after init, so that blocks the session already holds are in both counts and only the
     popup's own record could make them differ. */
  OK(pcscreen_host_report_get(s, &before));
  OK(pcscreen_popup_open(s, 8, 4, 20, 4, PCSCREEN_ATTRIBUTE(1, 15), &popup));
  CHECK_EQ(1, popup.shown);
  CHECK(row_is(s, 10, 5, "            "));
  OK(pcscreen_draw_frame(s, 8, 4, 20, 4, PCSCREEN_ATTRIBUTE(1, 15), PCSCREEN_FRAME_DOUBLE, "Edit"));
  /* Nine characters padded to 16 fill columns 10 to 25, inside the frame's sides at columns 8 and
     27. The seven blanks are part of the content expected after the second show. */
  OK(pcscreen_write_padded(s, 10, 5, "Name: Ada", 16, PCSCREEN_ATTRIBUTE(1, 15)));
  OK(pcscreen_popup_hide(s, &popup));
  CHECK_EQ(0, popup.shown);
  CHECK(row_is(s, 10, 5, "address list"));
  OK(pcscreen_popup_hide(s, &popup)); /* hidden already: nothing happens */
  CHECK(row_is(s, 10, 5, "address list"));
  OK(pcscreen_popup_show(s, &popup));
  CHECK(row_is(s, 10, 5, "Name: Ada       "));
  /* The title with a blank on each side takes 6 of the 20 cells; two corners leave 12, six on each
     side. The blank after the last \xCD also ends the escape, which would otherwise take in the E
     of Edit as a hex digit. */
  CHECK(row_is(s, 8, 4, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD Edit \xCD\xCD\xCD\xCD\xCD\xCD\xBB"));
  OK(pcscreen_popup_close(s, &popup));
  CHECK(row_is(s, 10, 5, "address list"));
  /* A zero segment marks the popup as closed, and the show at the end of the case is refused on
     it. */
  CHECK_EQ(0, popup.record.segment);
  OK(pcscreen_host_report_get(s, &after));
  CHECK_EQ(before.live_blocks, after.live_blocks);
  OK(pcscreen_check_host(s));
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT, pcscreen_popup_show(s, &popup)); /* closed */
done:
  pcscreen_destroy(s);
  return result;
}

/* The safe set of each display: every one visible, the selection told apart from the text by
 * the driver itself, and the underline only where the display has one. */
static const char* safe_attributes_on_every_display(const char* temp_dir) {
  /* Each row gives a display, the options for its init, and the limits word and underline flag
     expected from it. The limits are both a check and the input from which the safe set is built. */
  static const struct {
    int adapter;
    const char* options;
    uint16_t limits;
    int has_underline;
  } kDisplays[] = {{PCSCREEN_ADAPTER_VGA, "", 0xFF00, 0},
                   {PCSCREEN_ADAPTER_MDA, "", 0x2208, 1},
                   {PCSCREEN_ADAPTER_HERCULES, "", 0x2208, 1},
                   {PCSCREEN_ADAPTER_CGA, "P", 0x2200, 0},
                   {PCSCREEN_ADAPTER_EGA_MONO, "", 0x2208, 1}};
  const char* result = NULL;
  pcscreen_session* s = NULL;
  size_t i;
  (void)temp_dir;
  for (i = 0; i < sizeof kDisplays / sizeof kDisplays[0]; ++i) {
    pcscreen_profile profile;
    pcscreen_screen_info info;
    pcscreen_safe_attributes set;
    uint16_t shown[5];
    size_t k;
    int differ = 0;
    /* Fields left at zero keep the profile the same for each display apart from the adapter. */
    memset(&profile, 0, sizeof profile);
    profile.adapter = kDisplays[i].adapter;
    OK(pcscreen_create(&profile, &s));
    OK(pcscreen_init(s, kDisplays[i].options));
    OK(pcscreen_get_screen_info(s, NULL, &info));
    CHECK_EQ(kDisplays[i].limits, info.limits);
    OK(pcscreen_safe_attributes_of(info.limits, &set));
    CHECK_EQ(kDisplays[i].has_underline, set.has_underline);
    shown[0] = set.normal;
    shown[1] = set.bright;
    shown[2] = set.inverse;
    shown[3] = set.inverse_bright;
    shown[4] = set.underline;
    /* The underline attribute is tested on displays without an underline too, so the set must hold
       something visible there even when has_underline is 0. */
    for (k = 0; k < 5; ++k) {
      int visible = 0;
      OK(pcscreen_attr_visible(s, shown[k], &visible));
      if (!visible) FAIL("display %u: attribute %04Xh is not visible", (unsigned)i, shown[k]);
    }
    /* Normal against inverse, then bright against inverse bright: a selected line must stand out
       at either intensity. */
    OK(pcscreen_attrs_differ(s, set.normal, set.inverse, &differ));
    CHECK_EQ(1, differ);
    OK(pcscreen_attrs_differ(s, set.bright, set.inverse_bright, &differ));
    CHECK_EQ(1, differ);
    pcscreen_destroy(s);
    s = NULL;
  }
  {
    pcscreen_safe_attributes set;
    CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_safe_attributes_of(0xFF00, NULL));
    /* The set is worked out from the limits word alone, with no session open. */
    OK(pcscreen_safe_attributes_of(0x2208, &set));
    CHECK_EQ(0x0108, set.underline);
    CHECK_EQ(set.normal, set.dim); /* no dim level on monochrome */
  }
done:
  pcscreen_destroy(s);
  return result;
}

/* Each code's name, typed back, gives the code again. */
static const char* key_names_round_trip(const char* temp_dir) {
  /* The names are the exact spelling the library must produce, and the same text is then fed to
     pcscreen_press_key. For example 0x14 must be named "Ctrl+T", and pressing "Ctrl+T" must return
     0x14. */
  static const struct {
    uint16_t code;
    const char* name;
  } kKeys[] = {{PCSCREEN_KEY_ENTER, "Enter"},
               {PCSCREEN_KEY_ESCAPE, "Esc"},
               {PCSCREEN_KEY_PAGE_DOWN, "PgDn"},
               {PCSCREEN_KEY_CTRL_LEFT, "Ctrl+Left"},
               {PCSCREEN_KEY_SHIFT_TAB, "Shift+Tab"},
               {PCSCREEN_KEY_F1, "F1"},
               {PCSCREEN_KEY_F5, "F5"},
               {PCSCREEN_KEY_F10, "F10"},
               {PCSCREEN_KEY_ALT_9, "Alt+9"},
               {PCSCREEN_KEY_ALT_Z, "Alt+Z"},
               {'a', "a"},
               {' ', "Space"},
               {0x14, "Ctrl+T"},
               {PCSCREEN_KEY_CTRL_PAGE_UP, "Ctrl+PgUp"}};
  const char* result = NULL;
  pcscreen_session* s = NULL;
  char name[24];
  size_t i;
  (void)temp_dir;
  OK(pcscreen_create(NULL, &s));
  OK(pcscreen_init(s, ""));
  for (i = 0; i < sizeof kKeys / sizeof kKeys[0]; ++i) {
    uint16_t key = 0;
    OK(pcscreen_key_name(kKeys[i].code, name, sizeof name));
    if (strcmp(name, kKeys[i].name) != 0) FAIL("%03Xh is named %s", kKeys[i].code, name);
    OK(pcscreen_press_key(s, name));
    /* Reading the key in the same turn leaves nothing queued that the next turn could read by
       mistake. */
    OK(pcscreen_get_key(s, &key));
    CHECK_EQ(kKeys[i].code, key);
  }
  /* Shift, Ctrl or Alt with an F-key comes back as 0, which has no name; F11 and Ctrl+Up never
   * reach the key buffer. */
  {
    /* Both start at 1, so the zeros expected below must have been written by the calls. */
    uint16_t key = 1;
    int ready = 1;
    OK(pcscreen_press_key(s, "Shift+F1"));
    OK(pcscreen_get_key(s, &key));
    CHECK_EQ(0, key);
    OK(pcscreen_press_key(s, "F11"));
    OK(pcscreen_press_key(s, "Ctrl+Up"));
    OK(pcscreen_key_ready(s, &ready));
    CHECK_EQ(0, ready);
  }
  OK(pcscreen_key_name(0, name, sizeof name));
  /* The buffer still held the last name from the loop, so an empty string shows that the call
     wrote its terminator. */
  CHECK_EQ(0, name[0]);
  OK(pcscreen_key_name(0x82, name, sizeof name));
  CHECK(strcmp(name, "Character 82h") == 0);
  /* The buffer has 24 bytes; the size passed, 8, is what makes the call fail. */
  CHECK_EQ(PCSCREEN_E_BUFFER_TOO_SMALL, pcscreen_key_name(PCSCREEN_KEY_CTRL_BACKSPACE, name, 8));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_key_name(PCSCREEN_KEY_ENTER, NULL, 8));
done:
  pcscreen_destroy(s);
  return result;
}

/* The keys FN_GET_KEY has no code for are read as BIOS key words, scan code and character. */
static const char* bios_key_words(const char* temp_dir) {
  /* The scan code is the high byte and the character the low one: "a" gives 0x1E61, scan code 1E
     and character 61h, while Shift+F1 has character 0. F11 appears twice, since it is seen with
     enhanced set to 1 and not with 0. */
  static const struct {
    const char* name;
    int enhanced;
    int ready;
    uint16_t word;
  } kKeys[] = {{"F11", 1, 1, 0x8500},      {"F12", 1, 1, 0x8600}, {"Ctrl+Up", 1, 1, 0x8DE0},
               {"Shift+F1", 0, 1, 0x5400}, {"F11", 0, 0, 0},      {"a", 0, 1, 0x1E61}};
  const char* result = NULL;
  pcscreen_session* s = NULL;
  size_t i;
  (void)temp_dir;
  OK(pcscreen_create(NULL, &s));
  OK(pcscreen_init(s, ""));
  for (i = 0; i < sizeof kKeys / sizeof kKeys[0]; ++i) {
    /* Neither starting value occurs in the table, so a peek that leaves an output unwritten fails
       the comparison, even in the row that expects two zeros. */
    int ready = -1;
    uint16_t word = 1;
    OK(pcscreen_press_key(s, kKeys[i].name));
    OK(pcscreen_bios_peek_key(s, kKeys[i].enhanced, &ready, &word));
    if (ready != kKeys[i].ready || word != kKeys[i].word) {
      FAIL("%s: ready %d word %04Xh", kKeys[i].name, ready, (unsigned)word);
    }
    /* The peek leaves the key in place, so the read must return the same word and take it out. The
       F11 that is not ready is never read here, yet the row after it must still find "a" first. */
    if (ready) {
      OK(pcscreen_bios_read_key(s, kKeys[i].enhanced, &word));
      CHECK_EQ(kKeys[i].word, word);
    }
  }
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_bios_read_key(s, 1, NULL));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT, pcscreen_bios_peek_key(s, 1, NULL, NULL));
  /* Headless with nothing left, the read fails as FN_GET_KEY's does. */
  CHECK_EQ(PCSCREEN_E_INPUT_EXHAUSTED, pcscreen_bios_read_key(s, 1, &(uint16_t){0}));
done:
  pcscreen_destroy(s);
  return result;
}

/* Single-line frames and text cut to a width. */
static const char* frames_and_padding(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  (void)temp_dir;
  OK(pcscreen_create(NULL, &s));
  OK(pcscreen_init(s, ""));
  OK(pcscreen_draw_frame(s, 0, 0, 4, 3, PCSCREEN_ATTRIBUTE(0, 7), PCSCREEN_FRAME_SINGLE, NULL));
  CHECK(row_is(s, 0, 0, "\xDA\xC4\xC4\xBF"));
  CHECK(row_is(s, 0, 1, "\xB3  \xB3"));
  CHECK(row_is(s, 0, 2, "\xC0\xC4\xC4\xD9"));
  /* 7 stands here as a frame style the library must refuse. */
  CHECK_EQ(PCSCREEN_E_BAD_ARGUMENT,
           pcscreen_draw_frame(s, 0, 0, 4, 3, PCSCREEN_ATTRIBUTE(0, 7), 7, NULL));
  /* The row of X shows exactly which cells a padded write touches: a width of 5 leaves five of
     them, and a width of 8 cuts the 13 characters to "Lovelace" and leaves two. */
  OK(pcscreen_write_text(s, 10, 10, "XXXXXXXXXX", 10, PCSCREEN_ATTRIBUTE(0, 7)));
  OK(pcscreen_write_padded(s, 10, 10, "Ada", 5, PCSCREEN_ATTRIBUTE(0, 7)));
  CHECK(row_is(s, 10, 10, "Ada  XXXXX"));
  OK(pcscreen_write_padded(s, 10, 10, "Lovelace, Ada", 8, PCSCREEN_ATTRIBUTE(0, 7)));
  CHECK(row_is(s, 10, 10, "LovelaceXX"));
  CHECK_EQ(PCSCREEN_E_NULL_ARGUMENT,
           pcscreen_write_padded(s, 0, 0, NULL, 8, PCSCREEN_ATTRIBUTE(0, 7)));
done:
  pcscreen_destroy(s);
  return result;
}

/* What address_book saw, carried back through the user pointer of pcscreen_main. It must be zeroed
   before a run, because joined is appended to. */
struct seen_args {
  size_t count;
  char joined[128];
  int over_after_read;
};

/* The program run by pcscreen_main. It returns 9 when a call it needs fails, 8 when a bad argument
   request is not refused as expected, and 4 at its normal end. The arguments are read before
   pcscreen_init, so they must be available by then. */
static int address_book(pcscreen_session* s, void* user) {
  struct seen_args* seen = (struct seen_args*)user;
  pcscreen_popup popup;
  char arg[64];
  uint16_t key = 0;
  size_t i;
  if (pcscreen_args(s, &seen->count) != PCSCREEN_OK) return 9;
  for (i = 0; i < seen->count; ++i) {
    if (pcscreen_arg(s, i, arg, sizeof arg) != PCSCREEN_OK) return 9;
    /* The 2 keeps room for the bar and the terminator. With "book.txt" the first limit is 126;
       joined is then 9 long, and the second limit is 117. */
    strncat(seen->joined, arg, sizeof seen->joined - strlen(seen->joined) - 2);
    strcat(seen->joined, "|");
  }
  /* The count itself is the first index past the end. */
  if (pcscreen_arg(s, seen->count, arg, sizeof arg) != PCSCREEN_E_BAD_ARGUMENT) return 8;
  if (seen->count > 0 && pcscreen_arg(s, 0, arg, 2) != PCSCREEN_E_BUFFER_TOO_SMALL) return 8;
  if (pcscreen_init(s, "") != PCSCREEN_OK) return 9;
  if (pcscreen_popup_open(s, 2, 2, 30, 5, PCSCREEN_ATTRIBUTE(1, 15), &popup) != PCSCREEN_OK) {
    return 9;
  }
  pcscreen_write_text(s, 4, 3, "editing", 7, PCSCREEN_ATTRIBUTE(1, 15));
  /* The keys are thrown away; the loop ends at the first read that fails, which for the script
     "Down Enter" comes after both keys are taken. */
  while (pcscreen_get_key(s, &key) == PCSCREEN_OK) {
  }
  pcscreen_run_over(s, &seen->over_after_read);
  /* The script ran out: the close makes no driver call and frees the record. */
  pcscreen_popup_close(s, &popup);
  /* Not 0, so that the 0 expected from pcscreen_main cannot be this value passed through. */
  return 4;
}

/* Positional arguments and everything after "--" reach the program; its own help follows the
 * library's; a script that runs out ends the run with status 0 and the popup still on the
 * last screen. */
static const char* program_arguments(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  struct seen_args seen;
  char path[512];
  char text[2048] = {0};
  FILE* file;
  char* argv[9];
  memset(&seen, 0, sizeof seen);
  snprintf(path, sizeof path, "%s/c_port_args.txt", temp_dir);
  argv[0] = (char*)"/usr/bin/addresses";
  argv[1] = (char*)"book.txt";
  argv[2] = (char*)"--keys";
  argv[3] = (char*)"Down Enter";
  argv[4] = (char*)"--text";
  argv[5] = path;
  /* The file named here receives the last screen as text, read back below to find what the popup
     showed. */
  argv[6] = (char*)"--";
  argv[7] = (char*)"--help";
  argv[8] = NULL;
  /* The program's own name and the options with their values are not counted, which leaves
     "book.txt" and the "--help" after the "--". */
  CHECK_EQ(0, pcscreen_main(8, argv, NULL, address_book, &seen));
  CHECK_EQ(2, seen.count);
  CHECK(strcmp(seen.joined, "book.txt|--help|") == 0);
  CHECK_EQ(1, seen.over_after_read);
  file = fopen(path, "rb");
  CHECK(file != NULL);
  /* One byte less than the zeroed buffer is read, so a terminator remains for strstr. */
  CHECK(fread(text, 1, sizeof text - 1, file) > 0);
  fclose(file);
  remove(path);
  CHECK(strstr(text, "editing") != NULL);
  /* A bad key name is refused before the program runs. */
  memset(&seen, 0, sizeof seen);
  argv[3] = (char*)"Down Bogus";
  /* An argument count of 6 stops after the path, so the "--" and "--help" still in the array are
     left out. */
  CHECK_EQ(2, pcscreen_main(6, argv, NULL, address_book, &seen));
  CHECK_EQ(0, seen.count);
done:
  pcscreen_destroy(s);
  return result;
}

/* The counterpart without the extra free: the restore already gives the block back, so nothing is
   left to release. */
static int address_book_without_misuse(pcscreen_session* s, void* user) {
  pcscreen_far_ptr block;
  (void)user;
  if (pcscreen_init(s, "") != PCSCREEN_OK) return 9;
  if (pcscreen_save_region(s, 0, 0, 4, 1, &block) != PCSCREEN_OK) return 9;
  return pcscreen_restore_region(s, block, 0, 0) == PCSCREEN_OK ? 0 : 9;
}

static int frees_a_restored_block(pcscreen_session* s, void* user) {
  pcscreen_far_ptr block;
  (void)user;
  if (pcscreen_init(s, "") != PCSCREEN_OK) return 9;
  if (pcscreen_save_region(s, 0, 0, 4, 1, &block) != PCSCREEN_OK) return 9;
  pcscreen_restore_region(s, block, 0, 0);
  pcscreen_far_free(s, block); /* the natural port's mistake */
  /* The program itself reports success, so the status 3 can only come from pcscreen_main. */
  return 0;
}

/* The ready-made main says at the end of the run that the host was misused, and exits 3. */
static const char* misuse_ends_main_with_status_3(const char* temp_dir) {
  const char* result = NULL;
  pcscreen_session* s = NULL;
  char* argv[3];
  (void)temp_dir;
  argv[0] = (char*)"book";
  argv[1] = (char*)"--headless";
  argv[2] = NULL;
  CHECK_EQ(3, pcscreen_main(2, argv, NULL, frees_a_restored_block, NULL));
  /* The same arguments with a correct program give 0, which ties the 3 above to the extra free. */
  CHECK_EQ(0, pcscreen_main(2, argv, NULL, address_book_without_misuse, NULL));
done:
  pcscreen_destroy(s);
  return result;
}

/* The cases are static and reachable only through this table, so a new one runs only once it has a
   row here. */
const c_api_case c_port_cases[] = {
    {"MisuseEndsMainWithStatus3", misuse_ends_main_with_status_3},
    {"RegionDoubleFree", region_double_free},
    {"OpenWithoutMeasure", open_without_measure},
    {"PopupShownHiddenShown", popup_shown_hidden_shown},
    {"SafeAttributesOnEveryDisplay", safe_attributes_on_every_display},
    {"KeyNamesRoundTrip", key_names_round_trip},
    {"BiosKeyWords", bios_key_words},
    {"FramesAndPadding", frames_and_padding},
    {"ProgramArguments", program_arguments},
};
/* The header declares the array without a size, so other files need this count; it follows the
   table by itself. */
const size_t c_port_case_count = sizeof c_port_cases / sizeof c_port_cases[0];
