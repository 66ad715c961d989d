// SPDX-License-Identifier: MIT
// A built-in application live on a canvas: the run loop in wasm, its waits for input handed
// to the browser (Asyncify), the picture on the canvas, the speaker through WebAudio.
import { placeFile } from './files.js';
import { loadPcscreen } from './module.js';
import { EVENT, PageBridge } from './page_bridge.js';
import { ScreenView } from './screen_view.js';
import { Speaker } from './speaker.js';

export const APPS = Object.freeze(['demo', 'testcard', 'keys', 'edit']);

let current = null;  // the module runs one live set-up at a time

// Runs `app` (demo, testcard, keys, edit) on `canvas`. setup: {adapter, rows, options,
// file: {name, bytes} for the editor, aspect, speaker, reserveHeight: a function giving the
// CSS pixels to leave below the picture}. Gives the run: `done` resolves with
// the application's exit status (or rejects with why it could not start), stop() ends it.
export async function run(canvas, app, setup = {}) {
  if (typeof app === 'function') {
    throw new TypeError('run: a JavaScript program runs headless (createSession); live on a canvas '
      + 'only the built-in applications and programs compiled against the library run (docs/PORTING.md)');
  }
  if (typeof app !== 'string' || !APPS.includes(app))
    throw new TypeError(`run: the application is one of ${APPS.join(', ')}`);
  if (!canvas || typeof canvas.getContext !== 'function') throw new TypeError('run: a canvas is needed');
  const { adapter = 'vga', rows = 25, options = '', file = null, aspect = false, reserveHeight } = setup;
  if (!Number.isInteger(rows)) throw new TypeError('run: rows must be a whole number');
  const m = await loadPcscreen();
  if (current) await current.stop();
  const bridge = new PageBridge(m);
  const view = new ScreenView(canvas, bridge, { aspect, reserveHeight });
  const speaker = setup.speaker || new Speaker();
  bridge.onTone = (frequency, seconds) => speaker.tone(frequency, seconds);
  const path = app === 'edit' ? placeFile(m, file || { name: 'untitled.txt', bytes: null }) : '';
  m.page = bridge;
  const message = m._malloc(1024);
  let finished = false;
  const done = m.ccall('pcscreen_page_run', 'number',
    ['string', 'string', 'number', 'string', 'string', 'number', 'number'],
    [app, adapter, rows, options, path, message, 1024], { async: true })
    .then((status) => {
      const reason = m.UTF8ToString(message);
      if (status === -1 && reason) throw new Error(reason);
      return status;
    })
    .finally(() => {
      finished = true;
      m._free(message);
      if (m.page === bridge) m.page = null;
      if (!['demo', 'testcard'].includes(app)) view.close();
    });
  const handle = {
    app, bridge, view, speaker, path, module: m, done,
    get finished() { return finished; },
    async stop() {
      if (!finished) bridge.push(EVENT.stop);
      view.close();
      await done.catch(() => {});
      if (current === handle) current = null;
    },
  };
  current = handle;
  return handle;
}
