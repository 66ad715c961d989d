// SPDX-License-Identifier: MIT
// pcscreen in JavaScript: the emulated PC, the driver and the built-in applications compiled
// to WebAssembly. createSession() is the C interface, one method per C function; runHeadless()
// runs a built-in application from a key script (the same under Node as in a page); run()
// shows one live on a canvas.
import { loadPcscreen } from './lib/module.js';
import { fileState, placeFile } from './lib/files.js';
import { openSession } from './lib/open_session.js';
import { PcscreenError } from './lib/session.js';

export { loadPcscreen } from './lib/module.js';
export { PcscreenError } from './lib/session.js';
export { run } from './lib/live.js';

export { COLOURS, SCREENS } from './lib/open_session.js';

// A session on a new emulated PC: {adapter: 'vga', rows: 25, mouseButtons: 0, keys: null}.
export function createSession(options = {}) {
  return openSession(options);
}

// Runs a built-in application (demo, testcard, keys, edit) headless with a key script's text
// as its only input, and gives the screen it leaves as text, as `pcscreen ... --text` prints
// it. `file` is {name, bytes} for the editor: the file it opens, in the module's own files.
export async function runHeadless({ app = 'demo', adapter = 'vga', rows = 25, options = '', file = null, script = '' } = {}) {
  const m = await loadPcscreen();
  const path = file || app === 'edit' ? placeFile(m, file || { name: 'untitled.txt', bytes: null }) : '';
  const message = m._malloc(1024);
  try {
    const text = m.ccall('pcscreen_page_headless_text', 'number',
      ['string', 'string', 'number', 'string', 'string', 'string', 'number', 'number'],
      [app, adapter, rows, options, path, script, message, 1024]);
    if (!text) throw new PcscreenError(-1, `${app}: ${m.UTF8ToString(message)}`);
    const screen = m.UTF8ToString(text);
    m._free(text);
    return { text: screen, file: path ? fileState(m, path)?.bytes || null : null };
  } finally {
    m._free(message);
  }
}
