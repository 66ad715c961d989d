/* SPDX-License-Identifier: MIT */
/* hello: start the driver, write a framed line in the colours every display shows, wait for a
 * key, name it, end.
 *
 *   ./hello                                   live in the terminal
 *   ./hello --keys Enter --text -             headless: one scripted key, then the last screen
 */
#include <pcscreen/pcscreen.h>

#include <stdio.h>
#include <string.h>

static int hello(pcscreen_session* s, void* user) {
  const char* greeting = "Hello from pcscreen! Press any key.";
  pcscreen_screen_info info;
  pcscreen_safe_attributes look;
  char name[24];
  char answer[64];
  uint16_t key = 0;
  (void)user;

  if (pcscreen_init(s, "") != PCSCREEN_OK) return 1;
  if (pcscreen_get_screen_info(s, NULL, &info) != PCSCREEN_OK) return 1;
  pcscreen_safe_attributes_of(info.limits, &look);
  pcscreen_fill_rect(s, 0, 0, info.columns, info.rows, ' ', look.normal);
  pcscreen_draw_frame(s, 0, 0, 40, 5, look.normal, PCSCREEN_FRAME_DOUBLE, "hello");
  pcscreen_write_text(s, 2, 1, greeting, strlen(greeting), look.bright);
  if (pcscreen_get_key(s, &key) != PCSCREEN_OK) {
    pcscreen_terminate(s);
    return 1;
  }
  pcscreen_key_name(key, name, sizeof name);
  snprintf(answer, sizeof answer, "Key code %03Xh, %s. Goodbye.", (unsigned)key, name);
  pcscreen_write_padded(s, 2, 3, answer, 36, look.inverse);
  pcscreen_terminate(s);
  return 0;
}

int main(int argc, char** argv) {
  return pcscreen_main(argc, argv, NULL, hello, NULL);
}
