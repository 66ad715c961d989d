// SPDX-License-Identifier: MIT
// pcscreen in JavaScript: the emulated PC, the driver and the built-in applications compiled
// to WebAssembly. createSession() is the C interface, one method per C function; runHeadless()
// runs a built-in application from a key script (the same under Node as in a page); run()
// shows one live on a canvas.
import { loadPcscreen } from './lib/module.js';
import { fileState, placeFile } from './lib/files.js';
import { RECORDS } from './lib/c_api_table.js';
import { PcscreenError, sessionMethods } from './lib/session.js';

export { loadPcscreen } from './lib/module.js';
export { PcscreenError } from './lib/session.js';
export { run } from './lib/live.js';

const ADAPTERS = ['vga', 'vga-mono', 'mda', 'hercules', 'cga', 'ega', 'ega-mono', 'ega-cga',
  'mcga', 'mcga-mono', 'mcga-digital'];
export const SCREENS = Object.freeze({ current: 0, last: 1 });

function check(m, code, what) {
  if (code !== 0) throw new PcscreenError(code, `${what}: ${m.UTF8ToString(m._pcscreen_error_text(code))}`);
}

// A session on a new emulated PC: {adapter: 'vga', rows: 25, mouseButtons: 0, keys: null}.
export async function createSession({ adapter = 'vga', rows = 25, mouseButtons = 0, strictHost = false, keys = null } = {}) {
  const m = await loadPcscreen();
  const adapterNumber = ADAPTERS.indexOf(adapter);
  if (adapterNumber < 0) throw new TypeError(`createSession: no adapter is called "${adapter}" (${ADAPTERS.join(', ')})`);
  for (const [name, value] of [['rows', rows], ['mouseButtons', mouseButtons]])
    if (!Number.isInteger(value)) throw new TypeError(`createSession: ${name} must be a whole number`);
  if (keys !== null && typeof keys !== 'string') throw new TypeError('createSession: keys must be a string or null');
  // pcscreen_profile, at the offsets the header gives it.
  const layout = RECORDS.profile;
  const offset = Object.fromEntries(layout.fields.map(([name, , at]) => [name, at]));
  const profile = m._malloc(layout.size);
  const keyText = keys === null ? 0 : m._malloc(m.lengthBytesUTF8(keys) + 1);
  const out = m._malloc(4);
  try {
    m.HEAPU8.fill(0, profile, profile + layout.size);
    const view = new DataView(m.HEAPU8.buffer);
    view.setInt32(profile + offset.adapter, adapterNumber, true);
    view.setInt32(profile + offset.rows, rows, true);
    view.setInt32(profile + offset.mouse_buttons, mouseButtons, true);
    view.setInt32(profile + offset.strict_host, strictHost ? 1 : 0, true);
    if (keyText) m.stringToUTF8(keys, keyText, m.lengthBytesUTF8(keys) + 1);
    view.setUint32(profile + offset.keys, keyText, true);
    check(m, m._pcscreen_create(profile, out), 'createSession');
    let handle = new DataView(m.HEAPU8.buffer).getUint32(out, true);
    const alive = () => {
      if (!handle) throw new PcscreenError(-1, 'the session was destroyed');
      return handle;
    };
    const session = sessionMethods(m, alive);
    session.module = m;
    session.lastMessage = () => m.UTF8ToString(m._pcscreen_last_message(alive()));
    session.screenText = (which = SCREENS.current) => session.screen_text(which);
    session.screenAnsi = (which = SCREENS.current, colours = 256) => session.screen_ansi(which, colours);
    // The screen as a PNG file's bytes, enlarged by `scale`.
    session.screenPng = (which = SCREENS.current, scale = 1) => {
      const path = `/tmp/pcscreen-${alive()}.png`;
      session.save_png(which, path, scale);
      const bytes = m.FS.readFile(path);
      m.FS.unlink(path);
      return bytes;
    };
    session.destroy = () => {
      if (handle) m._pcscreen_destroy(handle);
      handle = 0;
    };
    return session;
  } finally {
    m._free(profile);
    if (keyText) m._free(keyText);
    m._free(out);
  }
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
