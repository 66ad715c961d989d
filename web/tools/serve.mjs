#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// A static server for the page on 127.0.0.1: `node tools/serve.mjs [PORT]` (0 or none: a free
// port) serves web/ and prints the page's URL on a line of its own, then serves until stopped.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(fileURLToPath(new URL('.', import.meta.url)), '..');
const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.css': 'text/css', '.png': 'image/png', '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
};

export function startServer(port = 0, extraRoots = {}) {
  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let path = decodeURIComponent(url.pathname);
    let base = root;
    for (const [prefix, folder] of Object.entries(extraRoots)) {
      if (path.startsWith(prefix)) { base = folder; path = path.slice(prefix.length - 1); }
    }
    if (path.endsWith('/')) path += 'index.html';
    const file = normalize(join(base, path));
    if (!file.startsWith(normalize(base) + sep)) { response.writeHead(403).end(); return; }
    let size;
    try { size = statSync(file).isFile() ? statSync(file).size : -1; } catch { size = -1; }
    if (size < 0) { response.writeHead(404).end('not found'); return; }
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Content-Length': size, 'Cache-Control': 'no-cache' });
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const server = await startServer(Number(process.argv[2] || 0));
  console.log(`http://127.0.0.1:${server.address().port}/`);
}
