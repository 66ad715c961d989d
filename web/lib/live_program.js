// SPDX-License-Identifier: MIT
// A JavaScript program live on a canvas. The program, an async function of a session, is the
// outermost caller: each of its calls that may wait for the user (a key read or poll, a look at
// the mouse, a raw frame, delay()) is a call the module may suspend, and gives a promise; the
// run loop in wasm (frames, ticks, keys, mouse, speaker) goes on between the calls. Every other
// call returns at once.
import { paintMessage } from './canvas_message.js';
import { openSession } from './open_session.js';
import { EVENT, PageBridge } from './page_bridge.js';
import { ScreenView } from './screen_view.js';
import { PcscreenError } from './session.js';
import { Speaker } from './speaker.js';

// The C functions that give a promise in a live run: each may wait for the user.
export const WAITING_CALLS = Object.freeze(['call', 'get_key', 'key_ready', 'bios_read_key',
  'bios_peek_key', 'mouse_state', 'mouse_click']);
// What `done` gives for a run the page stopped, as for a built-in application.
export const STOPPED_STATUS = 1;
const MESSAGE_BYTES = 1024;
const LONGEST_DELAY = 0x7fffffff;

function describe(error) {
  if (error instanceof Error) return `${error.name}: ${error.message}`;
  return `The program failed: ${String(error)}`;
}

// Starts `program` on a new session live on `canvas`. setup: {adapter, rows, mouseButtons,
// strictHost, aspect, speaker, reserveHeight, keys}. Gives the run, as run() does for an application.
export async function startProgram(m, canvas, program, setup = {}) {
  const { adapter = 'vga', rows = 25, mouseButtons = 3, strictHost = false, aspect = false,
    reserveHeight, keys = 'layout' } = setup;
  const bridge = new PageBridge(m);
  bridge.mayWait = false;
  let waiting = null;  // the call the module is suspended in: {name, promise}
  const suspendable = (name, start) => {
    bridge.mayWait = true;
    let promise;
    try {
      promise = start();
    } catch (error) {
      bridge.mayWait = false;
      throw error;
    }
    const settled = promise.finally(() => {
      waiting = null;
      bridge.mayWait = false;
    });
    waiting = { name, promise: settled };
    return settled;
  };
  const invokeOf = (name) => (WAITING_CALLS.includes(name)
    ? (fn, cArgs) => suspendable(name, () => m.ccall(`pcscreen_${name}`, 'number',
      cArgs.map(() => 'number'), cArgs, { async: true }))
    : undefined);
  const session = await openSession({ adapter, rows, mouseButtons, strictHost }, { what: 'run', invokeOf });
  const destroy = session.destroy;
  const message = m._malloc(MESSAGE_BYTES);
  m.page = bridge;
  const live = m._pcscreen_page_live_begin(session.handle(), message, MESSAGE_BYTES);
  if (!live) {
    const reason = m.UTF8ToString(message);
    m._free(message);
    if (m.page === bridge) m.page = null;
    destroy();
    throw new Error(`run: ${reason}`);
  }
  const view = new ScreenView(canvas, bridge, { aspect, reserveHeight, keys });
  const speaker = setup.speaker || new Speaker();
  bridge.onTone = (frequency, seconds) => speaker.tone(frequency, seconds);

  let ended = false;
  const guard = (name, f) => (...args) => {
    if (ended) throw new PcscreenError(-1, `${name}: the live run has ended`);
    if (waiting) {
      throw new PcscreenError(-1, `${name}: ${waiting.name} has not returned yet; await each call `
        + 'that gives a promise before the next call');
    }
    return f(...args);
  };
  for (const [name, f] of Object.entries(session)) if (typeof f === 'function') session[name] = guard(name, f);
  session.destroy = () => {
    throw new TypeError('destroy: the live run destroys its session when the program ends');
  };
  // Lets the time pass on the run loop: the screen shows, the timer ticks, keys wait.
  session.delay = guard('delay', (milliseconds) => {
    if (!Number.isInteger(milliseconds) || milliseconds < 0 || milliseconds > LONGEST_DELAY)
      throw new TypeError(`delay: milliseconds must be a whole number from 0 to ${LONGEST_DELAY}`);
    return suspendable('delay', () => m.ccall('pcscreen_page_live_pause', 'number',
      ['number', 'number', 'number', 'number'], [live, milliseconds, message, MESSAGE_BYTES], { async: true }))
      .then((code) => {
        if (code !== 0) throw new PcscreenError(-1, `delay: ${m.UTF8ToString(message)}`);
      });
  });

  let finished = false;
  let stopping = false;
  let settle;
  const done = new Promise((resolve, reject) => { settle = { resolve, reject }; });
  // A call still suspended when the run ends (a program that did not await it, a stop) is
  // woken with the end of input, and the run ends once it has returned.
  const wakeWaiting = async () => {
    if (!waiting) return;
    const { promise } = waiting;
    bridge.push(EVENT.stop);
    await promise.catch(() => {});
  };
  const handle = {
    app: 'program', program, session, bridge, view, speaker, module: m, path: '', done, error: null,
    get finished() { return finished; },
    async stop() {
      if (!finished) {
        stopping = true;
        await wakeWaiting();
        finish(false, STOPPED_STATUS);
      }
      await done.catch(() => {});
    },
  };
  // Ends the run with the program's status, or with what it threw (`failed`).
  const finish = (failed, outcome) => {
    if (finished) return;
    finished = true;
    ended = true;
    m._pcscreen_page_live_end(live);  // shows the screen as the program left it
    view.close();
    if (m.page === bridge) m.page = null;
    destroy();
    m._free(message);
    if (failed && !stopping) {
      handle.error = outcome;
      paintMessage(canvas, describe(outcome));
      settle.reject(outcome);
    } else {
      settle.resolve(stopping ? STOPPED_STATUS : outcome);
    }
  };
  Promise.resolve()
    .then(() => program(session))
    .then(async (status) => {
      await wakeWaiting();
      finish(false, Number.isInteger(status) ? status : 0);
    }, async (error) => {
      await wakeWaiting();
      finish(true, error);
    });
  return handle;
}
