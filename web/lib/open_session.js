// SPDX-License-Identifier: MIT
// A session on a new emulated PC, as createSession() gives it and a live program's run makes
// one: pcscreen_create with a profile at the C layout's offsets, then one method per C
// function and the screenshot helpers.
import { RECORDS } from './c_api_table.js';
import { loadPcscreen } from './module.js';
import { PcscreenError, sessionMethods } from './session.js';

export const ADAPTERS = Object.freeze(['vga', 'vga-mono', 'mda', 'hercules', 'cga', 'ega', 'ega-mono',
  'ega-cga', 'mcga', 'mcga-mono', 'mcga-digital']);
export const SCREENS = Object.freeze({ current: 0, last: 1 });
// The colour depths of screenAnsi(): PCSCREEN_COLOURS_NONE, _16 and _24BIT.
export const COLOURS = Object.freeze({ none: 0, sixteen: 1, trueColour: 2 });

function check(m, code, what) {
  if (code !== 0) throw new PcscreenError(code, `${what}: ${m.UTF8ToString(m._pcscreen_error_text(code))}`);
}

// `what` names the caller in the errors; `invokeOf(name)` may give a C function its own way
// of being called (lib/session.js).
export async function openSession({ adapter = 'vga', rows = 25, mouseButtons = 0, strictHost = false, keys = null } = {},
  { what = 'createSession', invokeOf } = {}) {
  const m = await loadPcscreen();
  const adapterNumber = ADAPTERS.indexOf(adapter);
  if (adapterNumber < 0) throw new TypeError(`${what}: no adapter is called "${adapter}" (${ADAPTERS.join(', ')})`);
  for (const [name, value] of [['rows', rows], ['mouseButtons', mouseButtons]])
    if (!Number.isInteger(value)) throw new TypeError(`${what}: ${name} must be a whole number`);
  if (keys !== null && typeof keys !== 'string') throw new TypeError(`${what}: keys must be a string or null`);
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
    check(m, m._pcscreen_create(profile, out), what);
    let handle = new DataView(m.HEAPU8.buffer).getUint32(out, true);
    const alive = () => {
      if (!handle) throw new PcscreenError(-1, 'the session was destroyed');
      return handle;
    };
    const session = sessionMethods(m, alive, invokeOf);
    session.module = m;
    session.handle = alive;
    session.lastMessage = () => m.UTF8ToString(m._pcscreen_last_message(alive()));
    session.screenText = (which = SCREENS.current) => session.screen_text(which);
    session.screenAnsi = (which = SCREENS.current, colours = COLOURS.sixteen) => session.screen_ansi(which, colours);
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
