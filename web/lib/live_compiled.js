// SPDX-License-Identifier: MIT
// A C or C++ program compiled against the library for the browser (cmake/web_program.cmake)
// live on a canvas: its own module, made fresh for the run, with the page's front end as its
// window; main() runs with the given arguments, and its key reads wait for the page's user.
import { paintMessage } from './canvas_message.js';
import { EVENT, PageBridge } from './page_bridge.js';
import { ScreenView } from './screen_view.js';
import { Speaker } from './speaker.js';

// The module's main arguments, as C strings in its memory: argv[0] is the program's name.
function placeArguments(m, args) {
  const strings = args.map((arg) => {
    const bytes = m.lengthBytesUTF8(arg) + 1;
    const at = m._malloc(bytes);
    m.stringToUTF8(arg, at, bytes);
    return at;
  });
  const argv = m._malloc(4 * (strings.length + 1));
  strings.forEach((at, i) => { m.HEAPU32[(argv >> 2) + i] = at; });
  m.HEAPU32[(argv >> 2) + strings.length] = 0;
  return { argv, release: () => { for (const at of [...strings, argv]) m._free(at); } };
}

// Starts `compiled` = {module: the module's factory (its .mjs's default export), name, args,
// settings: what the factory takes, as {print, wasmBinary}} on `canvas`. setup: {aspect,
// speaker, reserveHeight, keys}. Gives the run, as run() does for an application: `done`
// resolves with main's status.
export async function startCompiled(canvas, compiled, setup = {}) {
  const { module: factory, name = 'program', args = [], settings = {} } = compiled;
  if (typeof factory !== 'function') throw new TypeError('run: a compiled program is {module: the factory its .mjs exports, args}');
  if (!Array.isArray(args) || !args.every((arg) => typeof arg === 'string'))
    throw new TypeError('run: a compiled program\'s args are strings');
  const m = await factory({ ...settings });
  if (typeof m._main !== 'function') throw new TypeError(`run: the module of ${name} has no main() to run`);
  const bridge = new PageBridge(m);
  const view = new ScreenView(canvas, bridge, { aspect: setup.aspect, reserveHeight: setup.reserveHeight,
    keys: setup.keys ?? 'layout' });
  const speaker = setup.speaker || new Speaker();
  bridge.onTone = (frequency, seconds) => speaker.tone(frequency, seconds);
  m.page = bridge;
  const placed = placeArguments(m, [name, ...args]);
  let finished = false;
  let stopping = false;
  const handle = {
    app: 'compiled', bridge, view, speaker, module: m, path: '', error: null, done: null,
    get finished() { return finished; },
    async stop() {
      stopping = true;
      if (!finished) bridge.push(EVENT.stop);
      await handle.done.catch(() => {});
    },
  };
  handle.done = Promise.resolve()
    .then(() => m.ccall('main', 'number', ['number', 'number'], [args.length + 1, placed.argv], { async: true }))
    .then((status) => status, (error) => {
      // A trap or an exception the program let out: the module cannot go on; the page can.
      if (!stopping) {
        handle.error = error;
        view.close();
        paintMessage(canvas, `${name} stopped: ${error?.message || String(error)}`);
      }
      throw error;
    })
    .finally(() => {
      finished = true;
      placed.release();
      if (m.page === bridge) m.page = null;
      view.close();
    });
  return handle;
}
