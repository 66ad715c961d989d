// SPDX-License-Identifier: MIT
// The native pcscreen tool the web build is compared with: $PCSCREEN_NATIVE, or the ci or
// release preset's build.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const top = join(fileURLToPath(new URL('.', import.meta.url)), '..', '..', '..');

export function nativeTool() {
  const found = [process.env.PCSCREEN_NATIVE, join(top, 'build/ci/src/pcscreen'),
    join(top, 'build/release/src/pcscreen')].find((path) => path && existsSync(path));
  if (!found) throw new Error('no native pcscreen: build the ci preset or set PCSCREEN_NATIVE');
  return found;
}

export function runNative(args, cwd) {
  return execFileSync(nativeTool(), args, { cwd, encoding: 'utf8', env: { ...process.env, NO_COLOR: '1' } });
}
