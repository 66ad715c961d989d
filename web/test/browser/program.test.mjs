// SPDX-License-Identifier: MIT
// A JavaScript program live on the page's canvas, in Debian's chromium: it writes, waits for a
// key, reacts to the key puppeteer types and ends; what it throws shows over the canvas and
// the page runs on; the calls that may wait give promises, one at a time; a new run stops the
// program's; delay() keeps the timer and the keys going.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { openBrowser, openPage as openTab } from './browser.mjs';

// The key codes of the C interface, from its header.
const header = readFileSync(fileURLToPath(new URL('../../../include/pcscreen/pcscreen.h', import.meta.url)), 'utf8');
const KEY = Object.fromEntries([...header.matchAll(/PCSCREEN_KEY_(\w+) = 0x([0-9A-F]+)/g)]
  .map(([, name, code]) => [name, Number.parseInt(code, 16)]));

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

// The page with nothing live on it (the demo's still screen), and its errors.
async function openPage() {
  return openTab(browser, '?app=demo');
}

// Starts a program given as the source of an async function of the session (or the example
// module at `example`) live on the page's canvas, as window.run; its outcome lands in
// window.outcome.
async function startProgram(page, { source = null, example = null, setup = {} }) {
  await page.evaluate(async (source, example, setup) => {
    const { run } = await import('./lib/live.js');
    // eslint-disable-next-line no-eval
    const program = example ? (await import(example)).default : (0, eval)(`(${source})`);
    const canvas = document.getElementById('screen');
    window.outcome = null;
    window.run = await run(canvas, program, setup);
    window.run.done.then((status) => { window.outcome = { status }; },
      (error) => { window.outcome = { error: error.message, name: error.name }; });
    canvas.focus();
  }, source, example, setup);
}

async function outcome(page) {
  await page.waitForFunction(() => window.outcome !== null, { timeout: 10000 });
  return page.evaluate(() => window.outcome);
}

// The screen's text once `test(arg)` holds in the page (or as it stands after 5 s).
async function textBecomes(page, test, arg = null) {
  await page.waitForFunction(test, { timeout: 5000 }, arg).catch(() => {});
  return page.evaluate(() => window.run.bridge.screenText);
}

// The canvas's pixels, as the page shows them.
function canvasPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    return { width: canvas.width, height: canvas.height, data: Array.from(data) };
  });
}

// How many bytes of scan lines first..end-1 differ between two pictures of the same size.
function differingBytes(a, b, first, end) {
  let count = 0;
  for (let i = first * a.width * 4; i < end * a.width * 4; ++i) if (a.data[i] !== b.data[i]) ++count;
  return count;
}

const KEYS = [
  { press: 'KeyA', code: 0x61, shown: "061h 'a'" },
  { press: 'Enter', code: KEY.ENTER },
  { press: 'F1', code: KEY.F1 },
  { press: 'ArrowUp', code: KEY.UP },
];

test('the example program writes, waits for a key, shows each key\'s code on the canvas and ends with Esc', async () => {
  const { page, errors } = await openPage();
  await startProgram(page, { example: './examples/hello.js' });
  await textBecomes(page, () => window.run.bridge.screenText?.includes('Hello from JavaScript! Press a key.'));
  for (const key of KEYS) {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
    const before = await canvasPixels(page);
    const want = key.shown || `${key.code.toString(16).toUpperCase().padStart(3, '0')}h.`;
    await page.keyboard.press(key.press);
    const text = await textBecomes(page, (w) => window.run.bridge.screenText.includes(`Key code ${w}`), want);
    assert.ok(text.includes(`Key code ${want}`), `${key.press}: ${text.split('\n')[3]}`);
    await page.waitForFunction((draws) => window.run.view.draws > draws, { timeout: 5000 },
      await page.evaluate(() => window.run.view.draws));
    // The key's line, the fourth row of 16 dots, changed on the canvas.
    assert.ok(differingBytes(before, await canvasPixels(page), 3 * 16, 4 * 16) > 0, `${key.press}: the canvas`);
  }
  await page.keyboard.press('Escape');
  assert.deepEqual(await outcome(page), { status: 0 });
  assert.equal(await page.evaluate(() => window.run.finished), true);
  assert.deepEqual(errors, []);
  await page.close();
});

// The pixels of the message painted over the bottom of the canvas: its background colour, and
// the white of its letters.
async function messagePixels(page) {
  return page.evaluate(async () => {
    const { MESSAGE_BACKGROUND } = await import('./lib/canvas_message.js');
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, canvas.height - 24, canvas.width, 24).data;
    let background = 0;
    let white = 0;
    for (let i = 0; i < data.length; i += 4) {
      if (data[i] === MESSAGE_BACKGROUND[0] && data[i + 1] === MESSAGE_BACKGROUND[1] && data[i + 2] === MESSAGE_BACKGROUND[2]) ++background;
      if (data[i] === 255 && data[i + 1] === 255 && data[i + 2] === 255) ++white;
    }
    return { background, white, all: data.length / 4 };
  });
}

const FAILURES = [
  { what: 'a throw before any call',
    source: 'async (s) => { throw new RangeError("nothing to show"); }',
    name: 'RangeError', message: /^nothing to show$/ },
  { what: 'a throw after a key was read',
    source: 'async (s) => { s.init(null); s.write_text(0, 0, "Waiting", 0x0700); await s.get_key(); throw new Error("the key was wrong"); }',
    key: 'KeyQ', name: 'Error', message: /^the key was wrong$/ },
  { what: 'a driver call with a wrong argument, not caught',
    source: 'async (s) => { s.init(null); await s.delay(10); s.write_text(0, 0, 42, 0x0700); }',
    name: 'TypeError', message: /write_text: text must be a string/ },
  { what: 'a call while another waits',
    source: 'async (s) => { s.init(null); const key = s.get_key(); key.catch(() => {}); s.write_text(0, 0, "too soon", 0x0700); await key; }',
    name: 'PcscreenError', message: /write_text: get_key has not returned yet; await each call/ },
];

test('what a program throws shows over the canvas, the run ends with it, and the page runs on', async () => {
  const { page, errors } = await openPage();
  for (const failure of FAILURES) {
    await startProgram(page, { source: failure.source });
    if (failure.key) {
      await page.waitForFunction(() => window.run.bridge.screenText?.startsWith('Waiting'), { timeout: 5000 });
      await page.keyboard.press(failure.key);
    }
    const end = await outcome(page);
    assert.equal(end.name, failure.name, failure.what);
    assert.match(end.error, failure.message, failure.what);
    const shown = await messagePixels(page);
    assert.ok(shown.background > shown.all / 2, `${failure.what}: the message's background`);
    assert.ok(shown.white > 0, `${failure.what}: the message's letters`);
    assert.equal(await page.evaluate(() => window.run.error?.message), end.error);
  }
  // The next program runs, and the page's own controls still start an application.
  await startProgram(page, { source: 'async (s) => { s.init(null); s.write_text(0, 0, "after", 0x0700); return 7; }' });
  assert.deepEqual(await outcome(page), { status: 7 });
  assert.match(await page.evaluate(() => window.run.bridge.screenText), /^after/);
  await page.select('#app', 'keys');
  await page.waitForFunction(() => window.pcscreenPage.live?.app === 'keys'
    && window.pcscreenPage.live.bridge.screenText !== null, { timeout: 10000 });
  assert.deepEqual(errors, []);
  await page.close();
});

test('the calls that may wait give promises, the others their values at once', async () => {
  const { page } = await openPage();
  await startProgram(page, { source: `async (s) => {
    const kinds = {};
    const kind = (name, value) => { kinds[name] = value instanceof Promise ? 'promise' : typeof value; return value; };
    kind('init', s.init('M'));
    kind('write_text', s.write_text(0, 0, 'Ready', 0x0700));
    kind('far_alloc', s.far_alloc(16));
    kind('screenText', s.screenText());
    await kind('key_ready', s.key_ready());
    await kind('bios_peek_key', s.bios_peek_key(1));
    await kind('mouse_state', s.mouse_state());
    await kind('mouse_click', s.mouse_click());
    await kind('delay', s.delay(1));
    s.write_text(0, 0, 'Press', 0x0700);
    const first = await kind('get_key', s.get_key());
    const second = await kind('bios_read_key', s.bios_read_key(1));
    window.seen = { kinds, first, second };
    return 0;
  }` });
  await page.waitForFunction(() => window.run.bridge.screenText?.startsWith('Press'), { timeout: 5000 });
  await page.keyboard.press('KeyB');
  await page.keyboard.press('KeyC');
  assert.deepEqual(await outcome(page), { status: 0 });
  const seen = await page.evaluate(() => window.seen);
  assert.deepEqual(seen.kinds, { init: 'undefined', write_text: 'undefined', far_alloc: 'object',
    screenText: 'string', key_ready: 'promise', bios_peek_key: 'promise', mouse_state: 'promise',
    mouse_click: 'promise', delay: 'promise', get_key: 'promise', bios_read_key: 'promise' });
  // The driver's code for b, and the BIOS's word for c: scan code 2Eh, character 63h.
  assert.equal(seen.first, 0x62);
  assert.equal(seen.second, 0x2e63);
  await page.close();
});

test('a new run stops a program waiting for a key: its wait ends, and its calls are refused', async () => {
  const { page, errors } = await openPage();
  await startProgram(page, { source: `async (s) => {
    s.init(null);
    s.write_text(0, 0, 'Waiting for ever', 0x0700);
    try {
      await s.get_key();
      window.after = 'a key';
    } catch (error) {
      window.after = error.message;
    }
    try {
      s.write_text(0, 1, 'still here', 0x0700);
    } catch (error) {
      window.refused = error.message;
    }
  }` });
  await page.waitForFunction(() => window.run.bridge.screenText?.startsWith('Waiting'), { timeout: 5000 });
  await page.select('#app', 'keys');
  await page.waitForFunction(() => window.pcscreenPage.live?.app === 'keys'
    && window.pcscreenPage.live.bridge.screenText !== null, { timeout: 10000 });
  assert.deepEqual(await outcome(page), { status: 1 });
  await page.waitForFunction(() => window.refused !== undefined, { timeout: 5000 });
  const { after, refused } = await page.evaluate(() => ({ after: window.after, refused: window.refused }));
  assert.match(after, /^get_key: /);
  assert.match(refused, /write_text: the live run has ended/);
  assert.deepEqual(errors, []);
  await page.close();
});

test('while a program waits in delay() the timer keeps the wall clock\'s time and keys wait for it', async () => {
  const { page } = await openPage();
  await startProgram(page, { source: `async (s) => {
    s.init(null);
    const count = { offset: 0x6c, segment: 0x40 };
    s.write_text(0, 0, 'Pausing', 0x0700);
    const before = s.far_read_word(count);
    const started = performance.now();
    await s.delay(600);
    const ticks = s.far_read_word(count) - before;
    window.paused = { ticks, ms: performance.now() - started, ready: await s.key_ready(), key: await s.get_key() };
    return 0;
  }` });
  await page.waitForFunction(() => window.run.bridge.screenText?.startsWith('Pausing'), { timeout: 5000 });
  await page.keyboard.press('KeyZ');
  assert.deepEqual(await outcome(page), { status: 0 });
  const paused = await page.evaluate(() => window.paused);
  // The ticks that fell due in the time the pause took, 65536/1193182 s each: every one of the
  // 600 ms (10), and no more than the time measured around it holds (one may have fallen due
  // just before, and the grid may put one more in the span).
  const due = Math.floor((paused.ms / 1000) * (1193182 / 65536));
  assert.ok(paused.ms >= 600, `${paused.ms} ms`);
  assert.ok(paused.ticks >= 10 && paused.ticks <= due + 2, `${paused.ticks} ticks in ${paused.ms} ms`);
  assert.equal(paused.ready, 1);
  assert.equal(paused.key, 0x7a);
  await page.close();
});
