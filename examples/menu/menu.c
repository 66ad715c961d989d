/* SPDX-License-Identifier: MIT */
/* menu: a small text-mode menu and dialog program, ported the way a DOS program is written
 * against the screen driver:
 *
 *  - it calls the driver's one entry point, screen(code, ...), with the arguments of each
 *    function code in the order of the function table; the call becomes a frame of 16-bit
 *    words (a far pointer is its offset word, then its segment word);
 *  - its strings, results and records live in far memory, reached through far pointers;
 *  - it brings its own host services: alloc and free from a heap it manages itself, handle
 *    blocks from its own pool, and its own break word.
 *
 *   ./menu                                          live in the terminal
 *   ./menu --keys "Down Down Enter Enter Esc" --text -   headless, then the last screen
 */
#include <pcscreen/pcscreen.h>

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

typedef pcscreen_far_ptr far_ptr;

/* ------------------------------------------------------------ the program's memory */

#define HEAP_BYTES 0xF000u
#define MAX_BLOCKS 32
#define HANDLES 4
#define CHUNK_BYTES 4096u
#define NO_HANDLE 0xFFFFu

struct block {
  uint16_t offset;
  uint16_t size;
  int used;
};

/* Everything the program owns. A DOS program keeps this in its data segment; here it is one
 * struct, handed to the host routines as their user pointer. */
struct program {
  pcscreen_session* session;
  far_ptr heap;  /* the heap behind alloc and free, one far block */
  uint16_t heap_top;
  struct block blocks[MAX_BLOCKS];
  int block_count;
  far_ptr pool;  /* HANDLES handle blocks of CHUNK_BYTES */
  int handle_used[HANDLES];
  far_ptr data;  /* the program's own data: services table, break word, strings, results */
  far_ptr services;
  far_ptr break_word;
  far_ptr scratch;
  uint16_t scratch_used;
  uint16_t columns;
  uint16_t rows;
};

static uint32_t far_result(far_ptr p) {
  return ((uint32_t)p.segment << 16) | p.offset;
}

static far_ptr at(far_ptr base, uint16_t offset) {
  base.offset = (uint16_t)(base.offset + offset);
  return base;
}

/* ------------------------------------------------------------ its host services */

static uint32_t host_alloc(void* user, pcscreen_session* s, const uint16_t* args, size_t n) {
  struct program* p = (struct program*)user;
  uint16_t size = n >= 1 ? (uint16_t)((args[0] + 15u) & ~15u) : 0;
  int i;
  (void)s;
  for (i = 0; i < p->block_count; ++i) { /* first fit among freed blocks */
    if (!p->blocks[i].used && p->blocks[i].size >= size) {
      p->blocks[i].used = 1;
      return far_result(at(p->heap, p->blocks[i].offset));
    }
  }
  if (p->block_count == MAX_BLOCKS || size > HEAP_BYTES - p->heap_top) return 0; /* null */
  p->blocks[p->block_count].offset = p->heap_top;
  p->blocks[p->block_count].size = size;
  p->blocks[p->block_count].used = 1;
  ++p->block_count;
  p->heap_top = (uint16_t)(p->heap_top + size);
  return far_result(at(p->heap, p->blocks[p->block_count - 1].offset));
}

static uint32_t host_free(void* user, pcscreen_session* s, const uint16_t* args, size_t n) {
  struct program* p = (struct program*)user;
  int i;
  (void)s;
  if (n < 2 || args[1] != p->heap.segment) return 0;
  for (i = 0; i < p->block_count; ++i) {
    if (p->heap.offset + p->blocks[i].offset == args[0]) p->blocks[i].used = 0;
  }
  return 0;
}

static uint32_t host_handle_alloc(void* user, pcscreen_session* s, const uint16_t* args,
                                  size_t n) {
  struct program* p = (struct program*)user;
  int i;
  (void)s;
  (void)args;
  (void)n;
  for (i = 0; i < HANDLES; ++i) {
    if (!p->handle_used[i]) {
      p->handle_used[i] = 1;
      return (uint32_t)i;
    }
  }
  return NO_HANDLE;
}

static uint32_t host_handle_free(void* user, pcscreen_session* s, const uint16_t* args,
                                 size_t n) {
  struct program* p = (struct program*)user;
  (void)s;
  if (n >= 1 && args[0] < HANDLES) p->handle_used[args[0]] = 0;
  return 0;
}

/* The pool is always addressable, so a lock is the block's address and an unlock is nothing. */
static uint32_t host_handle_lock(void* user, pcscreen_session* s, const uint16_t* args,
                                 size_t n) {
  struct program* p = (struct program*)user;
  (void)s;
  if (n < 1 || args[0] >= HANDLES) return 0;
  return far_result(at(p->pool, (uint16_t)(args[0] * CHUNK_BYTES)));
}

static uint32_t host_handle_unlock(void* user, pcscreen_session* s, const uint16_t* args,
                                   size_t n) {
  (void)user;
  (void)s;
  (void)args;
  (void)n;
  return 0;
}

/* Sets up the program's memory and publishes its service table in far memory. */
static int setup_host(struct program* p) {
  pcscreen_session* s = p->session;
  pcscreen_host_services table;
  memset(&table, 0, sizeof table);
  if (pcscreen_far_alloc(s, HEAP_BYTES, &p->heap) != PCSCREEN_OK) return 0;
  if (pcscreen_far_alloc(s, HANDLES * CHUNK_BYTES, &p->pool) != PCSCREEN_OK) return 0;
  if (pcscreen_far_alloc(s, 0x2000, &p->data) != PCSCREEN_OK) return 0;
  p->services = p->data;
  p->break_word = at(p->data, 0x40);
  p->scratch = at(p->data, 0x100);
  pcscreen_far_write_word(s, p->break_word, 0);
  if (pcscreen_bind_routine(s, "menu alloc", host_alloc, p, &table.alloc) != PCSCREEN_OK ||
      pcscreen_bind_routine(s, "menu free", host_free, p, &table.free) != PCSCREEN_OK ||
      pcscreen_bind_routine(s, "menu handle_alloc", host_handle_alloc, p,
                            &table.handle_alloc) != PCSCREEN_OK ||
      pcscreen_bind_routine(s, "menu handle_free", host_handle_free, p, &table.handle_free) !=
          PCSCREEN_OK ||
      pcscreen_bind_routine(s, "menu handle_lock", host_handle_lock, p, &table.handle_lock) !=
          PCSCREEN_OK ||
      pcscreen_bind_routine(s, "menu handle_unlock", host_handle_unlock, p,
                            &table.handle_unlock) != PCSCREEN_OK) {
    return 0;
  }
  table.break_flag = p->break_word;
  table.chunk_bytes = CHUNK_BYTES;
  return pcscreen_far_write_services(s, p->services, &table) == PCSCREEN_OK;
}

/* ------------------------------------------------------------ the entry point */

/* The arguments of each function code, -2 first: 'w' a word, 'p' a far pointer. */
static const char* const kArguments[] = {
    "",       "",      "ppp",    "p",  "ww", "",   "",    "",     "",   "wwwpw",
    "wwwp",   "wwwwww", "wwwwww", "wwwwww", "wwwww", "wwwwwp", "pw", "p", "p",  "",
    "p",      "p",     "",       "p",  "p",  "ww", "p",   "",     "wwwwp", "p",
    "pww",    "pw",    "p",      "wwwwp", "pww", "wwww", "", "wp", "wp"};

/* screen(code, ...): words as unsigned, far pointers as far_ptr, as the table says. */
static int16_t screen(struct program* p, int code, ...) {
  uint16_t frame[16];
  size_t words = 0;
  const char* kind;
  int16_t status = -1;
  va_list args;
  frame[words++] = (uint16_t)code;
  va_start(args, code);
  for (kind = kArguments[code + 2]; *kind != '\0'; ++kind) {
    if (*kind == 'w') {
      frame[words++] = (uint16_t)va_arg(args, unsigned);
    } else {
      far_ptr pointer = va_arg(args, far_ptr);
      frame[words++] = pointer.offset;
      frame[words++] = pointer.segment;
    }
  }
  va_end(args);
  pcscreen_call(p->session, frame, words, &status);
  return status;
}

/* A string of the program's in far memory, for one screen update. */
static far_ptr far_text(struct program* p, const char* text) {
  far_ptr where = at(p->scratch, p->scratch_used);
  size_t length = strlen(text);
  pcscreen_far_write(p->session, where, text, length);
  p->scratch_used = (uint16_t)(p->scratch_used + length);
  return where;
}

static void write_at(struct program* p, unsigned col, unsigned row, const char* text,
                     unsigned attribute) {
  screen(p, PCSCREEN_FN_WRITE_TEXT, col, row, (unsigned)strlen(text), far_text(p, text),
         attribute);
}

static uint16_t read_key(struct program* p) {
  far_ptr key_out = at(p->data, 0x50);
  uint16_t key = PCSCREEN_KEY_ESCAPE;
  p->scratch_used = 0;
  if (screen(p, PCSCREEN_FN_GET_KEY, key_out) != 0) return PCSCREEN_KEY_ESCAPE;
  if (pcscreen_far_read_word(p->session, key_out, &key) != PCSCREEN_OK) {
    return PCSCREEN_KEY_ESCAPE; /* no more input: leave */
  }
  return key;
}

/* ------------------------------------------------------------ the menu */

#define ATTR(background, foreground) PCSCREEN_ATTRIBUTE(background, foreground)
#define MENU_COL 28u
#define MENU_ROW 6u
#define MENU_WIDTH 24u

static const char* const kItems[] = {"New file", "Open file", "Save", "About", "Quit"};
#define ITEM_COUNT 5

/* The frame and the blanks inside it: the library's helper, beside the program's own frames. */
static void frame_box(struct program* p, unsigned col, unsigned row, unsigned width,
                      unsigned height, unsigned attribute) {
  pcscreen_draw_frame(p->session, (uint16_t)col, (uint16_t)row, (uint16_t)width,
                      (uint16_t)height, (uint16_t)attribute, PCSCREEN_FRAME_DOUBLE, NULL);
}

static void draw_menu(struct program* p, int current, const char* status) {
  char line[80];
  int i;
  p->scratch_used = 0;
  screen(p, PCSCREEN_FN_BEGIN_UPDATE);
  screen(p, PCSCREEN_FN_FILL_RECT, 0u, 0u, (unsigned)p->columns, 1u, (unsigned)' ',
         ATTR(7, 0));
  write_at(p, 2, 0, "Ported Menu", ATTR(7, 4));
  frame_box(p, MENU_COL, MENU_ROW, MENU_WIDTH, ITEM_COUNT + 2, ATTR(1, 15));
  for (i = 0; i < ITEM_COUNT; ++i) {
    snprintf(line, sizeof line, "%c %-18s", i == current ? '\x10' : ' ', kItems[i]);
    write_at(p, MENU_COL + 2, MENU_ROW + 1 + (unsigned)i, line, ATTR(1, 15));
  }
  screen(p, PCSCREEN_FN_SET_RECT_ATTR, MENU_COL + 1, MENU_ROW + 1 + (unsigned)current,
         MENU_WIDTH - 2, 1u, ATTR(3, 0));
  screen(p, PCSCREEN_FN_FILL_RECT, 0u, (unsigned)p->rows - 1, (unsigned)p->columns, 1u,
         (unsigned)' ', ATTR(3, 0));
  write_at(p, 1, (unsigned)p->rows - 1, status, ATTR(3, 0));
  screen(p, PCSCREEN_FN_END_UPDATE);
}

/* A dialog over the menu: the cells under it are saved in a region block (memory from the
 * program's own alloc) and put back when it goes. */
static void dialog(struct program* p, const char* message) {
  const unsigned col = 20, row = 10, width = 40, height = 5;
  far_ptr block_out = at(p->data, 0x58);
  far_ptr block;
  p->scratch_used = 0;
  screen(p, PCSCREEN_FN_SAVE_REGION, col, row, width, height, block_out);
  pcscreen_far_read_word(p->session, block_out, &block.offset);
  pcscreen_far_read_word(p->session, at(block_out, 2), &block.segment);
  frame_box(p, col, row, width, height, ATTR(7, 0));
  write_at(p, col + 3, row + 1, message, ATTR(7, 0));
  write_at(p, col + 17, row + 3, "[ OK ]", ATTR(2, 15));
  read_key(p);
  if (block.segment != 0) screen(p, PCSCREEN_FN_RESTORE_REGION, block, col, row);
}

/* About is a popup window: its record is measured, allocated from the program's own heap,
 * opened, shown and hidden with swaps, and closed. */
static void about(struct program* p) {
  const unsigned col = 16, row = 9, width = 48, height = 6;
  far_ptr size_out = at(p->data, 0x60);
  uint16_t size = 0;
  far_ptr record;
  uint16_t frame[3];
  p->scratch_used = 0;
  screen(p, PCSCREEN_FN_MEASURE_WINDOW, col, row, width, height, 0u, size_out);
  pcscreen_far_read_word(p->session, size_out, &size);
  /* Its own alloc routine is a far routine; calling it directly is what the program's heap
   * manager would do. */
  frame[0] = size;
  {
    uint32_t got = host_alloc(p, p->session, frame, 1);
    record.offset = (uint16_t)(got & 0xFFFF);
    record.segment = (uint16_t)(got >> 16);
  }
  if (record.segment == 0) return;
  screen(p, PCSCREEN_FN_OPEN_WINDOW, record, ATTR(5, 15));
  screen(p, PCSCREEN_FN_SWAP_WINDOW, record); /* shown, blank, in its attribute */
  frame_box(p, col, row, width, height, ATTR(5, 15));
  write_at(p, col + 3, row + 2, "A DOS program, ported unchanged.", ATTR(5, 15));
  write_at(p, col + 3, row + 3, "Press any key.", ATTR(5, 14));
  read_key(p);
  screen(p, PCSCREEN_FN_SWAP_WINDOW, record); /* hidden: the menu is back */
  screen(p, PCSCREEN_FN_CLOSE_WINDOW, record);
  frame[0] = record.offset;
  frame[1] = record.segment;
  host_free(p, p->session, frame, 2);
}

static int menu(pcscreen_session* session, void* user) {
  struct program program;
  struct program* p = &program;
  far_ptr options, version_out, info_out, info;
  char status[80] = "Up/Down choose, Enter selects, Esc leaves";
  int current = 0;
  (void)user;
  memset(p, 0, sizeof *p);
  p->session = session;
  if (!setup_host(p)) return 1;

  /* FN_INIT: the option text, the program's service table, where the version goes. */
  options = far_text(p, "");
  pcscreen_far_write(session, at(options, 0), "", 1);
  version_out = at(p->data, 0x48);
  if (screen(p, PCSCREEN_FN_INIT, options, p->services, version_out) != 0) return 1;
  info_out = at(p->data, 0x4C);
  screen(p, PCSCREEN_FN_GET_SCREEN_INFO, info_out);
  pcscreen_far_read_word(session, info_out, &info.offset);
  pcscreen_far_read_word(session, at(info_out, 2), &info.segment);
  pcscreen_far_read_word(session, at(info, 2), &p->columns);
  pcscreen_far_read_word(session, at(info, 4), &p->rows);
  screen(p, PCSCREEN_FN_HIDE_CURSOR);
  screen(p, PCSCREEN_FN_FILL_RECT, 0u, 0u, (unsigned)p->columns, (unsigned)p->rows,
         (unsigned char)'\xB0', ATTR(1, 7));

  for (;;) {
    uint16_t key;
    draw_menu(p, current, status);
    key = read_key(p);
    if (key == PCSCREEN_KEY_ESCAPE) break;
    if (key == PCSCREEN_KEY_UP) current = (current + ITEM_COUNT - 1) % ITEM_COUNT;
    if (key == PCSCREEN_KEY_DOWN) current = (current + 1) % ITEM_COUNT;
    if (key == PCSCREEN_KEY_ENTER) {
      if (current == ITEM_COUNT - 1) break;
      if (current == 3) {
        about(p);
      } else {
        char message[40];
        snprintf(message, sizeof message, "%s: done.", kItems[current]);
        dialog(p, message);
      }
      snprintf(status, sizeof status, "You chose: %s", kItems[current]);
    }
  }
  screen(p, PCSCREEN_FN_TERMINATE);
  return 0;
}

int main(int argc, char** argv) {
  return pcscreen_main(argc, argv, NULL, menu, NULL);
}
