#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Writes lib/c_api_table.js from include/pcscreen/pcscreen.h: every session function of the C
// interface with its parameters sorted into what the JavaScript caller gives and what it gets
// back, and every record's fields with their offsets. Run it after the C interface changes;
// the Node tests fail while the table is out of date.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const headerPath = join(here, '..', '..', 'include', 'pcscreen', 'pcscreen.h');
export const tablePath = join(here, '..', 'lib', 'c_api_table.js');

const SCALARS = {
  uint8_t: 'u8', uint16_t: 'u16', int16_t: 'i16', int: 'i32', unsigned: 'u32', uint32_t: 'u32',
  size_t: 'u32',
};
const SIZES = { u8: 1, u16: 2, i16: 2, i32: 4, u32: 4, ptr: 4 };
// Functions that take a C callback or a C main's arguments: JavaScript has its own way.
const NOT_MIRRORED = new Set(['bind_routine', 'set_key_source', 'run_script', 'run_headless',
  'run_terminal', 'run_window', 'main', 'args', 'create', 'destroy']);

function records(source) {
  const out = { far_ptr: { size: 4, fields: [['offset', 'u16', 0], ['segment', 'u16', 2]] } };
  for (const m of source.matchAll(/typedef struct pcscreen_(\w+) \{([^}]*)\} pcscreen_\1;/g)) {
    let at = 0;
    const fields = [];
    for (const line of m[2].split(';')) {
      const f = line.trim().match(/^(?:const )?(\w+)(\*?)\s+(\w+)(?:\[(\d+)\])?$/);
      if (!f) continue;
      const [, type, star, name, count] = f;
      // A pointer of the module's own memory (wasm32: four bytes).
      const kind = star ? 'ptr' : type === 'pcscreen_far_ptr' ? 'far' : SCALARS[type];
      if (!kind) throw new Error(`record ${m[1]}: field ${name} of type ${type}`);
      const size = kind === 'far' ? 4 : SIZES[kind];
      const align = kind === 'far' ? 2 : size;
      at = Math.ceil(at / align) * align;
      fields.push([name, kind, at, count ? Number(count) : 0]);
      at += size * (count ? Number(count) : 1);
    }
    const widest = Math.max(...fields.map(([, kind]) => (kind === 'far' ? 2 : SIZES[kind])));
    out[m[1]] = { size: Math.ceil(at / widest) * widest, fields };
  }
  // The records whose layout the header fixes must come out the same here.
  for (const m of source.matchAll(/sizeof\(pcscreen_(\w+)\) == (0x[0-9A-Fa-f]+|\d+)\)/g)) {
    if (!out[m[1]] || out[m[1]].size !== Number(m[2]))
      throw new Error(`record ${m[1]}: computed ${out[m[1]] && out[m[1]].size} bytes, the header says ${m[2]}`);
  }
  return out;
}

// One parameter after the session: what the caller gives ('in') or gets ('out').
function classify(params, recordNames) {
  const out = [];
  for (let i = 0; i < params.length; ++i) {
    const p = params[i];
    const next = params[i + 1] || '';
    const m = p.match(/^(const )?(\w+)\s*(\*?)\s*(\w+)$/);
    if (!m) throw new Error(`cannot read parameter "${p}"`);
    const [, isConst, type, star, name] = m;
    const record = type.replace(/^pcscreen_/, '');
    if (!star && SCALARS[type]) out.push({ name, dir: 'in', kind: SCALARS[type] });
    else if (!star && type === 'pcscreen_far_ptr') out.push({ name, dir: 'in', kind: 'far' });
    else if (star && isConst && type === 'char' && /^size_t (length|size)$/.test(next)) {
      out.push({ name, dir: 'in', kind: 'text+length' }); ++i;
    } else if (star && isConst && type === 'char') out.push({ name, dir: 'in', kind: 'string' });
    else if (star && isConst && (type === 'void' || type === 'uint16_t') && /^size_t/.test(next)) {
      out.push({ name, dir: 'in', kind: type === 'void' ? 'bytes+size' : 'words+count' }); ++i;
    } else if (star && !isConst && type === 'void' && /^size_t/.test(next)) {
      out.push({ name, dir: 'in', kind: 'read-size', size: next.split(' ').pop() });
      out.push({ name, dir: 'out', kind: 'bytes' }); ++i;
    } else if (star && !isConst && type === 'char' && /^size_t/.test(next)) {
      const needed = /^size_t\* needed$/.test(params[i + 2] || '');
      out.push({ name, dir: 'out', kind: 'text', needed }); i += needed ? 2 : 1;
    } else if (star && !isConst && type === 'char') out.push({ name, dir: 'out', kind: 'text-of-count' });
    else if (star && !isConst && SCALARS[type]) out.push({ name, dir: 'out', kind: SCALARS[type] });
    else if (star && recordNames.has(record)) {
      out.push({ name, dir: isConst ? 'in' : 'out', kind: 'record', record });
    } else throw new Error(`cannot mirror parameter "${p}"`);
  }
  return out;
}

export function generate(source) {
  const text = source.replace(/\/\*[\s\S]*?\*\//g, '');
  const recs = records(text);
  const names = new Set(Object.keys(recs));
  const functions = {};
  for (const m of text.matchAll(/PCSCREEN_API\s+([\s\S]*?)\s*(pcscreen_\w+)\(([\s\S]*?)\);/g)) {
    const name = m[2].replace(/^pcscreen_/, '');
    const params = m[3].split(',').map((p) => p.trim().replace(/\s+/g, ' ')).filter((p) => p && p !== 'void');
    if (NOT_MIRRORED.has(name) || !/pcscreen_session\* session$/.test(params[0] || '')) continue;
    functions[name] = classify(params.slice(1), names);
  }
  return `// SPDX-License-Identifier: MIT\n// Written by tools/gen-c-api.mjs from include/pcscreen/pcscreen.h; do not edit.\n` +
    `export const RECORDS = ${JSON.stringify(recs)};\n` +
    `export const FUNCTIONS = ${JSON.stringify(functions)};\n`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  writeFileSync(tablePath, generate(readFileSync(headerPath, 'utf8')));
}
