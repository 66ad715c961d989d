// SPDX-License-Identifier: MIT
// The page in Debian's chromium: it loads; the demo and test card are the native tool's PNGs
// pixel for pixel; the editor takes keys, clicks, files and resizes as a person gives them;
// the speaker's tone is the timer's.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { runHeadless } from '../../index.js';
import { runNative } from '../node/native.mjs';
import { openBrowser, openPage as openTab } from './browser.mjs';

const native = mkdtempSync(join(tmpdir(), 'pcscreen-pngs-'));
let browser;

before(async () => { browser = await openBrowser({ '/native/': native }); });
after(async () => {
  await browser?.close();
  rmSync(native, { recursive: true, force: true });
});

async function openPage(query, viewport = { width: 1000, height: 800 }) {
  return openTab(browser, query, { viewport });
}

// The text on the live screen, once it equals `expected` (or what it was after `ms`).
async function screenTextBecomes(page, expected, ms = 5000) {
  try {
    await page.waitForFunction((want) => window.pcscreenPage.live.bridge.screenText === want,
      { timeout: ms }, expected);
  } catch { /* the comparison below shows the difference */ }
  return page.evaluate(() => window.pcscreenPage.live.bridge.screenText);
}

test('the page loads: its first canvas is the 2D picture, sharp, and nothing failed', async () => {
  const { page, errors } = await openPage('');
  const facts = await page.evaluate(() => {
    const canvas = document.querySelector('canvas');
    return { id: canvas.id, rendering: getComputedStyle(canvas).imageRendering, width: canvas.width,
      height: canvas.height, twoD: canvas.getContext('2d') !== null };
  });
  assert.deepEqual(facts, { id: 'screen', rendering: 'pixelated', width: 720, height: 400, twoD: true });
  assert.deepEqual(errors, []);
  await page.close();
});

const STILLS = [];
for (const app of ['demo', 'testcard'])
  for (const adapter of ['vga', 'ega', 'cga', 'mda']) STILLS.push({ app, adapter });
// The graphics test card: mode 12h, the plane decoder's picture.
STILLS.push({ app: 'testcard', adapter: 'vga', options: 'G', flags: ['--graphics'] });

test('the first frame of the demo and test card is the native PNG, pixel for pixel', async () => {
  for (const { app, adapter, options = '', flags = [] } of STILLS) {
    const name = `${app}-${adapter}${options}.png`;
    runNative([app, '--adapter', adapter, ...flags, '--png', join(native, name)], native);
    const { page } = await openPage(`?app=${app}&adapter=${adapter}${options ? `&options=${options}` : ''}`);
    const result = await page.evaluate(async (url) => {
      const blob = await (await fetch(url)).blob();
      const bitmap = await createImageBitmap(blob, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
      const canvas = document.getElementById('screen');
      const reference = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
      reference.drawImage(bitmap, 0, 0);
      const want = reference.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let differing = 0;
      for (let i = 0; i < want.length; ++i) if (want[i] !== got[i]) ++differing;
      return { want: [bitmap.width, bitmap.height], got: [canvas.width, canvas.height], differing,
        length: want.length === got.length };
    }, `/native/${name}`);
    assert.deepEqual(result.got, result.want, `${app} ${options} on ${adapter}: size`);
    assert.equal(result.differing, 0, `${app} ${options} on ${adapter}: differing bytes`);
    await page.close();
  }
});

// Presses a key the way a keyboard does, with its modifiers down around it.
async function press(page, code, modifiers = []) {
  for (const m of modifiers) await page.keyboard.down(m);
  await page.keyboard.press(code);
  for (const m of [...modifiers].reverse()) await page.keyboard.up(m);
}

async function typeLetters(page, text) {
  for (const c of text) {
    if (c === ' ') await press(page, 'Space');
    else if (/[A-Z]/.test(c)) await press(page, `Key${c}`, ['Shift']);
    else await press(page, `Key${c.toUpperCase()}`);
  }
}

const FILE = 'first line\nsecond line\n';

test('keys typed into the editor change the screen as the same key script does headless', async () => {
  const script = 'text Hello web\nkey Enter\nkey F10\nkey Right\nkey Down\nkey Escape\nkey Alt+X\n';
  const headless = await runHeadless({ app: 'edit', adapter: 'vga', script,
    file: { name: 'untitled.txt', bytes: null } });
  const { page } = await openPage('?app=edit&adapter=vga');
  await page.focus('#screen');
  await typeLetters(page, 'Hello web');
  await press(page, 'Enter');
  await press(page, 'F10');
  await press(page, 'ArrowRight');
  await press(page, 'ArrowDown');
  await press(page, 'Escape');
  await press(page, 'KeyX', ['Alt']);
  assert.equal(await screenTextBecomes(page, headless.text), headless.text);
  await page.close();
});

test('a click places the cursor, and a paste types', async () => {
  const script = 'move 7 2\ndown left\nup left\ntext pasted\n';
  const headless = await runHeadless({ app: 'edit', script,
    file: { name: 'notes.txt', bytes: new TextEncoder().encode(FILE) } });
  const { page } = await openPage('?app=edit');
  const input = await page.$('#file');
  const path = join(native, 'notes.txt');
  writeFileSync(path, FILE);
  await input.uploadFile(path);
  await page.waitForFunction(() => window.pcscreenPage.live?.path === 'notes.txt' &&
    window.pcscreenPage.live.bridge.screenText?.includes('first line'), { timeout: 10000 });
  const box = await (await page.$('#screen')).boundingBox();
  // The middle of cell (7, 2) of the 720 x 400 picture, 9 x 16 dots a cell.
  await page.mouse.click(box.x + ((7 * 9 + 4) * box.width) / 720, box.y + ((2 * 16 + 8) * box.height) / 400);
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.setData('text/plain', 'pasted');
    document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
  });
  assert.equal(await screenTextBecomes(page, headless.text), headless.text);
  await page.close();
});

// Pastes longer than the keyboard's 15-key buffer, and characters beyond ASCII: each types as
// the same key script types its text (the code page's characters, as bytes).
const PASTES = [
  { pasted: 'The quick brown fox jumps over the lazy dog, twice: the quick brown fox jumps over the lazy dog.',
    script: 'text The quick brown fox jumps over the lazy dog, twice: the quick brown fox jumps over the lazy dog.\n' },
  { pasted: 'first\nsecond\tindented\nthird', script: 'text first\\nsecond\\tindented\\nthird\n' },
  { pasted: 'café, 12°C, ½ of ♥', script: 'text caf\\x82, 12\\xf8C, \\xab of \nkey Alt+KP3\n' },
];

test('a paste longer than the keyboard buffer types whole, in the code page\'s characters', async () => {
  const { page } = await openPage('?app=edit');
  for (const { pasted, script } of PASTES) {
    const headless = await runHeadless({ app: 'edit', script, file: { name: 'untitled.txt', bytes: null } });
    await page.select('#app', 'keys');
    await page.select('#app', 'edit');
    await page.waitForFunction(() => window.pcscreenPage.live?.app === 'edit' && !window.pcscreenPage.live.finished
      && window.pcscreenPage.live.bridge.screenText !== null, { timeout: 10000 });
    await page.focus('#screen');
    await page.evaluate((text) => {
      const data = new DataTransfer();
      data.setData('text/plain', text);
      document.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true }));
    }, pasted);
    assert.equal(await screenTextBecomes(page, headless.text), headless.text, pasted);
  }
  await page.close();
});

test('a file opened through the file input comes back byte for byte when saved', async () => {
  const bytes = 'alpha\nbeta\tgamma\n\ndelta \n';
  const path = join(native, 'kept.txt');
  writeFileSync(path, bytes);
  const { page } = await openPage('?app=edit');
  await (await page.$('#file')).uploadFile(path);
  await page.waitForFunction(() => window.pcscreenPage.live?.path === 'kept.txt' &&
    window.pcscreenPage.live.bridge.screenText?.includes('alpha'), { timeout: 10000 });
  await page.focus('#screen');
  await press(page, 'F2');
  await page.waitForFunction(() => window.pcscreenPage.saves.length > 0, { timeout: 10000 });
  const saved = await page.evaluate(() => {
    const { name, bytes } = window.pcscreenPage.saves[0];
    return { name, bytes: Array.from(bytes) };
  });
  assert.equal(saved.name, 'kept.txt');
  assert.deepEqual(saved.bytes, [...readFileSync(path)]);
  await page.close();
});

test('the graphics view shows the 640 x 480 picture with no text', async () => {
  const { page } = await openPage('?app=edit&options=G');
  // The canvas takes the mode's size before the editor's first graphics frame is drawn on it:
  // wait for the menu bar, the work area and the status line (at least three colours).
  const colours = () => {
    const canvas = document.getElementById('screen');
    if (canvas.width !== 640) return 0;
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return seen.size;
  };
  const drawn = await page.waitForFunction(`(${colours})() >= 3`, { timeout: 10000 }).then(() => true, () => false);
  const shown = await page.evaluate(`({ size: [document.getElementById('screen').width,
    document.getElementById('screen').height], text: window.pcscreenPage.live.bridge.screenText,
    colours: (${colours})() })`);
  assert.deepEqual(shown.size, [640, 480]);
  assert.equal(shown.text, null);
  assert.ok(drawn && shown.colours >= 3, `the menu bar, work area and status line: ${shown.colours} colours`);
  await page.close();
});

test('resizing the page keeps a whole number of device pixels per dot', async () => {
  const { page } = await openPage('?app=testcard');
  const seen = [];
  for (const viewport of [{ width: 800, height: 600 }, { width: 1700, height: 1100 },
    { width: 1200, height: 900, deviceScaleFactor: 2 }, { width: 500, height: 400 }]) {
    await page.setViewport(viewport);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
    const fit = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const box = canvas.getBoundingClientRect();
      return { across: (box.width * devicePixelRatio) / canvas.width, down: (box.height * devicePixelRatio) / canvas.height,
        fits: box.right <= innerWidth + 0.5 || canvas.width * 1 > innerWidth * devicePixelRatio };
    });
    assert.ok(Number.isInteger(fit.across) && fit.across >= 1, `${JSON.stringify(viewport)}: ${fit.across}`);
    assert.equal(fit.down, fit.across);
    assert.ok(fit.fits);
    seen.push(fit.across);
  }
  assert.deepEqual(seen, [1, 2, 3, 1]);
  await page.close();
});

test('the beep reaches the audio graph as a tone of the timer frequency', async () => {
  const { page } = await openPage('?app=edit');
  await page.focus('#screen');
  await press(page, 'F5');  // Find
  await typeLetters(page, 'zzz');
  await press(page, 'Enter');  // not found: the error box beeps
  await page.waitForFunction(() => window.pcscreenPage.live.speaker.heard.length > 0, { timeout: 10000 });
  const result = await page.evaluate(async () => {
    const { scheduleTone } = await import('./lib/speaker.js');
    const { frequency } = window.pcscreenPage.live.speaker.heard[0];
    const rate = 48000;
    const context = new OfflineAudioContext(1, rate, rate);
    scheduleTone(context, context.destination, frequency, 0, 1);
    const samples = (await context.startRendering()).getChannelData(0);
    let crossings = 0;
    for (let i = 1; i < samples.length; ++i) if ((samples[i - 1] < 0) !== (samples[i] < 0)) ++crossings;
    return { frequency, measured: crossings / 2 };
  });
  assert.ok(result.frequency > 100 && result.frequency < 10000, `an audible tone: ${result.frequency} Hz`);
  assert.ok(Math.abs(result.measured - result.frequency) <= result.frequency * 0.01 + 1,
    `rendered ${result.measured} Hz for ${result.frequency} Hz`);
  await page.close();
});

test('a file dropped on the picture opens in the editor', async () => {
  const { page } = await openPage('?app=demo');
  await page.evaluate(() => {
    const data = new DataTransfer();
    data.items.add(new File(['dropped text\n'], 'dropped.txt', { type: 'text/plain' }));
    document.getElementById('stage').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
  });
  await page.waitForFunction(() => window.pcscreenPage.live?.path === 'dropped.txt' &&
    window.pcscreenPage.live.bridge.screenText?.includes('dropped text'), { timeout: 10000 });
  assert.equal(await page.$eval('#app', (e) => e.value), 'edit');
  await page.close();
});

test('leaving the page with unsaved edits asks first; after a save it does not', async () => {
  const { page } = await openPage('?app=edit');
  await page.focus('#screen');
  await typeLetters(page, 'abc');
  const asked = [];
  page.on('dialog', async (dialog) => {
    asked.push(dialog.type());
    await dialog.dismiss();
  });
  await page.goto(`${browser.base}?app=demo`, { timeout: 3000 }).catch(() => {});
  assert.deepEqual(asked, ['beforeunload']);
  assert.match(page.url(), /app=edit/);
  await page.focus('#screen');
  await press(page, 'F2');
  await page.waitForFunction(() => window.pcscreenPage.saves.length > 0, { timeout: 10000 });
  await page.goto(`${browser.base}?app=demo`);
  assert.deepEqual(asked, ['beforeunload']);
  await page.close();
});

test('changing what runs while the editor has unsaved edits asks first; no keeps the text', async () => {
  const { page } = await openPage('?app=edit');
  await page.focus('#screen');
  await typeLetters(page, 'xyz');
  await page.waitForFunction(() => window.pcscreenPage.live.bridge.screenText?.includes('xyz'));
  const asked = [];
  let answer = false;
  page.on('dialog', async (dialog) => {
    asked.push(dialog.type());
    await (answer ? dialog.accept() : dialog.dismiss());
  });
  await page.evaluate(() => { window.pcscreenPage.live.marked = true; });
  await page.select('#adapter', 'ega');
  assert.deepEqual(asked, ['confirm']);
  assert.equal(await page.$eval('#adapter', (e) => e.value), 'vga', 'the control is put back');
  assert.ok(await page.evaluate(() => window.pcscreenPage.live.marked), 'the same run goes on');
  assert.ok(await page.evaluate(() => window.pcscreenPage.live.bridge.screenText.includes('xyz')));
  answer = true;
  await page.select('#adapter', 'ega');
  assert.deepEqual(asked, ['confirm', 'confirm']);
  await page.waitForFunction(() => window.pcscreenPage.live?.view.draws > 0 &&
    !window.pcscreenPage.live.bridge.screenText?.includes('xyz'), { timeout: 10000 });
  assert.match(page.url(), /adapter=ega/);
  await page.close();
});

test('a set-up the PC cannot show says why over the picture, and the next one runs', async () => {
  const { page } = await openPage('?app=demo');
  await page.select('#adapter', 'cga');
  await page.select('#rows', '50');
  await page.waitForFunction(() => document.getElementById('message').classList.contains('shown'));
  assert.match(await page.$eval('#message', (e) => e.textContent), /the cga shows .*not 50/);
  await page.select('#rows', '25');
  await page.waitForFunction(() => !document.getElementById('message').classList.contains('shown') &&
    window.pcscreenPage.live?.bridge.image?.height === 200, { timeout: 10000 });
  assert.match(page.url(), /adapter=cga&rows=25/);
  await page.close();
});

test('the 4:3 shape and mute change what the page shows and plays', async () => {
  const { page } = await openPage('?app=testcard&aspect=1', { width: 1600, height: 1200 });
  const shape = await page.$eval('#screen', (c) => c.getBoundingClientRect().height / c.getBoundingClientRect().width);
  assert.equal(shape, 0.75);
  await page.click('#mute');
  assert.equal(await page.$eval('#mute', (b) => b.textContent), 'Unmute');
  assert.equal(await page.evaluate(() => window.pcscreenPage.live.speaker.muted), true);
  await page.close();
});

test('Ctrl+Break comes from the button and from Ctrl+Pause, as the key script sends it', async () => {
  const headless = await runHeadless({ app: 'keys', script: 'key Ctrl+Break\nkey Ctrl+Break\n' });
  assert.match(headless.text, /seen 2 times/);
  const { page } = await openPage('?app=keys');
  await page.click('#break');
  await page.focus('#screen');
  await press(page, 'Pause', ['Control']);
  assert.equal(await screenTextBecomes(page, headless.text), headless.text);
  await page.close();
});

test('full screen holds the picture alone, whole-number scaled, with the PC\'s keys locked', async () => {
  const page = await browser.browser.newPage();
  // What the page asks the Keyboard Lock API for (the headless browser may refuse the lock).
  await page.evaluateOnNewDocument(() => {
    window.keyboardLocks = [];
    if (!navigator.keyboard) return;
    const lock = navigator.keyboard.lock.bind(navigator.keyboard);
    const unlock = navigator.keyboard.unlock.bind(navigator.keyboard);
    navigator.keyboard.lock = (keys) => { window.keyboardLocks.push(keys); return lock(keys); };
    navigator.keyboard.unlock = () => { window.keyboardLocks.push(null); return unlock(); };
  });
  await page.setViewport({ width: 1000, height: 800 });
  await page.goto(`${browser.base}?app=edit`);
  await page.waitForFunction(() => window.pcscreenPage?.live?.view.draws > 0, { timeout: 15000 });
  const look = () => page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const box = canvas.getBoundingClientRect();
    return { element: document.fullscreenElement?.id ?? null, focused: document.activeElement === canvas,
      across: (box.width * devicePixelRatio) / canvas.width, down: (box.height * devicePixelRatio) / canvas.height,
      inside: box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight,
      locks: window.keyboardLocks };
  });
  await page.click('#fullscreen');
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 5000 });
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
  const full = await look();
  assert.equal(full.element, 'stage');
  assert.ok(full.focused, 'the picture has the keys');
  assert.ok(Number.isInteger(full.across) && full.across >= 1, `${full.across} device pixels a dot`);
  assert.equal(full.down, full.across);
  assert.ok(full.inside, 'the picture fits the screen');
  assert.deepEqual(full.locks, [['Escape', 'KeyW', 'KeyN', 'KeyT', 'Tab']]);
  // A key typed in full screen reaches the editor.
  await typeLetters(page, 'q');
  await page.waitForFunction(() => window.pcscreenPage.live.bridge.screenText.includes('q'), { timeout: 5000 });
  // The button, out of sight now, leaves full screen again (leaving needs no gesture).
  await page.$eval('#fullscreen', (button) => button.click());
  await page.waitForFunction(() => document.fullscreenElement === null, { timeout: 5000 });
  // The page hears of the change an event later.
  await page.waitForFunction(() => window.keyboardLocks.length > 1, { timeout: 5000 }).catch(() => {});
  assert.deepEqual((await look()).locks, [['Escape', 'KeyW', 'KeyN', 'KeyT', 'Tab'], null]);
  await page.close();
});

test('run() on a canvas refuses a wrong name, a program of the wrong kind and a missing canvas clearly, and the page runs on', async () => {
  const { page } = await openPage('?app=keys');
  const refusals = await page.evaluate(async () => {
    const { run } = await import('./lib/live.js');
    const canvas = document.createElement('canvas');
    const refusal = async (app, on = canvas) => {
      try {
        await run(on, app);
        return null;
      } catch (e) {
        return { name: e.name, message: e.message };
      }
    };
    return { name: await refusal('tetris'), number: await refusal(42), canvas: await refusal(async () => 0, null) };
  });
  for (const what of ['name', 'number']) {
    assert.equal(refusals[what]?.name, 'TypeError', what);
    assert.match(refusals[what].message, /one of demo, testcard, keys, edit, or a program: an async function/, what);
  }
  assert.equal(refusals.canvas?.name, 'TypeError');
  assert.match(refusals.canvas.message, /a canvas is needed/);
  assert.equal(await page.evaluate(() => window.pcscreenPage.live.finished), false);
  await page.close();
});
