// SPDX-License-Identifier: MIT
// The wasm build plays a key script to the same screen as the native tool, on several
// adapters: the editor typing, moving and opening its menus, also in the graphics mode, whose
// text is read back from the dots.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { runHeadless } from '../../index.js';
import { runNative } from './native.mjs';

const FILE = 'first line\nsecond line\n';
const SCRIPTS = {
  typing: 'text Hello from the web\nkey Enter\nkey Up\nkey End\ntext !\n',
  menus: 'key Down\nkey End\nkey F10\nkey Right\nkey Down\n',
  rows: 'key Ctrl+End\ntext tail\n',
};
const CASES = [
  { adapter: 'vga', rows: 25, script: 'typing' },
  { adapter: 'ega', rows: 43, script: 'menus' },
  { adapter: 'cga', rows: 25, script: 'typing' },
  { adapter: 'mda', rows: 25, script: 'menus' },
  { adapter: 'vga', rows: 50, script: 'rows' },
  { adapter: 'vga', rows: 25, script: 'menus', options: 'G' },
];

for (const { adapter, rows, script, options = '' } of CASES) {
  test(`edit on ${adapter} with ${rows} rows${options ? `, options ${options}` : ''}, script ${script}: the same screen as native`, async () => {
    const folder = mkdtempSync(join(tmpdir(), 'pcscreen-native-'));
    try {
      writeFileSync(join(folder, 'notes.txt'), FILE);
      writeFileSync(join(folder, 'keys.txt'), SCRIPTS[script]);
      const native = runNative(['edit', 'notes.txt', '--script', 'keys.txt', '--text', '-',
        '--adapter', adapter, '--rows', String(rows), ...(options ? ['--options', options] : [])], folder);
      const web = await runHeadless({ app: 'edit', adapter, rows, options, script: SCRIPTS[script],
        file: { name: 'notes.txt', bytes: new TextEncoder().encode(FILE) } });
      assert.equal(web.text, native);
      assert.ok(web.text.split('\n').length >= rows, 'a whole screen of rows');
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
}

test('the demo and test card leave the screens the native tool prints', async () => {
  for (const [app, adapter, options] of [['demo', 'vga', ''], ['demo', 'mda', ''], ['testcard', 'ega', ''],
    ['demo', 'vga', 'G']]) {
    const native = runNative([app, '--adapter', adapter, '--text', '--no-png',
      ...(options ? ['--options', options] : [])], tmpdir());
    const web = await runHeadless({ app, adapter, options });
    assert.equal(web.text, native, `${app} on ${adapter} ${options}`);
  }
});

test('a save in the editor writes the file the run gives back, an old one or a new one', async () => {
  const web = await runHeadless({ app: 'edit', script: 'text new \nkey F2\n',
    file: { name: 'kept.txt', bytes: new TextEncoder().encode(FILE) } });
  assert.equal(new TextDecoder().decode(web.file), `new ${FILE}`);
  // A file the editor makes must be readable by the page that hands it on.
  const made = await runHeadless({ app: 'edit', script: 'text made here\nkey F2\n',
    file: { name: 'made.txt', bytes: null } });
  assert.match(new TextDecoder().decode(made.file), /^made here/);
});

test('a set-up the PC cannot show is refused with the reason', async () => {
  await assert.rejects(runHeadless({ app: 'edit', adapter: 'cga', rows: 50 }), /cga shows/);
  await assert.rejects(runHeadless({ app: 'edit', adapter: 'nothing' }), /no adapter is called "nothing"/);
  await assert.rejects(runHeadless({ app: 'chess' }), /no application is called "chess"/);
  await assert.rejects(runHeadless({ app: 'keys', script: 'jump 3\n' }), /line 1: unknown event 'jump'/);
});
