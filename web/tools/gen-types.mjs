#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// Writes the session's part of index.d.ts (lib/c_api.d.ts) from the same table the session is
// built from, so the declarations follow the C interface.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { FUNCTIONS, RECORDS } from '../lib/c_api_table.js';

const here = fileURLToPath(new URL('.', import.meta.url));
export const typesPath = join(here, '..', 'lib', 'c_api.d.ts');

const pascal = (name) => name.replace(/(^|_)(\w)/g, (_, __, c) => c.toUpperCase());

function typeOf(p) {
  switch (p.kind) {
    case 'far': return 'FarPtr';
    case 'string': return 'string | null';
    case 'text+length': return 'string';
    case 'bytes+size': return 'Uint8Array';
    case 'words+count': return 'number[]';
    case 'read-size': return 'number';
    case 'record': return pascal(p.record);
    case 'bytes': case 'text-of-count': return 'Uint8Array';
    case 'text': return 'string';
    default: return 'number';
  }
}

export function generateTypes() {
  const lines = ['// SPDX-License-Identifier: MIT',
    '// Written by tools/gen-types.mjs from lib/c_api_table.js; do not edit.', '',
    'export interface FarPtr { offset: number; segment: number; }'];
  for (const [name, record] of Object.entries(RECORDS)) {
    if (name === 'far_ptr') continue;
    const fields = record.fields.filter(([, kind]) => kind !== 'ptr').map(([field, kind, , count]) =>
      `${field}: ${kind === 'far' ? 'FarPtr' : 'number'}${count ? '[]' : ''};`);
    lines.push(`export interface ${pascal(name)} { ${fields.join(' ')} }`);
  }
  lines.push('', '/** One method per function of the C interface; a failure throws PcscreenError. */',
    'export interface CSession {');
  for (const [name, params] of Object.entries(FUNCTIONS)) {
    const inputs = params.filter((p) => p.dir === 'in').map((p) => `${p.kind === 'read-size' ? p.size : p.name}: ${typeOf(p)}`);
    const outputs = params.filter((p) => p.dir === 'out');
    const result = outputs.length === 0 ? 'void' : outputs.length === 1 ? typeOf(outputs[0])
      : `{ ${outputs.map((p) => `${p.name}: ${typeOf(p)}`).join('; ')} }`;
    lines.push(`  ${name}(${inputs.join(', ')}): ${result};`);
  }
  lines.push('}', '');
  return lines.join('\n');
}

if (process.argv[1] === fileURLToPath(import.meta.url)) writeFileSync(typesPath, generateTypes());
