// SPDX-License-Identifier: MIT
// The WebAssembly module, loaded once. Under Node the file is read from beside the module
// (emscripten's loader would fetch a file: URL, which Node refuses).
import createPcscreenModule from '../dist/pcscreen.mjs';

let loading = null;

export function loadPcscreen() {
  if (!loading) {
    loading = (async () => {
      const settings = {};
      if (typeof window === 'undefined' && typeof process === 'object' && process.versions?.node) {
        const { readFile } = await import('node:fs/promises');
        settings.wasmBinary = await readFile(new URL('../dist/pcscreen.wasm', import.meta.url));
      }
      return createPcscreenModule(settings);
    })();
  }
  return loading;
}
