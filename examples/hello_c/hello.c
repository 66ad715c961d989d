/* SPDX-License-Identifier: MIT */
/* hello: start the driver, write a coloured line, wait for a key, end.
 *
 *   ./hello                                   live in the terminal
 *   ./hello --keys Enter --text -             headless: one scripted key, then the last screen
 */
#include <pcscreen/pcscreen.h>

#include <stdio.h>
#include <string.h>

static int hello(pcscreen_session* s, void* user) {
  const char* greeting = "Hello from pcscreen! Press any key.";
  char answer[48];
  uint16_t key = 0;
  (void)user;

  if (pcscreen_init(s, "") != PCSCREEN_OK) return 1;
  pcscreen_fill_rect(s, 0, 0, 80, 25, ' ', PCSCREEN_ATTRIBUTE(0, 7));
  pcscreen_write_text(s, 2, 1, greeting, strlen(greeting), PCSCREEN_ATTRIBUTE(1, 14));
  if (pcscreen_get_key(s, &key) != PCSCREEN_OK) {
    pcscreen_terminate(s);
    return 1;
  }
  snprintf(answer, sizeof answer, "Key code %03Xh. Goodbye.", (unsigned)key);
  pcscreen_write_text(s, 2, 3, answer, strlen(answer), PCSCREEN_ATTRIBUTE(0, 10));
  pcscreen_terminate(s);
  return 0;
}

int main(int argc, char** argv) {
  return pcscreen_main(argc, argv, NULL, hello, NULL);
}
