/* SPDX-License-Identifier: MIT */
/* pcscreen: the C interface.
 *
 * A session is one emulated PC with a host and the screen driver loaded into it. A program
 * calls the driver through the session as a DOS program calls its entry point: raw frames of
 * 16-bit words (pcscreen_call), or one typed function per function code. Memory that the
 * driver sees is far memory of the emulated PC, reached through far pointers; the helpers
 * below allocate it, copy into and out of it, and bind C functions as far routines, so that a
 * program can pass its own far pointers and supply its own host services.
 *
 * Every function returns an error code (PCSCREEN_OK, or one of pcscreen_error) and never lets
 * an exception out. The driver's own status word of the last call is read with
 * pcscreen_status. The reference is docs/API.md. */
#ifndef PCSCREEN_PCSCREEN_H
#define PCSCREEN_PCSCREEN_H

#include <stddef.h>
#include <stdint.h>

#include "pcscreen/version.h"

#if defined(__GNUC__)
#define PCSCREEN_API __attribute__((visibility("default")))
#else
#define PCSCREEN_API
#endif

/* A layout check that works in C99, C11 and C++. */
#if defined(__cplusplus)
#define PCSCREEN_LAYOUT_CHECK(name, condition) static_assert(condition, #name)
#else
#define PCSCREEN_LAYOUT_CHECK(name, condition) \
  typedef char pcscreen_layout_check_##name[(condition) ? 1 : -1]
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------- errors */

typedef enum pcscreen_error {
  PCSCREEN_OK = 0,
  PCSCREEN_E_NULL_HANDLE = 1,       /* the session handle is null */
  PCSCREEN_E_NULL_ARGUMENT = 2,     /* a pointer the function needs is null */
  PCSCREEN_E_BAD_ARGUMENT = 3,      /* a value out of range, an unknown key name, a bad frame */
  PCSCREEN_E_BAD_CODE = 4,          /* the driver refused the function code (status -1) */
  PCSCREEN_E_UNAVAILABLE = 5,       /* the function is unavailable now (status -1: no mouse) */
  PCSCREEN_E_ALLOCATION = 6,        /* far memory could not be had (FN_INIT's count, a region) */
  PCSCREEN_E_OUT_OF_MEMORY = 7,     /* the process itself ran out of memory */
  PCSCREEN_E_INPUT_EXHAUSTED = 8,   /* a key read waited for input that can never come */
  PCSCREEN_E_MACHINE_FAULT = 9,     /* the emulated PC stopped (a call to an unbound address) */
  PCSCREEN_E_HOST_MISUSE = 10,      /* the reference host saw its services misused (strict) */
  PCSCREEN_E_IO = 11,               /* a file could not be written */
  PCSCREEN_E_NO_TEXT = 12,          /* the screen shows graphics, so there is no text */
  PCSCREEN_E_BUFFER_TOO_SMALL = 13, /* the result did not fit; the size needed is reported */
  PCSCREEN_E_NOT_SUPPORTED = 14,    /* this build or this place cannot do it (no terminal) */
  PCSCREEN_E_REENTERED = 15,        /* a driver call from inside a driver call */
  PCSCREEN_E_INTERNAL = 16          /* a fault of pcscreen itself; the message says more */
} pcscreen_error;

/* A short English description of an error code ("" is never returned). */
PCSCREEN_API const char* pcscreen_error_text(int error);
/* The library's version, "MAJOR.MINOR.PATCH". */
PCSCREEN_API const char* pcscreen_version(void);

/* ---------------------------------------------------------------- codes and words */

/* The function codes, the first word of every frame. */
enum {
  PCSCREEN_FN_TERMINATE = -2,
  PCSCREEN_FN_SUSPEND = -1,
  PCSCREEN_FN_INIT = 0,
  PCSCREEN_FN_GET_SCREEN_INFO = 1,
  PCSCREEN_FN_SET_CURSOR = 2,
  PCSCREEN_FN_HIDE_CURSOR = 3,
  PCSCREEN_FN_BEGIN_UPDATE = 4,
  PCSCREEN_FN_END_UPDATE = 5,
  PCSCREEN_FN_FLUSH = 6,
  PCSCREEN_FN_WRITE_TEXT = 7,
  PCSCREEN_FN_READ_TEXT = 8,
  PCSCREEN_FN_FILL_RECT = 9,
  PCSCREEN_FN_SCROLL_UP = 10,
  PCSCREEN_FN_SCROLL_DOWN = 11,
  PCSCREEN_FN_SET_RECT_ATTR = 12,
  PCSCREEN_FN_MEASURE_WINDOW = 13,
  PCSCREEN_FN_OPEN_WINDOW = 14,
  PCSCREEN_FN_SWAP_WINDOW = 15,
  PCSCREEN_FN_CLOSE_WINDOW = 16,
  PCSCREEN_FN_BEEP = 17,
  PCSCREEN_FN_GET_KEY = 18,
  PCSCREEN_FN_KEY_READY = 19,
  PCSCREEN_FN_FLUSH_KEYS = 20,
  PCSCREEN_FN_MOUSE_STATE = 21,
  PCSCREEN_FN_MOUSE_CLICK = 22,
  PCSCREEN_FN_MOUSE_MOVE = 23,
  PCSCREEN_FN_MOUSE_SHAPE = 24,
  PCSCREEN_FN_INVALIDATE = 25,
  PCSCREEN_FN_DRAW_IMAGE = 26,
  PCSCREEN_FN_IMAGE_LOST = 27,
  PCSCREEN_FN_ATTRS_DIFFER = 28,
  PCSCREEN_FN_ATTR_VISIBLE = 29,
  PCSCREEN_FN_ADJUST_ATTR = 30,
  PCSCREEN_FN_SAVE_REGION = 31,
  PCSCREEN_FN_RESTORE_REGION = 32,
  PCSCREEN_FN_XOR_BAND = 33,
  PCSCREEN_FN_LEAVE_GRAPHICS = 34,
  PCSCREEN_FN_GET_COLOR = 35,
  PCSCREEN_FN_SET_COLOR = 36
};

/* The key codes FN_GET_KEY returns: characters as themselves (20h-FEh but 7Fh, in code page
 * 437, and 14h, 15h, 1Ch), named keys 101h-122h, Alt with a digit or letter 200h plus its
 * character, a mouse click 1000h. A key the driver has no code for (F11, F12, Ctrl+Up, Shift,
 * Ctrl or Alt with an F-key, ...) is taken from the keyboard and answered as 0. */
enum {
  PCSCREEN_KEY_NONE = 0x000,
  PCSCREEN_KEY_ENTER = 0x101,
  PCSCREEN_KEY_TAB = 0x102,
  PCSCREEN_KEY_ESCAPE = 0x103,
  PCSCREEN_KEY_BACKSPACE = 0x104,
  PCSCREEN_KEY_INSERT = 0x105,
  PCSCREEN_KEY_CTRL_ENTER = 0x106,
  PCSCREEN_KEY_DELETE = 0x107,
  PCSCREEN_KEY_CTRL_BACKSPACE = 0x108,
  PCSCREEN_KEY_UP = 0x109,
  PCSCREEN_KEY_DOWN = 0x10A,
  PCSCREEN_KEY_LEFT = 0x10B,
  PCSCREEN_KEY_RIGHT = 0x10C,
  PCSCREEN_KEY_PAGE_UP = 0x10D,
  PCSCREEN_KEY_PAGE_DOWN = 0x10E,
  PCSCREEN_KEY_CTRL_LEFT = 0x10F,
  PCSCREEN_KEY_CTRL_RIGHT = 0x110,
  PCSCREEN_KEY_SHIFT_TAB = 0x111,
  PCSCREEN_KEY_HOME = 0x112,
  PCSCREEN_KEY_END = 0x113,
  PCSCREEN_KEY_CTRL_HOME = 0x114,
  PCSCREEN_KEY_CTRL_END = 0x115,
  PCSCREEN_KEY_CTRL_PAGE_UP = 0x116,
  PCSCREEN_KEY_CTRL_PAGE_DOWN = 0x117,
  PCSCREEN_KEY_F1 = 0x119,
  PCSCREEN_KEY_F2 = 0x11A,
  PCSCREEN_KEY_F3 = 0x11B,
  PCSCREEN_KEY_F4 = 0x11C,
  PCSCREEN_KEY_F5 = 0x11D,
  PCSCREEN_KEY_F6 = 0x11E,
  PCSCREEN_KEY_F7 = 0x11F,
  PCSCREEN_KEY_F8 = 0x120,
  PCSCREEN_KEY_F9 = 0x121,
  PCSCREEN_KEY_F10 = 0x122,
  PCSCREEN_KEY_ALT_0 = 0x230, /* to Alt+9, 239h: PCSCREEN_KEY_ALT_0 + digit */
  PCSCREEN_KEY_ALT_9 = 0x239,
  PCSCREEN_KEY_ALT_A = 0x241, /* to Alt+Z, 25Ah: PCSCREEN_KEY_ALT_A + letter - 'A' */
  PCSCREEN_KEY_ALT_Z = 0x25A,
  PCSCREEN_KEY_MOUSE_CLICK = 0x1000
};

/* A logical attribute word: background colour in bits 12-15, foreground in bits 8-11
 * (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 white, 8-15 bright). */
#if defined(__cplusplus)
#define PCSCREEN_ATTRIBUTE(background, foreground)                          \
  static_cast<uint16_t>(((static_cast<unsigned>(background) & 15u) << 12) | \
                        ((static_cast<unsigned>(foreground) & 15u) << 8))
#else
#define PCSCREEN_ATTRIBUTE(background, foreground) \
  ((uint16_t)((((unsigned)(background)&15u) << 12) | (((unsigned)(foreground)&15u) << 8)))
#endif
#define PCSCREEN_UNDERLINE 0x0008u

/* ---------------------------------------------------------------- records
 * Plain structs with the exact byte layouts of the records in emulated memory (little-endian
 * words). The functions below decode and encode them field by field. */

/* A real-mode far pointer: offset word, then segment word. */
typedef struct pcscreen_far_ptr {
  uint16_t offset;
  uint16_t segment;
} pcscreen_far_ptr;

/* The live ScreenInfo record, 28 bytes. */
typedef struct pcscreen_screen_info {
  uint16_t type; /* display type code 46..60 */
  uint16_t columns;
  uint16_t rows;
  uint16_t graphics_kind; /* 0, 4 or 5 */
  uint16_t limits;        /* the largest value of each attribute field the display shows */
  uint16_t pixel_width;
  uint16_t pixel_height;
  uint16_t cell_width;
  uint16_t cell_height;
  uint16_t metric_x;
  uint16_t metric_y;
  uint16_t gfx_cell_width;
  uint16_t gfx_cell_height;
  uint16_t planes;
} pcscreen_screen_info;

/* FN_MOUSE_STATE's record, 8 bytes. */
typedef struct pcscreen_mouse_state_record {
  uint16_t column;
  uint16_t row;
  uint16_t button_count;
  uint16_t buttons; /* bit 0 left, bit 1 right, bit 2 middle */
} pcscreen_mouse_state_record;

/* FN_MOUSE_CLICK's record, 6 bytes: the last click FN_GET_KEY returned. */
typedef struct pcscreen_mouse_click_record {
  uint16_t column;
  uint16_t row;
  uint16_t button; /* 1 left, 2 right, 4 middle */
} pcscreen_mouse_click_record;

/* FN_GET_COLOR's and FN_SET_COLOR's record, 6 bytes: 6-bit intensities in bits 10..15. The
 * library spells colour the British way; pcscreen_color_triple is the same type. */
typedef struct pcscreen_colour_triple {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
} pcscreen_colour_triple;
typedef pcscreen_colour_triple pcscreen_color_triple;

/* The 24-byte header of a window record; the save area and the chunk handles follow it. */
typedef struct pcscreen_window_header {
  uint16_t state; /* PCSCREEN_WS_* */
  uint16_t save_bytes;
  uint16_t col;
  uint16_t row;
  uint16_t width;
  uint16_t height;
  uint8_t planes;
  uint8_t planes_below;
  uint8_t first_swap;
  uint8_t fg_not_above_bg;
  uint16_t chunk_count;
  uint16_t rows_per_chunk;
  pcscreen_far_ptr prev;
} pcscreen_window_header;

enum { PCSCREEN_WS_CELLS_ONLY = 1, PCSCREEN_WS_PIXELS_SAVED = 3, PCSCREEN_WS_PIXELS_LOST = 4 };

/* The 4-byte header of a region block from FN_SAVE_REGION; width x height cells follow. */
typedef struct pcscreen_region_header {
  uint16_t width;
  uint16_t height;
} pcscreen_region_header;

/* The host's service table, 58 bytes: far routines and the break word's far pointer. The
 * reserved bytes are the host's own; the driver never touches them. */
typedef struct pcscreen_host_services {
  pcscreen_far_ptr alloc; /* (word size) -> far pointer, null when none */
  pcscreen_far_ptr free;  /* (far pointer block) */
  uint8_t reserved_08[8];
  pcscreen_far_ptr break_flag; /* the word the driver sets to 1 on Ctrl-Break or Ctrl-C */
  uint8_t reserved_14[20];
  uint16_t chunk_bytes;           /* size of one handle block */
  pcscreen_far_ptr handle_alloc;  /* () -> word handle, FFFFh when none */
  pcscreen_far_ptr handle_free;   /* (word handle) */
  pcscreen_far_ptr handle_lock;   /* (word handle) -> far pointer */
  pcscreen_far_ptr handle_unlock; /* (far pointer block, word dirty) */
} pcscreen_host_services;

/* The graphics form of FN_MOUSE_SHAPE's record, 68 bytes (in text, one byte: the character
 * shown, 0 for the cell's own). */
typedef struct pcscreen_mouse_shape_record {
  uint16_t screen_mask[16];
  uint16_t cursor_mask[16];
  uint16_t hot_column;
  uint16_t hot_row;
} pcscreen_mouse_shape_record;

PCSCREEN_LAYOUT_CHECK(far_ptr_size, sizeof(pcscreen_far_ptr) == 4);
PCSCREEN_LAYOUT_CHECK(far_ptr_segment, offsetof(pcscreen_far_ptr, segment) == 2);
PCSCREEN_LAYOUT_CHECK(screen_info_size, sizeof(pcscreen_screen_info) == 28);
PCSCREEN_LAYOUT_CHECK(screen_info_limits, offsetof(pcscreen_screen_info, limits) == 8);
PCSCREEN_LAYOUT_CHECK(screen_info_planes, offsetof(pcscreen_screen_info, planes) == 26);
PCSCREEN_LAYOUT_CHECK(mouse_state_size, sizeof(pcscreen_mouse_state_record) == 8);
PCSCREEN_LAYOUT_CHECK(mouse_state_buttons, offsetof(pcscreen_mouse_state_record, buttons) == 6);
PCSCREEN_LAYOUT_CHECK(mouse_click_size, sizeof(pcscreen_mouse_click_record) == 6);
PCSCREEN_LAYOUT_CHECK(mouse_click_button, offsetof(pcscreen_mouse_click_record, button) == 4);
PCSCREEN_LAYOUT_CHECK(colour_triple_size, sizeof(pcscreen_colour_triple) == 6);
PCSCREEN_LAYOUT_CHECK(colour_triple_blue, offsetof(pcscreen_colour_triple, blue) == 4);
PCSCREEN_LAYOUT_CHECK(window_header_size, sizeof(pcscreen_window_header) == 24);
PCSCREEN_LAYOUT_CHECK(window_header_planes, offsetof(pcscreen_window_header, planes) == 0x0C);
PCSCREEN_LAYOUT_CHECK(window_header_fg, offsetof(pcscreen_window_header, fg_not_above_bg) == 0x0F);
PCSCREEN_LAYOUT_CHECK(window_header_chunks, offsetof(pcscreen_window_header, chunk_count) == 0x10);
PCSCREEN_LAYOUT_CHECK(window_header_prev, offsetof(pcscreen_window_header, prev) == 0x14);
PCSCREEN_LAYOUT_CHECK(region_header_size, sizeof(pcscreen_region_header) == 4);
PCSCREEN_LAYOUT_CHECK(services_free, offsetof(pcscreen_host_services, free) == 0x04);
PCSCREEN_LAYOUT_CHECK(services_break, offsetof(pcscreen_host_services, break_flag) == 0x10);
PCSCREEN_LAYOUT_CHECK(services_chunk, offsetof(pcscreen_host_services, chunk_bytes) == 0x28);
PCSCREEN_LAYOUT_CHECK(services_halloc, offsetof(pcscreen_host_services, handle_alloc) == 0x2A);
PCSCREEN_LAYOUT_CHECK(services_hfree, offsetof(pcscreen_host_services, handle_free) == 0x2E);
PCSCREEN_LAYOUT_CHECK(services_hlock, offsetof(pcscreen_host_services, handle_lock) == 0x32);
PCSCREEN_LAYOUT_CHECK(services_hunlock, offsetof(pcscreen_host_services, handle_unlock) == 0x36);
PCSCREEN_LAYOUT_CHECK(services_size, sizeof(pcscreen_host_services) == 0x3A);
PCSCREEN_LAYOUT_CHECK(mouse_shape_hot, offsetof(pcscreen_mouse_shape_record, hot_column) == 0x40);
PCSCREEN_LAYOUT_CHECK(mouse_shape_size, sizeof(pcscreen_mouse_shape_record) == 0x44);

/* ---------------------------------------------------------------- the machine */

/* The display adapter and monitor. 0 is the VGA with a colour display. */
typedef enum pcscreen_adapter {
  PCSCREEN_ADAPTER_VGA = 0,
  PCSCREEN_ADAPTER_VGA_MONO = 1,
  PCSCREEN_ADAPTER_MDA = 2,
  PCSCREEN_ADAPTER_HERCULES = 3,
  PCSCREEN_ADAPTER_CGA = 4,
  PCSCREEN_ADAPTER_EGA = 5,
  PCSCREEN_ADAPTER_EGA_MONO = 6,
  PCSCREEN_ADAPTER_EGA_CGA = 7, /* an EGA with a 200-line colour monitor */
  PCSCREEN_ADAPTER_MCGA = 8,
  PCSCREEN_ADAPTER_MCGA_MONO = 9,
  PCSCREEN_ADAPTER_MCGA_DIGITAL = 10
} pcscreen_adapter;

/* The PC a session builds. All zeros is a VGA colour PC in 80 x 25 without a mouse, with the
 * reference host's defaults. */
typedef struct pcscreen_profile {
  int adapter;              /* pcscreen_adapter */
  int rows;                 /* 0 or 25; 28 and 50 on a VGA, 43 on an EGA or VGA */
  int mouse_buttons;        /* 0 no mouse, 2 or 3 */
  int strict_host;          /* nonzero: a misuse of the reference host's services fails the call */
  uint16_t chunk_bytes;     /* the reference host's handle block size; 0: 8192 */
  uint16_t handle_count;    /* handles before handle_alloc answers FFFFh; 0: 32 */
  const char* keys;         /* keys typed one per key read, as pcscreen_press_key names them,
                               separated by blanks ("Down Down Enter"); null: none */
  const char* program_help; /* pcscreen_main's --help prints this after its own options (the
                               program's arguments and options); null: nothing */
} pcscreen_profile;

/* The adapter of a command-line name (mda, hercules, cga, ega, ega-mono, ega-cga, mcga,
 * mcga-mono, mcga-digital, vga, vga-mono). */
PCSCREEN_API pcscreen_error pcscreen_adapter_from_name(const char* name, int* adapter);

typedef struct pcscreen_session pcscreen_session;

/* Builds the PC of `profile` (null: the default), the reference host and the loaded driver. */
PCSCREEN_API pcscreen_error pcscreen_create(const pcscreen_profile* profile,
                                            pcscreen_session** session);
/* Ends a session; null is ignored. */
PCSCREEN_API void pcscreen_destroy(pcscreen_session* session);

/* The status word of the last driver call. */
PCSCREEN_API pcscreen_error pcscreen_status(const pcscreen_session* session, int16_t* status);
/* More about the last error of this session ("" after success). The text lives until the
 * next call on the session. */
PCSCREEN_API const char* pcscreen_last_message(const pcscreen_session* session);

/* ---------------------------------------------------------------- the entry point */

/* One call as a DOS program makes it: the function code, then its arguments as 16-bit words
 * (a far pointer as offset, then segment). A frame shorter than the code's arguments is
 * refused (PCSCREEN_E_BAD_ARGUMENT) before the driver sees it. The status word goes to
 * `status` (may be null); -1 for a code outside -2..36 gives PCSCREEN_E_BAD_CODE. */
PCSCREEN_API pcscreen_error pcscreen_call(pcscreen_session* session, const uint16_t* frame,
                                          size_t words, int16_t* status);

/* ---------------------------------------------------------------- typed calls
 * One function per function code. Each returns PCSCREEN_OK when the driver answered 0,
 * PCSCREEN_E_UNAVAILABLE for -1, PCSCREEN_E_ALLOCATION for a positive count (FN_INIT); the
 * status word itself is read with pcscreen_status. */

/* FN_INIT with the option letters (F, P, G, M; null passes a null pointer) and the reference
 * host's service table. */
PCSCREEN_API pcscreen_error pcscreen_init(pcscreen_session* session, const char* options);
/* FN_INIT with the program's own service table. */
PCSCREEN_API pcscreen_error pcscreen_init_with_services(pcscreen_session* session,
                                                        const char* options,
                                                        pcscreen_far_ptr services);
/* The version text FN_INIT pointed at ("2.03"). */
PCSCREEN_API pcscreen_error pcscreen_driver_version(pcscreen_session* session, char* text,
                                                    size_t size);
PCSCREEN_API pcscreen_error pcscreen_suspend(pcscreen_session* session);
PCSCREEN_API pcscreen_error pcscreen_terminate(pcscreen_session* session);

/* FN_GET_SCREEN_INFO: the record's far address and its fields (either may be null). */
PCSCREEN_API pcscreen_error pcscreen_get_screen_info(pcscreen_session* session,
                                                     pcscreen_far_ptr* where,
                                                     pcscreen_screen_info* info);
PCSCREEN_API pcscreen_error pcscreen_set_cursor(pcscreen_session* session, uint16_t col,
                                                uint16_t row);
PCSCREEN_API pcscreen_error pcscreen_hide_cursor(pcscreen_session* session);
PCSCREEN_API pcscreen_error pcscreen_begin_update(pcscreen_session* session);
PCSCREEN_API pcscreen_error pcscreen_end_update(pcscreen_session* session);
PCSCREEN_API pcscreen_error pcscreen_flush(pcscreen_session* session);
PCSCREEN_API pcscreen_error pcscreen_invalidate(pcscreen_session* session);

/* FN_WRITE_TEXT with `length` characters copied into far memory (at most 65535). */
PCSCREEN_API pcscreen_error pcscreen_write_text(pcscreen_session* session, uint16_t col,
                                                uint16_t row, const char* text, size_t length,
                                                uint16_t attribute);
/* FN_WRITE_TEXT with text already in far memory. */
PCSCREEN_API pcscreen_error pcscreen_write_text_far(pcscreen_session* session, uint16_t col,
                                                    uint16_t row, uint16_t count,
                                                    pcscreen_far_ptr text, uint16_t attribute);
/* FN_READ_TEXT: `count` characters into `text` (no terminating zero is added). */
PCSCREEN_API pcscreen_error pcscreen_read_text(pcscreen_session* session, uint16_t col,
                                               uint16_t row, uint16_t count, char* text);
PCSCREEN_API pcscreen_error pcscreen_fill_rect(pcscreen_session* session, uint16_t col,
                                               uint16_t row, uint16_t width, uint16_t height,
                                               uint16_t ch, uint16_t attribute);
PCSCREEN_API pcscreen_error pcscreen_scroll_up(pcscreen_session* session, uint16_t col,
                                               uint16_t row, uint16_t width, uint16_t height,
                                               uint16_t ch, uint16_t attribute);
PCSCREEN_API pcscreen_error pcscreen_scroll_down(pcscreen_session* session, uint16_t col,
                                                 uint16_t row, uint16_t width, uint16_t height,
                                                 uint16_t ch, uint16_t attribute);
PCSCREEN_API pcscreen_error pcscreen_set_rect_attr(pcscreen_session* session, uint16_t col,
                                                   uint16_t row, uint16_t width, uint16_t height,
                                                   uint16_t attribute);
/* FN_SAVE_REGION: the block's far pointer; a null block gives PCSCREEN_E_ALLOCATION. The
 * block is the program's until FN_RESTORE_REGION, which puts the cells back and gives the
 * block back to the host: it must not be freed after the restore. */
PCSCREEN_API pcscreen_error pcscreen_save_region(pcscreen_session* session, uint16_t col,
                                                 uint16_t row, uint16_t width, uint16_t height,
                                                 pcscreen_far_ptr* block);
PCSCREEN_API pcscreen_error pcscreen_restore_region(pcscreen_session* session,
                                                    pcscreen_far_ptr block, uint16_t col,
                                                    uint16_t row);

/* Windows: the record lives in far memory the program provides (pcscreen_far_alloc) and
 * frees after the close. The open takes its geometry from the last measure; the first swap
 * shows the window blank, the next hides it and keeps its content. pcscreen_popup_* below do
 * all of it. */
PCSCREEN_API pcscreen_error pcscreen_measure_window(pcscreen_session* session, uint16_t col,
                                                    uint16_t row, uint16_t width, uint16_t height,
                                                    uint16_t planes, uint32_t* size);
PCSCREEN_API pcscreen_error pcscreen_open_window(pcscreen_session* session, pcscreen_far_ptr record,
                                                 uint16_t attribute);
PCSCREEN_API pcscreen_error pcscreen_swap_window(pcscreen_session* session,
                                                 pcscreen_far_ptr record);
PCSCREEN_API pcscreen_error pcscreen_close_window(pcscreen_session* session,
                                                  pcscreen_far_ptr record);
PCSCREEN_API pcscreen_error pcscreen_draw_image(pcscreen_session* session, uint16_t col_offset,
                                                uint16_t row_offset, uint16_t stride,
                                                uint16_t row_limit, pcscreen_far_ptr pixels);
PCSCREEN_API pcscreen_error pcscreen_image_lost(pcscreen_session* session, int* lost);

PCSCREEN_API pcscreen_error pcscreen_xor_band(pcscreen_session* session, uint16_t x, uint16_t y,
                                              uint16_t width, uint16_t height);
PCSCREEN_API pcscreen_error pcscreen_leave_graphics(pcscreen_session* session);

PCSCREEN_API pcscreen_error pcscreen_get_key(pcscreen_session* session, uint16_t* key);
PCSCREEN_API pcscreen_error pcscreen_key_ready(pcscreen_session* session, int* ready);
PCSCREEN_API pcscreen_error pcscreen_flush_keys(pcscreen_session* session);
/* The keyboard BIOS itself (interrupt 16h), for keys FN_GET_KEY has no code for: the key word,
 * scan code in the high byte and character in the low one. `enhanced` nonzero uses the
 * enhanced functions (10h, 11h), which also report F11, F12, Ctrl+Up and the other keys of the
 * enhanced keyboard. The read waits for a key (headless: PCSCREEN_E_INPUT_EXHAUSTED when none
 * will come); the peek sets `ready` and leaves the key in the buffer. */
PCSCREEN_API pcscreen_error pcscreen_bios_read_key(pcscreen_session* session, int enhanced,
                                                   uint16_t* word);
PCSCREEN_API pcscreen_error pcscreen_bios_peek_key(pcscreen_session* session, int enhanced,
                                                   int* ready, uint16_t* word);
PCSCREEN_API pcscreen_error pcscreen_mouse_state(pcscreen_session* session,
                                                 pcscreen_mouse_state_record* state);
PCSCREEN_API pcscreen_error pcscreen_mouse_click(pcscreen_session* session,
                                                 pcscreen_mouse_click_record* click);
PCSCREEN_API pcscreen_error pcscreen_mouse_move(pcscreen_session* session, uint16_t col,
                                                uint16_t row);
/* FN_MOUSE_SHAPE with a shape in far memory. */
PCSCREEN_API pcscreen_error pcscreen_mouse_shape(pcscreen_session* session, pcscreen_far_ptr shape);
/* FN_MOUSE_SHAPE with the graphics shape copied into far memory. */
PCSCREEN_API pcscreen_error pcscreen_mouse_shape_graphics(pcscreen_session* session,
                                                          const pcscreen_mouse_shape_record* shape);

PCSCREEN_API pcscreen_error pcscreen_attrs_differ(pcscreen_session* session, uint16_t attribute_a,
                                                  uint16_t attribute_b, int* differ);
PCSCREEN_API pcscreen_error pcscreen_attr_visible(pcscreen_session* session, uint16_t attribute,
                                                  int* visible);
/* FN_ADJUST_ATTR: the word is read and rewritten. */
PCSCREEN_API pcscreen_error pcscreen_adjust_attr(pcscreen_session* session, uint16_t* attribute);

PCSCREEN_API pcscreen_error pcscreen_beep(pcscreen_session* session);
PCSCREEN_API pcscreen_error pcscreen_get_color(pcscreen_session* session, uint16_t index,
                                               pcscreen_colour_triple* rgb);
PCSCREEN_API pcscreen_error pcscreen_set_color(pcscreen_session* session, uint16_t index,
                                               const pcscreen_colour_triple* rgb);
PCSCREEN_API pcscreen_error pcscreen_set_color_far(pcscreen_session* session, uint16_t index,
                                                   pcscreen_far_ptr rgb);

/* ---------------------------------------------------------------- far memory */

/* A block of 1..65535 bytes of conventional memory at offset 0 of its own segment, from the
 * same arena the reference host's alloc serves; PCSCREEN_E_ALLOCATION when none is left. */
PCSCREEN_API pcscreen_error pcscreen_far_alloc(pcscreen_session* session, uint32_t size,
                                               pcscreen_far_ptr* block);
PCSCREEN_API pcscreen_error pcscreen_far_free(pcscreen_session* session, pcscreen_far_ptr block);
/* Copies between the program and far memory. The range must stay inside the segment
 * (offset + size <= 65536), as 16-bit code sees it. */
PCSCREEN_API pcscreen_error pcscreen_far_write(pcscreen_session* session, pcscreen_far_ptr at,
                                               const void* bytes, size_t size);
PCSCREEN_API pcscreen_error pcscreen_far_read(pcscreen_session* session, pcscreen_far_ptr at,
                                              void* bytes, size_t size);
PCSCREEN_API pcscreen_error pcscreen_far_write_word(pcscreen_session* session, pcscreen_far_ptr at,
                                                    uint16_t value);
PCSCREEN_API pcscreen_error pcscreen_far_read_word(pcscreen_session* session, pcscreen_far_ptr at,
                                                   uint16_t* value);
/* Records, encoded and decoded field by field. */
PCSCREEN_API pcscreen_error pcscreen_far_write_services(pcscreen_session* session,
                                                        pcscreen_far_ptr at,
                                                        const pcscreen_host_services* services);
PCSCREEN_API pcscreen_error pcscreen_far_read_window(pcscreen_session* session, pcscreen_far_ptr at,
                                                     pcscreen_window_header* header);
PCSCREEN_API pcscreen_error pcscreen_far_read_region(pcscreen_session* session, pcscreen_far_ptr at,
                                                     pcscreen_region_header* header);

/* ---------------------------------------------------------------- host services */

/* A C function reached by a far call: the argument words in, DX:AX out (a far pointer as
 * segment << 16 | offset). It may use the far memory and input functions, not the driver. */
typedef uint32_t (*pcscreen_routine)(void* user, pcscreen_session* session, const uint16_t* args,
                                     size_t count);
/* Binds `routine` to a fresh far code address, for the program's own service table. */
PCSCREEN_API pcscreen_error pcscreen_bind_routine(pcscreen_session* session, const char* name,
                                                  pcscreen_routine routine, void* user,
                                                  pcscreen_far_ptr* address);
/* The reference host's service table and its break word. */
PCSCREEN_API pcscreen_error pcscreen_reference_services(pcscreen_session* session,
                                                        pcscreen_far_ptr* services);
PCSCREEN_API pcscreen_error pcscreen_break_flag(pcscreen_session* session, uint16_t* value);
PCSCREEN_API pcscreen_error pcscreen_set_break_flag(pcscreen_session* session, uint16_t value);

/* What the reference host saw. */
typedef struct pcscreen_host_report {
  unsigned alloc_calls;
  unsigned free_calls;
  unsigned handle_alloc_calls;
  unsigned handle_free_calls;
  unsigned handle_lock_calls;
  unsigned handle_unlock_calls;
  size_t live_blocks;
  size_t live_handles;
  size_t errors; /* misuses recorded; pcscreen_host_error reads them */
} pcscreen_host_report;
PCSCREEN_API pcscreen_error pcscreen_host_report_get(pcscreen_session* session,
                                                     pcscreen_host_report* report);
PCSCREEN_API pcscreen_error pcscreen_host_error(pcscreen_session* session, size_t index, char* text,
                                                size_t size);
/* PCSCREEN_E_HOST_MISUSE, with every recorded misuse in pcscreen_last_message, when the host
 * recorded one (a double free, a block it does not know, a window opened with no measure
 * before it); PCSCREEN_OK otherwise. */
PCSCREEN_API pcscreen_error pcscreen_check_host(pcscreen_session* session);
/* Failure injection: the nth alloc from now returns null (1 the next); handle_alloc answers
 * FFFFh from its nth call on; the next handle_lock returns null. */
PCSCREEN_API pcscreen_error pcscreen_fail_alloc_call(pcscreen_session* session, unsigned nth);
PCSCREEN_API pcscreen_error pcscreen_fail_handle_alloc_from(pcscreen_session* session,
                                                            unsigned nth);
PCSCREEN_API pcscreen_error pcscreen_fail_next_handle_lock(pcscreen_session* session);
PCSCREEN_API pcscreen_error pcscreen_clear_failures(pcscreen_session* session);

/* ---------------------------------------------------------------- input */

/* A key by name: "Enter", "Esc", "Down", "F10", "Alt+X", "Ctrl+Left", "Shift+Tab", "a". */
PCSCREEN_API pcscreen_error pcscreen_press_key(pcscreen_session* session, const char* name);
/* Characters typed key by key. */
PCSCREEN_API pcscreen_error pcscreen_type_text(pcscreen_session* session, const char* text);
PCSCREEN_API pcscreen_error pcscreen_ctrl_break(pcscreen_session* session);
/* The mouse, in character cells; button 1 left, 2 right, 4 middle. */
PCSCREEN_API pcscreen_error pcscreen_move_mouse(pcscreen_session* session, int col, int row);
PCSCREEN_API pcscreen_error pcscreen_mouse_button(pcscreen_session* session, int button, int down);
/* Lets timer ticks of virtual time pass. */
PCSCREEN_API pcscreen_error pcscreen_advance_ticks(pcscreen_session* session, unsigned ticks);
/* Asked whenever a key read finds no key waiting: `wait` is 1 for a blocking read and 0 for a
 * poll. The source presses keys (pcscreen_press_key) and returns 0 once no more input will
 * ever come. Replaces the profile's keys; null removes the source. */
typedef int (*pcscreen_key_source)(void* user, pcscreen_session* session, int wait);
PCSCREEN_API pcscreen_error pcscreen_set_key_source(pcscreen_session* session,
                                                    pcscreen_key_source source, void* user);

/* ---------------------------------------------------------------- screenshots */

/* Which screen a screenshot shows: the display now, or the last screen the program left (the
 * display just before the last FN_TERMINATE, or now when there was none). */
enum { PCSCREEN_SCREEN_NOW = 0, PCSCREEN_SCREEN_LAST = 1 };
/* Colour in ANSI text. */
enum { PCSCREEN_COLOURS_NONE = 0, PCSCREEN_COLOURS_16 = 1, PCSCREEN_COLOURS_24BIT = 2 };
enum { PCSCREEN_COLORS_NONE = 0, PCSCREEN_COLORS_16 = 1, PCSCREEN_COLORS_24BIT = 2 };

/* The screen as UTF-8 text, one line per row, trailing blanks dropped, with a terminating
 * zero. `needed` (may be null) gets the size the text needs, zero included; a buffer too small
 * gives PCSCREEN_E_BUFFER_TOO_SMALL. A graphics screen gives PCSCREEN_E_NO_TEXT. */
PCSCREEN_API pcscreen_error pcscreen_screen_text(pcscreen_session* session, int which, char* text,
                                                 size_t size, size_t* needed);
/* The same with ANSI colour escapes. */
PCSCREEN_API pcscreen_error pcscreen_screen_ansi(pcscreen_session* session, int which, int colours,
                                                 char* text, size_t size, size_t* needed);
/* The screen as a PNG file, enlarged by `scale` (1..8). */
PCSCREEN_API pcscreen_error pcscreen_save_png(pcscreen_session* session, int which,
                                              const char* path, int scale);

/* ---------------------------------------------------------------- helpers */

/* The name of a key code in the words pcscreen_press_key takes ("Enter", "PgDn", "F10",
 * "Alt+X", "a", "Space", "Ctrl+T"; "Character 82h" above 7Fh, "Mouse click"), with a
 * terminating zero; "" for 0 and codes the driver never answers. 24 bytes hold every name. */
PCSCREEN_API pcscreen_error pcscreen_key_name(uint16_t key, char* name, size_t size);

/* Attributes that show the same distinctions on every display, from ScreenInfo's limits:
 * light grey, white, dark grey, black on light grey, white on light grey on colour; levels 1
 * (normal) and 2 (bright) of monochrome and black and white, with a background of 1 for
 * inverse and no dim (dim is normal). Underline is the underline bit where the display has it,
 * bright elsewhere. */
typedef struct pcscreen_safe_attributes {
  uint16_t normal;
  uint16_t bright;
  uint16_t dim;
  uint16_t inverse;
  uint16_t inverse_bright;
  uint16_t underline;
  int has_underline;
} pcscreen_safe_attributes;
PCSCREEN_API pcscreen_error pcscreen_safe_attributes_of(uint16_t limits,
                                                        pcscreen_safe_attributes* set);

enum { PCSCREEN_FRAME_SINGLE = 0, PCSCREEN_FRAME_DOUBLE = 1 };
/* A frame in code page 437's line characters, the inside blank, with `title` (may be null)
 * centred on the top edge. Nothing is drawn below 2 x 2. */
PCSCREEN_API pcscreen_error pcscreen_draw_frame(pcscreen_session* session, uint16_t col,
                                                uint16_t row, uint16_t width, uint16_t height,
                                                uint16_t attribute, int style, const char* title);
/* The zero-terminated `text` cut or padded with blanks to `width` cells. */
PCSCREEN_API pcscreen_error pcscreen_write_padded(pcscreen_session* session, uint16_t col,
                                                  uint16_t row, const char* text, uint16_t width,
                                                  uint16_t attribute);

/* A popup window: measured, its record allocated in far memory, opened and shown by
 * pcscreen_popup_open; hidden and shown again by the two calls below (what was drawn in it is
 * kept while it is hidden); hidden, closed and its record freed by pcscreen_popup_close. */
typedef struct pcscreen_popup {
  pcscreen_far_ptr record;
  uint16_t col;
  uint16_t row;
  uint16_t width;
  uint16_t height;
  int shown;
} pcscreen_popup;
PCSCREEN_API pcscreen_error pcscreen_popup_open(pcscreen_session* session, uint16_t col,
                                                uint16_t row, uint16_t width, uint16_t height,
                                                uint16_t attribute, pcscreen_popup* popup);
PCSCREEN_API pcscreen_error pcscreen_popup_show(pcscreen_session* session, pcscreen_popup* popup);
PCSCREEN_API pcscreen_error pcscreen_popup_hide(pcscreen_session* session, pcscreen_popup* popup);
PCSCREEN_API pcscreen_error pcscreen_popup_close(pcscreen_session* session, pcscreen_popup* popup);

/* Whether the program's run is over while it still runs (a key read found the script played
 * out, or the PC stopped): clean-up code then makes no more driver calls. */
PCSCREEN_API pcscreen_error pcscreen_run_over(const pcscreen_session* session, int* over);
/* The arguments pcscreen_main did not take (those after "--", and every one that is not one of
 * its options), in order: `count` gets their number, and pcscreen_arg copies the one at
 * `index` with its terminating zero (PCSCREEN_E_BAD_ARGUMENT past the last). */
PCSCREEN_API pcscreen_error pcscreen_args(const pcscreen_session* session, size_t* count);
PCSCREEN_API pcscreen_error pcscreen_arg(const pcscreen_session* session, size_t index,
                                         char* text, size_t size);

/* ---------------------------------------------------------------- running a program */

/* A host program: it calls the driver through `session` and returns its exit status. */
typedef int (*pcscreen_program)(pcscreen_session* session, void* user);

/* How a headless run ended. */
typedef struct pcscreen_run_result {
  int exit_status;  /* what the program returned */
  int script_ended; /* 1: it waited for input after the last event (its read failed with
                       PCSCREEN_E_INPUT_EXHAUSTED), which ends a headless run */
  size_t unplayed;  /* events left when the program returned first */
} pcscreen_run_result;

/* Runs the program headless with a key script as its only input: the text of
 * docs/KEY_SCRIPTS.md, one event per line ("key Down", "text Hello\n", "move 10 5",
 * "down left", "pause 18"). A line that does not parse gives PCSCREEN_E_BAD_ARGUMENT before
 * the program starts. Virtual time runs as fast as it can. `result` may be null. */
PCSCREEN_API pcscreen_error pcscreen_run_script(pcscreen_session* session, pcscreen_program program,
                                                void* user, const char* script,
                                                pcscreen_run_result* result);
/* The same with blank-separated key names ("Down Down Enter"; null: the session's own
 * input). */
PCSCREEN_API pcscreen_error pcscreen_run_headless(pcscreen_session* session,
                                                  pcscreen_program program, void* user,
                                                  const char* keys, pcscreen_run_result* result);

/* A live run in the terminal. All zeros (or null) is the default. */
typedef struct pcscreen_terminal_options {
  int quiet;             /* nonzero: the beep sends no BEL */
  const char* save_keys; /* the user's input saved as a key script here; null: not saved */
  const char* record;    /* an asciicast v2 recording of the terminal here; null: none */
} pcscreen_terminal_options;

/* Runs the program live in the terminal on standard input and output, in real time, until it
 * returns, and gives the terminal back as it was found. PCSCREEN_E_NOT_SUPPORTED when standard
 * input and output are not both a terminal. */
PCSCREEN_API pcscreen_error pcscreen_run_terminal(pcscreen_session* session,
                                                  pcscreen_program program, void* user,
                                                  const pcscreen_terminal_options* options,
                                                  int* exit_status);

/* A live run in a window. All zeros (or null) is the default. */
typedef struct pcscreen_window_options {
  int scale;             /* whole-number enlargement of the picture, 1..8; 0: 1 */
  int aspect;            /* nonzero: the 4:3 shape of the tube instead of square pixels */
  int full_screen;       /* nonzero: start full screen (Alt+Enter toggles) */
  int quiet;             /* nonzero: the speaker stays silent */
  const char* save_keys; /* the user's input saved as a key script here; null: not saved */
  const char* title;     /* the window's title; null: "pcscreen" */
} pcscreen_window_options;

/* Runs the program live in a window: the monitor's picture, the window's keys and mouse for
 * the PC, the speaker through the sound card, in real time, until the program returns or the
 * window is closed (exit status 1). PCSCREEN_E_NOT_SUPPORTED when no window can be opened. */
PCSCREEN_API pcscreen_error pcscreen_run_window(pcscreen_session* session, pcscreen_program program,
                                                void* user, const pcscreen_window_options* options,
                                                int* exit_status);

/* A ready-made main(): builds a session from `profile` and the command line, runs the program
 * live in the terminal or headless, and writes the last screen where asked. Options:
 *   --adapter NAME --rows N --mouse     the PC (over `profile`)
 *   --headless                          no terminal, even where there is one
 *   --script FILE                       a headless run from this key script
 *   --keys "Down Enter"                 a headless run from these keys
 *   --window --scale N                  live in a window instead of the terminal
 *   --save-keys FILE --quiet            live: the input saved as a key script; no sound
 *   --text FILE --ansi FILE --png FILE  the last screen ("-" is standard output for text)
 *   --                                  the rest goes to the program
 * Arguments that are not options, and those after "--", go to the program (pcscreen_args).
 * Key names and scripts are checked before the program runs. Returns the exit status for
 * main: the program's own (0 when a headless script ended the run), 1 when the run failed, 2
 * for a wrong command line, 3 when the host recorded a misuse (listed on standard error). */
PCSCREEN_API int pcscreen_main(int argc, char** argv, const pcscreen_profile* profile,
                               pcscreen_program program, void* user);

#ifdef __cplusplus
}
#endif

#endif /* PCSCREEN_PCSCREEN_H */
