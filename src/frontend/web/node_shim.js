// SPDX-License-Identifier: MIT
// The module as emscripten writes it looks for require and __dirname under Node, which an ES
// module lacks; under Node they are made here, in a browser they stay undefined.
const pcscreenNodeRequire = typeof process === 'object' && process.versions && process.versions.node
  ? (await import('module')).createRequire(import.meta.url)
  : undefined;
const require = pcscreenNodeRequire;
const __dirname = pcscreenNodeRequire
  ? pcscreenNodeRequire('path').dirname(new URL(import.meta.url).pathname)
  : '';
