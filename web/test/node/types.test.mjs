// SPDX-License-Identifier: MIT
// The package's TypeScript declarations: a program written against them compiles under
// --strict, and one that calls a C function wrongly does not.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';

const tsc = createRequire(import.meta.url).resolve('typescript/bin/tsc');
const here = fileURLToPath(new URL('.', import.meta.url));
const web = join(here, '..', '..');

function compile(project) {
  try {
    execFileSync(process.execPath, [tsc, '-p', project], { encoding: 'utf8' });
    return '';
  } catch (error) {
    return error.stdout || String(error);
  }
}

test('a program written against the declarations compiles, a wrong call does not', () => {
  assert.equal(compile(join(web, 'test', 'types')), '');
  const folder = mkdtempSync(join(tmpdir(), 'pcscreen-types-'));
  try {
    writeFileSync(join(folder, 'wrong.ts'), `import { createSession, type LiveSession } from '${web}/index.js';
export async function wrong() {
  const s = await createSession();
  s.set_cursor(1);
  s.write_text(0, 0, 7, 7);
}
export function wrongLive(s: LiveSession): number {
  return s.get_key();
}
`);
    writeFileSync(join(folder, 'tsconfig.json'), JSON.stringify({ compilerOptions: { strict: true, noEmit: true,
      target: 'es2022', module: 'es2022', moduleResolution: 'bundler', lib: ['es2022', 'dom'] }, files: ['wrong.ts'] }));
    const errors = compile(folder);
    assert.match(errors, /wrong\.ts\(4,\d+\): error TS2554: Expected 2 arguments, but got 1/);
    assert.match(errors, /wrong\.ts\(5,\d+\): error TS2345/);
    // A live program's key read gives a promise, not the key.
    assert.match(errors, /wrong\.ts\(8,\d+\): error TS2322: Type 'Promise<number>' is not assignable to type 'number'/);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
});
