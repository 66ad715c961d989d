#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// The page's figures for docs/PERFORMANCE.md, in headless chromium on the local server:
// navigation to the first frame drawn, the size sent, a text frame and the mode 12h repaint in
// wasm against their floors, a key press to the canvas update, and the processor time of an
// idle page with the cursor blinking. Needs the web preset built and staged.
// Usage: node bench/run-benchmarks.mjs [BUILD_DIR]   (default ../build/web)
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { openBrowser } from '../test/browser/browser.mjs';

const web = join(fileURLToPath(new URL('.', import.meta.url)), '..');
const build = process.argv[2] || join(web, '..', 'build', 'web');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const browser = await openBrowser({ '/bench-module/': join(build, 'bench', 'web') });
const figures = {};

try {
  // Navigation to the first frame drawn.
  const loads = [];
  for (let i = 0; i < 10; ++i) {
    const page = await browser.browser.newPage();
    await page.evaluateOnNewDocument(() => {
      document.addEventListener('pcscreen-frame', () => { window.firstFrame ??= performance.now(); }, true);
    });
    await page.goto(`${browser.base}?app=demo`);
    await page.waitForFunction(() => window.firstFrame !== undefined, { timeout: 20000 });
    loads.push(await page.evaluate(() => window.firstFrame));
    await page.close();
  }
  figures.firstFrameMs = { median: median(loads), min: Math.min(...loads), max: Math.max(...loads) };

  // What the page sends: every response of a page that runs the editor, as the browser
  // fetched it (so that a module the page comes to load is counted without a list to keep).
  const sent = {};
  {
    const page = await browser.browser.newPage();
    const bodies = [];
    page.on('response', (response) => bodies.push(response.buffer().then(
      (bytes) => { sent[new URL(response.url()).pathname.slice(1) || 'index.html'] = bytes; }, () => {})));
    await page.goto(`${browser.base}?app=edit`);
    await page.waitForFunction(() => window.pcscreenPage?.live?.view.draws > 0, { timeout: 20000 });
    await Promise.all(bodies);
    await page.close();
  }
  for (const [file, bytes] of Object.entries(sent))
    sent[file] = { bytes: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
  const total = (key, filter) => Object.entries(sent).filter(filter).reduce((n, [, v]) => n + v[key], 0);
  const module = ([name]) => name.startsWith('dist/');
  const code = ([name]) => /\.(m?js|wasm)$/.test(name);
  figures.size = { wasmAndJs: total('bytes', code), wasmAndJsGzip: total('gzip', code),
    module: total('bytes', module), moduleGzip: total('gzip', module),
    page: total('bytes', () => true), pageGzip: total('gzip', () => true), files: sent };

  // The render and repaint cases against their floors, in wasm, in one page.
  const page = await browser.browser.newPage();
  await page.goto(`${browser.base}index.html?app=testcard`);
  figures.wasm = await page.evaluate(async () => {
    const { default: create } = await import('/bench-module/pcscreen_bench.mjs');
    const m = await create();
    const out = m._malloc(16);
    const run = (name, rounds) => {
      const results = [];
      for (let repeat = 0; repeat < 5; ++repeat) {
        const ratio = m[name](rounds, out);
        results.push({ ratio, caseNs: m.HEAPF64[out >> 3], floorNs: m.HEAPF64[(out >> 3) + 1] });
      }
      results.sort((a, b) => a.ratio - b.ratio);
      return { median: results[2], low: results[0].ratio, high: results[4].ratio };
    };
    return { textFrame: run('_pcscreen_bench_text_frame', 50),
      graphicsRepaint: run('_pcscreen_bench_graphics_repaint', 20) };
  });

  // An idle editor, the cursor blinking: the page's main-thread time over 10 s; beside it the
  // same for the demo's page, which runs nothing once drawn (what the browser spends anyway).
  figures.idle = {};
  for (const app of ['demo', 'edit']) {
  const idlePage = await browser.browser.newPage();
  await idlePage.goto(`${browser.base}?app=${app}`);
  await idlePage.waitForFunction(() => window.pcscreenPage?.live?.view.draws > 0);
  await idlePage.focus('#screen');
  const cdp = await idlePage.createCDPSession();
  await cdp.send('Performance.enable');
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((x) => [x.name, x.value]));
  const before = await metric();
  const drawsBefore = await idlePage.evaluate(() => window.pcscreenPage.live.view.draws);
  await new Promise((resolve) => setTimeout(resolve, 10000));
  const afterIdle = await metric();
  const drawsAfter = await idlePage.evaluate(() => window.pcscreenPage.live.view.draws);
  figures.idle[app] = { seconds: afterIdle.Timestamp - before.Timestamp,
    coreShare: (afterIdle.TaskDuration - before.TaskDuration) / (afterIdle.Timestamp - before.Timestamp),
    scriptShare: (afterIdle.ScriptDuration - before.ScriptDuration) / (afterIdle.Timestamp - before.Timestamp),
    draws: drawsAfter - drawsBefore };
  await idlePage.close();
  }

  // A key press to the canvas update, in animation frames and milliseconds.
  await page.goto(`${browser.base}?app=edit`);
  await page.waitForFunction(() => window.pcscreenPage?.live?.view.draws > 0);
  await page.focus('#screen');
  await page.evaluate(() => {
    window.keyTimes = [];
    window.frameCount = 0;
    const tick = () => { ++window.frameCount; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
    window.addEventListener('keydown', () => {
      window.pressed = { at: performance.now(), frame: window.frameCount };
    }, true);
    document.addEventListener('pcscreen-frame', () => {
      if (!window.pressed) return;
      window.keyTimes.push({ ms: performance.now() - window.pressed.at, frames: window.frameCount - window.pressed.frame });
      window.pressed = null;
    }, true);
  });
  for (let i = 0; i < 20; ++i) {
    await page.keyboard.press('KeyA');
    await page.waitForFunction((n) => window.keyTimes.length > n, {}, i);
  }
  const keys = await page.evaluate(() => window.keyTimes);
  figures.keyToFrame = { medianMs: median(keys.map((k) => k.ms)), maxMs: Math.max(...keys.map((k) => k.ms)),
    maxFrames: Math.max(...keys.map((k) => k.frames)) };

  await page.close();
} finally {
  await browser.close();
}
console.log(JSON.stringify(figures, null, 2));
