// SPDX-License-Identifier: MIT
// Keys of French, German and UK keyboards on the page, as the browser reports them (the key's
// place in `code`, what its label says in `key`): each types the character the user sees,
// while shortcuts, F-keys and the rest go as the PC's keys; keys=physical sends every key as
// the US key at its place. Each run is compared with the key script that types the same.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { runHeadless } from '../../index.js';
import { openBrowser, openPage as openTab } from './browser.mjs';

let browser;
before(async () => { browser = await openBrowser(); });
after(async () => { await browser?.close(); });

async function openPage(query) {
  const { page, errors } = await openTab(browser, query,
    { ready: () => window.pcscreenPage.live.bridge.screenText !== null });
  await page.focus('#screen');
  return { page, errors, cdp: await page.createCDPSession() };
}

async function screenTextBecomes(page, expected, ms = 5000) {
  try {
    await page.waitForFunction((want) => window.pcscreenPage.live.bridge.screenText === want,
      { timeout: ms }, expected);
  } catch { /* the comparison below shows the difference */ }
  return page.evaluate(() => window.pcscreenPage.live.bridge.screenText);
}

// The modifier keys, and the bits the browser's input takes for those held.
const MODIFIERS = {
  Shift: { key: 'Shift', code: 'ShiftLeft', bit: 8 },
  Control: { key: 'Control', code: 'ControlLeft', bit: 2 },
  Alt: { key: 'Alt', code: 'AltLeft', bit: 1 },
  // AltGr as Windows reports it: Ctrl, then the right Alt as AltGraph with Ctrl and Alt held.
  WindowsAltGr: [{ key: 'Control', code: 'ControlLeft', bit: 2 }, { key: 'AltGraph', code: 'AltRight', bit: 1 }],
  // As Linux reports it: the right Alt as AltGraph, the keys with it unmodified.
  LinuxAltGr: { key: 'AltGraph', code: 'AltRight', bit: 0 },
};

// One key of the user's keyboard: `key` is what the layout gives, `code` the key's place;
// `held` the modifiers down around it, pressed and let go in order as a person does.
async function stroke(cdp, key, code, ...held) {
  const modifierKeys = held.flatMap((name) => MODIFIERS[name]);
  let bits = 0;
  for (const m of modifierKeys) {
    bits |= m.bit;
    await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: m.key, code: m.code, modifiers: bits });
  }
  const text = [...key].length === 1 ? key : undefined;
  await cdp.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', key, code, text, modifiers: bits });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, modifiers: bits });
  for (const m of [...modifierKeys].reverse()) {
    bits &= ~m.bit;
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: m.key, code: m.code, modifiers: bits });
  }
}

// What a user of each layout presses, and the key script that types what they meant.
const EDITOR_CASES = [
  { what: 'AZERTY letters type what their keys show',
    keys: [['a', 'KeyQ'], ['z', 'KeyW'], ['q', 'KeyA'], ['m', 'Semicolon'], ['A', 'KeyQ', 'Shift']],
    script: 'text azqmA\n' },
  { what: 'the AZERTY digit row: & unshifted, 1 and 2 with Shift, é',
    keys: [['&', 'Digit1'], ['1', 'Digit1', 'Shift'], ['2', 'Digit2', 'Shift'], ['é', 'Digit2'], ['(', 'Digit5']],
    script: 'text &12\\x82(\n' },
  { what: 'QWERTZ: z and y swapped, ß, ü, = on Shift+0',
    keys: [['z', 'KeyY'], ['y', 'KeyZ'], ['ß', 'Minus'], ['ü', 'BracketLeft'], ['=', 'Digit0', 'Shift'], ['<', 'IntlBackslash']],
    script: 'text zy\\xe1\\x81=<\n' },
  { what: 'AltGr on Windows and on Linux: @ and # typed, € (not in the code page) dropped',
    keys: [['€', 'KeyE', 'WindowsAltGr'], ['@', 'Digit0', 'WindowsAltGr'], ['#', 'Digit3', 'LinuxAltGr'],
      ['€', 'KeyE', 'LinuxAltGr'], ['a', 'KeyQ']],
    script: 'text @#a\n' },
  { what: 'a dead key waits for the letter it accents, or gives itself before a space',
    keys: [['Dead', 'BracketLeft'], ['ê', 'KeyE'], ['Dead', 'BracketLeft'], ['^', 'Space'], ['Dead', 'BracketLeft', 'Shift'], ['ï', 'KeyI']],
    script: 'text \\x88^\\x8b\n' },
  { what: 'Enter, F10 and its menu, arrows, Esc and Alt+X stay the PC\'s keys on AZERTY',
    keys: [['a', 'KeyQ'], ['Enter', 'Enter'], ['F10', 'F10'], ['ArrowRight', 'ArrowRight'],
      ['ArrowDown', 'ArrowDown'], ['Escape', 'Escape'], ['x', 'KeyX', 'Alt']],
    script: 'text a\nkey Enter\nkey F10\nkey Right\nkey Down\nkey Escape\nkey Alt+X\n' },
];

test('keys of French, German and UK layouts type into the editor what their labels show', async () => {
  const { page, errors, cdp } = await openPage('?app=edit');
  // Each case starts a fresh editor: the typing of the one before is given up.
  page.on('dialog', (dialog) => dialog.accept());
  for (const { what, keys, script } of EDITOR_CASES) {
    const headless = await runHeadless({ app: 'edit', script, file: { name: 'untitled.txt', bytes: null } });
    await page.select('#app', 'keys');
    await page.select('#app', 'edit');
    await page.waitForFunction(() => window.pcscreenPage.live?.app === 'edit' && !window.pcscreenPage.live.finished
      && window.pcscreenPage.live.bridge.screenText !== null, { timeout: 10000 });
    await page.focus('#screen');
    for (const [key, code, ...held] of keys) await stroke(cdp, key, code, ...held);
    assert.equal(await screenTextBecomes(page, headless.text), headless.text, what);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

// The key tester shows each key's BIOS word: as labelled, an AZERTY 'a' is the PC's 'a', Alt
// with that key is the physical Alt+Q, and AltGr (which only chooses characters) leaves F10
// alone; physical, the same keys are the US ones at their place, AltGr the right Alt.
const TESTER_CASES = [
  { query: '?app=keys', mode: 'layout',
    keys: [['a', 'KeyQ'], ['é', 'Digit2'], ['a', 'KeyQ', 'Alt'], ['F10', 'F10'], ['1', 'Digit1', 'Shift'],
      ['F10', 'F10', 'LinuxAltGr']],
    script: 'text a\\x82\nkey Alt+Q\nkey F10\ntext 1\nkey F10\n' },
  { query: '?app=keys&keys=physical', mode: 'physical',
    keys: [['a', 'KeyQ'], ['é', 'Digit2'], ['a', 'KeyQ', 'Alt'], ['F10', 'F10'], ['1', 'Digit1', 'Shift'],
      ['F10', 'F10', 'LinuxAltGr']],
    script: 'text q2\nkey Alt+Q\nkey F10\ntext !\nkey Alt+F10\n' },
];

test('the key tester shows a layout\'s characters, and under keys=physical the US key\'s scan codes', async () => {
  for (const { query, mode, keys, script } of TESTER_CASES) {
    const headless = await runHeadless({ app: 'keys', script });
    const { page, errors, cdp } = await openPage(query);
    assert.equal(await page.$eval('#keys', (e) => e.value), mode, query);
    for (const [key, code, ...held] of keys) await stroke(cdp, key, code, ...held);
    assert.equal(await screenTextBecomes(page, headless.text), headless.text, query);
    assert.deepEqual(errors, []);
    await page.close();
  }
});

test('the Keys control changes the way keys go for the run on the page, and the URL with it', async () => {
  const { page, cdp } = await openPage('?app=keys');
  await page.evaluate(() => { window.pcscreenPage.live.marked = true; });
  await page.select('#keys', 'physical');
  assert.match(page.url(), /keys=physical/);
  await stroke(cdp, 'a', 'KeyQ');
  await page.select('#keys', 'layout');
  assert.doesNotMatch(page.url(), /keys=/);
  await page.focus('#screen');
  await stroke(cdp, 'a', 'KeyQ');
  const headless = await runHeadless({ app: 'keys', script: 'text qa\n' });
  assert.equal(await screenTextBecomes(page, headless.text), headless.text);
  assert.ok(await page.evaluate(() => window.pcscreenPage.live.marked), 'the same run goes on');
  await page.close();
});

test('run() refuses a way of keys it does not know', async () => {
  const { page } = await openPage('?app=keys');
  const refusal = await page.evaluate(async () => {
    const { run } = await import('./lib/live.js');
    try {
      await run(document.createElement('canvas'), 'keys', { keys: 'dvorak' });
      return null;
    } catch (e) {
      return { name: e.name, message: e.message };
    }
  });
  assert.deepEqual(refusal, { name: 'TypeError', message: 'run: keys is one of layout, physical' });
  assert.equal(await page.evaluate(() => window.pcscreenPage.live.finished), false);
  await page.close();
});
