// SPDX-License-Identifier: MIT
// A built-in application or a JavaScript program live on a canvas: the run loop in wasm, its
// waits for input handed to the browser (Asyncify), the picture on the canvas, the speaker
// through WebAudio.
import { placeFile } from './files.js';
import { loadPcscreen } from './module.js';
import { EVENT, PageBridge } from './page_bridge.js';
import { KEY_MODES, ScreenView } from './screen_view.js';
import { Speaker } from './speaker.js';

export const APPS = Object.freeze(['demo', 'testcard', 'keys', 'edit']);

function checkKeys(keys) {
  if (!KEY_MODES.includes(keys)) throw new TypeError(`run: keys is one of ${KEY_MODES.join(', ')}`);
}

let current = null;  // the module runs one live set-up at a time

// A JavaScript program (lib/live_program.js) or a compiled one (lib/live_compiled.js) on
// `canvas`, in place of the run before.
async function runProgram(canvas, program, setup) {
  if (!Number.isInteger(setup.rows ?? 25)) throw new TypeError('run: rows must be a whole number');
  checkKeys(setup.keys ?? 'layout');
  if (current) await current.stop();
  // Loaded when first asked for: the page of the built-in applications needs neither.
  const handle = typeof program === 'function'
    ? await (await import('./live_program.js')).startProgram(await loadPcscreen(), canvas, program, setup)
    : await (await import('./live_compiled.js')).startCompiled(canvas, program, setup);
  current = handle;
  const stop = handle.stop;
  handle.stop = async () => {
    await stop();
    if (current === handle) current = null;
  };
  return handle;
}

// Runs `app` (demo, testcard, keys, edit) on `canvas`, or a JavaScript program: an async
// function of a live session (lib/live_program.js), or a program compiled against the library,
// {module, name, args} (lib/live_compiled.js). setup: {adapter, rows, options, file:
// {name, bytes} for the editor, aspect, speaker, reserveHeight: a function giving the CSS
// pixels to leave below the picture; keys: 'layout' or 'physical' (lib/screen_view.js); a
// program's mouseButtons}. Gives the run: `done`
// resolves with the exit status (or rejects with why it could not start, or what the program
// threw), stop() ends it.
export async function run(canvas, app, setup = {}) {
  const program = typeof app === 'function' || (app !== null && typeof app === 'object');
  if (!program && (typeof app !== 'string' || !APPS.includes(app))) {
    throw new TypeError(`run: the application is one of ${APPS.join(', ')}, or a program: an async `
      + 'function of a session, or {module, args} compiled against the library');
  }
  if (!canvas || typeof canvas.getContext !== 'function') throw new TypeError('run: a canvas is needed');
  if (program) return runProgram(canvas, app, setup);
  const { adapter = 'vga', rows = 25, options = '', file = null, aspect = false, reserveHeight,
    keys = 'layout' } = setup;
  if (!Number.isInteger(rows)) throw new TypeError('run: rows must be a whole number');
  checkKeys(keys);
  const m = await loadPcscreen();
  if (current) await current.stop();
  const bridge = new PageBridge(m);
  const view = new ScreenView(canvas, bridge, { aspect, reserveHeight, keys });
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
