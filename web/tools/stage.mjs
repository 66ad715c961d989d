#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Copies the web preset's build (pcscreen.mjs, pcscreen.wasm) into dist/, where the page and
// the package take it from: `node tools/stage.mjs [BUILD_DIR]` (default ../build/web).
import { copyFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const web = join(fileURLToPath(new URL('.', import.meta.url)), '..');
const build = process.argv[2] || join(web, '..', 'build', 'web');
mkdirSync(join(web, 'dist'), { recursive: true });
for (const name of ['pcscreen.mjs', 'pcscreen.wasm'])
  copyFileSync(join(build, 'src', 'frontend', 'web', name), join(web, 'dist', name));
