// SPDX-License-Identifier: MIT
// A C program compiled against the library for the browser (examples/hello_c, built by the web
// preset as hello_c.mjs) on the page in Debian's chromium: live, its text on the canvas on
// every adapter and a key ends it; headless, the screen its check script leaves is the one the
// native example leaves.
import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { openBrowser, openPage as openTab } from './browser.mjs';

const top = new URL('../../../', import.meta.url);
const programs = fileURLToPath(new URL('build/web/examples/web', top));
const example = fileURLToPath(new URL('examples/hello_c/', top));

let browser;
before(async () => {
  assert.ok(existsSync(`${programs}/hello_c.mjs`), 'the web preset builds examples/hello_c as hello_c.mjs');
  browser = await openBrowser({ '/programs/': programs });
});
after(async () => { await browser?.close(); });

async function openPage() {
  return openTab(browser, '?app=demo');
}

// Starts hello with `args` on the page's canvas as window.run; what it prints goes to
// window.printed, how it ends to window.outcome.
function startHello(page, args) {
  return page.evaluate(async (args) => {
    const { run } = await import('./lib/live.js');
    const { default: createHello } = await import('/programs/hello_c.mjs');
    const canvas = document.getElementById('screen');
    window.printed = [];
    window.outcome = null;
    window.run = await run(canvas, { module: createHello, name: 'hello', args,
      settings: { print: (line) => window.printed.push(line) } });
    window.run.done.then((status) => { window.outcome = { status }; },
      (error) => { window.outcome = { error: String(error) }; });
    canvas.focus();
  }, args);
}

async function outcome(page) {
  await page.waitForFunction(() => window.outcome !== null, { timeout: 10000 });
  return page.evaluate(() => window.outcome);
}

const ADAPTERS = [
  { adapter: 'vga', size: [720, 400] },
  { adapter: 'ega', size: [640, 350] },
  { adapter: 'cga', size: [640, 200] },
  { adapter: 'mda', size: [720, 350] },
];

test('hello compiled for the web runs live on the page on every adapter: its greeting on the canvas, a key ends it', async () => {
  const { page, errors } = await openPage();
  for (const { adapter, size } of ADAPTERS) {
    await startHello(page, ['--adapter', adapter]);
    // The greeting is in the frame, and the frame on the canvas (no draw waits for its
    // animation frame).
    await page.waitForFunction(() => window.run.bridge.screenText?.includes('Hello from pcscreen! Press any key.')
      && window.run.view.draws > 0 && !window.run.view.scheduled, { timeout: 10000 });
    const shown = await page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const { height } = canvas;
      // The greeting's row, the second of 25: some of its dots are lit.
      const row = canvas.getContext('2d').getImageData(0, Math.floor(height / 25), canvas.width, Math.floor(height / 25)).data;
      let lit = 0;
      for (let i = 0; i < row.length; i += 4) if (row[i] + row[i + 1] + row[i + 2] > 0) ++lit;
      return { size: [canvas.width, canvas.height], lit, finished: window.run.finished };
    });
    assert.deepEqual(shown.size, size, adapter);
    assert.ok(shown.lit > 0, `${adapter}: the greeting's dots`);
    assert.equal(shown.finished, false, `${adapter}: it waits for a key`);
    await page.keyboard.press('Enter');
    assert.deepEqual(await outcome(page), { status: 0 }, adapter);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test('hello compiled for the web, run headless in the page from its check keys, leaves the native example\'s screen', async () => {
  const { page } = await openPage();
  await startHello(page, ['--keys', 'Enter', '--text', '-']);
  assert.deepEqual(await outcome(page), { status: 0 });
  const printed = await page.evaluate(() => window.printed.join('\n'));
  assert.equal(`${printed}\n`, readFileSync(`${example}expected.txt`, 'utf8'));
  await page.close();
});

test('a failure that leaves the compiled program\'s main shows over the canvas, and the next run starts afresh', async () => {
  const { page, errors } = await openPage();
  await startHello(page, []);
  await page.waitForFunction(() => window.run.bridge.screenText?.includes('Press any key'), { timeout: 10000 });
  // The page's side of its window fails under it, as a trap in the module would end main.
  await page.evaluate(() => {
    window.run.bridge.frame = () => { throw new Error('the frame broke'); };
  });
  await page.keyboard.press('Enter');
  assert.match((await outcome(page)).error, /the frame broke/);
  const shown = await page.evaluate(async () => {
    const { MESSAGE_BACKGROUND } = await import('./lib/canvas_message.js');
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, canvas.height - 8, canvas.width, 8).data;
    let background = 0;
    for (let i = 0; i < data.length; i += 4)
      if (MESSAGE_BACKGROUND.every((v, k) => data[i + k] === v)) ++background;
    return { background, all: data.length / 4 };
  });
  assert.ok(shown.background > shown.all / 2, 'the message over the canvas');
  await startHello(page, []);
  await page.waitForFunction(() => window.run.bridge.screenText?.includes('Press any key'), { timeout: 10000 });
  await page.keyboard.press('Enter');
  assert.deepEqual(await outcome(page), { status: 0 });
  assert.deepEqual(errors, []);
  await page.close();
});
