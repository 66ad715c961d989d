// SPDX-License-Identifier: MIT
// A JavaScript program live on a canvas: a framed greeting, the time ticking in the corner
// while no key is down, the code of each key pressed, and Esc to end.
//
//   import { run } from 'pcscreen-wasm';
//   import hello from './hello.js';
//   const live = await run(document.querySelector('canvas'), hello, { adapter: 'vga' });
//   console.log('the program returned', await live.done);
const ESCAPE = 0x103;  // PCSCREEN_KEY_ESCAPE: the driver's key codes are those of the C interface
const DOUBLE_FRAME = 1;  // PCSCREEN_FRAME_DOUBLE
// Attribute words: the background in bits 12-15, the foreground in bits 8-11.
const NORMAL = 0x0700;
const BRIGHT = 0x0f00;
const INVERSE = 0x7000;
const hex = (value, digits) => value.toString(16).toUpperCase().padStart(digits, '0');

export default async function hello(s) {
  s.init(null);
  const { info } = s.get_screen_info();
  s.fill_rect(0, 0, info.columns, info.rows, 0x20, NORMAL);
  s.draw_frame(0, 0, 44, 6, NORMAL, DOUBLE_FRAME, 'hello');
  s.write_text(2, 1, 'Hello from JavaScript! Press a key.', BRIGHT);
  s.write_padded(2, 4, 'Esc ends.', 40, NORMAL);
  const started = Date.now();
  for (;;) {
    // Waiting in a poll lets the page run: the screen shows, the timer ticks, keys queue.
    while (!(await s.key_ready())) {
      s.write_padded(34, 4, `${Math.floor((Date.now() - started) / 1000)} s`, 8, NORMAL);
      await s.delay(250);
    }
    const key = await s.get_key();
    if (key === ESCAPE) break;
    const ascii = key & 0xff;
    const shown = ascii >= 0x20 && ascii < 0x7f ? ` '${String.fromCharCode(ascii)}'` : '';
    s.write_padded(2, 3, `Key code ${hex(key, 3)}h${shown}.`, 40, INVERSE);
  }
  s.write_padded(2, 3, 'Goodbye.', 40, INVERSE);
  s.terminate();
  return 0;
}
