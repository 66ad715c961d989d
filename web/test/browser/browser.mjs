// SPDX-License-Identifier: MIT
// Debian's chromium, headless, driven by puppeteer-core (nothing downloaded), on the page
// served from 127.0.0.1.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { startServer } from '../../tools/serve.mjs';

export async function openBrowser(extraRoots = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'pcscreen-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run',
    '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', args, headless: true });
  const server = await startServer(0, extraRoots);
  const base = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser, base,
    async close() {
      await browser.close();
      server.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A new tab on the page at `query`, once its first frame is drawn (and `ready` holds, a
// function run in the page), with the page's uncaught errors collected as they come.
export async function openPage(browser, query, { viewport = { width: 1000, height: 800 },
  ready = () => true } = {}) {
  const page = await browser.browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.setViewport(viewport);
  await page.goto(`${browser.base}${query}`);
  await page.waitForFunction(`window.pcscreenPage?.live?.view.draws > 0 && (${ready})()`,
    { timeout: 15000 });
  return { page, errors };
}
