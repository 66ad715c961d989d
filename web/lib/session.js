// SPDX-License-Identifier: MIT
// A session of the C interface, one method per C function (lib/c_api_table.js): the
// arguments the C function takes by value or as input, in order, and back what it writes
// through its pointers (one value, or an object of them). A code other than PCSCREEN_OK throws
// a PcscreenError with the C interface's code and message; the session stays usable.
import { FUNCTIONS, RECORDS } from './c_api_table.js';

export class PcscreenError extends Error {
  constructor(code, message) {
    super(message);
    this.name = 'PcscreenError';
    this.code = code;
  }
}

const TEXT_BYTES = 1 << 16;
const LIMITS = { u8: [0, 0xff], u16: [0, 0xffff], i16: [-0x8000, 0x7fff],
  i32: [-0x80000000, 0x7fffffff], u32: [0, 0xffffffff] };

function checkNumber(fn, p, value) {
  const [low, high] = LIMITS[p.kind];
  if (!Number.isInteger(value) || value < low || value > high)
    throw new TypeError(`${fn}: ${p.name} must be a whole number from ${low} to ${high}, not ${String(value)}`);
}

function checkFar(fn, name, value) {
  if (!value || typeof value !== 'object')
    throw new TypeError(`${fn}: ${name} must be a far pointer {offset, segment}`);
  for (const part of ['offset', 'segment'])
    checkNumber(fn, { name: `${name}.${part}`, kind: 'u16' }, value[part]);
}

// Reads and writes numbers of a kind at a byte address of wasm memory (little-endian).
function load(m, kind, at) {
  const view = new DataView(m.HEAPU8.buffer);
  switch (kind) {
    case 'u8': return view.getUint8(at);
    case 'u16': return view.getUint16(at, true);
    case 'i16': return view.getInt16(at, true);
    case 'i32': return view.getInt32(at, true);
    default: return view.getUint32(at, true);
  }
}
function store(m, kind, at, value) {
  const view = new DataView(m.HEAPU8.buffer);
  switch (kind) {
    case 'u8': view.setUint8(at, value); break;
    case 'u16': view.setUint16(at, value, true); break;
    case 'i16': view.setInt16(at, value, true); break;
    case 'i32': view.setInt32(at, value, true); break;
    default: view.setUint32(at, value, true);
  }
}

export function readRecord(m, name, at) {
  const out = {};
  for (const [field, kind, offset, count] of RECORDS[name].fields) {
    const one = (k) => kind === 'far'
      ? { offset: load(m, 'u16', at + offset + k * 4), segment: load(m, 'u16', at + offset + k * 4 + 2) }
      : load(m, kind, at + offset + k * (kind === 'u8' ? 1 : 2));
    out[field] = count ? Array.from({ length: count }, (_, k) => one(k)) : one(0);
  }
  return out;
}

export function writeRecord(m, fn, name, at, value) {
  if (!value || typeof value !== 'object') throw new TypeError(`${fn}: a ${name} record is needed`);
  m.HEAPU8.fill(0, at, at + RECORDS[name].size);
  for (const [field, kind, offset, count] of RECORDS[name].fields) {
    if (field.startsWith('reserved') || kind === 'ptr') continue;
    const values = count ? value[field] : [value[field]];
    if (!Array.isArray(values) || values.length !== (count || 1))
      throw new TypeError(`${fn}: ${name}.${field} is missing or of the wrong length`);
    values.forEach((v, k) => {
      if (kind === 'far') {
        checkFar(fn, `${name}.${field}`, v);
        store(m, 'u16', at + offset + k * 4, v.offset);
        store(m, 'u16', at + offset + k * 4 + 2, v.segment);
      } else {
        checkNumber(fn, { name: `${name}.${field}`, kind }, v);
        store(m, kind, at + offset + k * (kind === 'u8' ? 1 : 2), v);
      }
    });
  }
}

function outSize(p) {
  if (p.kind === 'record') return RECORDS[p.record].size;
  if (p.kind === 'far') return 4;
  return 4;
}

// Calls the C function with its arguments; a live run's waiting calls go another way
// (lib/live_session.js), which gives a promise of the code instead.
const callNow = (fn, cArgs) => fn(...cArgs);

// Builds the method that calls pcscreen_NAME on the session at `handle()`, through `invoke`.
function method(m, name, params, handle, invoke = callNow) {
  const inputs = params.filter((p) => p.dir === 'in');
  const outputs = params.filter((p) => p.dir === 'out');
  const fn = m[`_pcscreen_${name}`];
  return (...args) => {
    if (args.length !== inputs.length) {
      throw new TypeError(`${name} takes ${inputs.length} argument(s)` +
        (inputs.length ? ` (${inputs.map((p) => p.name).join(', ')})` : '') + `, not ${args.length}`);
    }
    const allocations = [];
    const release = () => { for (const at of allocations.splice(0)) m._free(at); };
    const alloc = (bytes) => {
      const at = m._malloc(Math.max(bytes, 1));
      if (!at) throw new PcscreenError(-1, `${name}: out of memory`);
      allocations.push(at);
      return at;
    };
    let settled = true;
    try {
      const cArgs = [handle()];
      const reads = [];
      let readSize = 0;
      let countForText = 0;
      inputs.forEach((p, i) => {
        const v = args[i];
        switch (p.kind) {
          case 'far': {
            checkFar(name, p.name, v);
            const at = alloc(4);
            store(m, 'u16', at, v.offset);
            store(m, 'u16', at + 2, v.segment);
            cArgs.push(at);
            break;
          }
          case 'string':
            if (v !== null && typeof v !== 'string') throw new TypeError(`${name}: ${p.name} must be a string or null`);
            if (v === null) { cArgs.push(0); break; }
            // falls through to a zero-terminated copy
          case 'text+length': {
            if (typeof v !== 'string') throw new TypeError(`${name}: ${p.name} must be a string`);
            const bytes = m.lengthBytesUTF8(v);
            const at = alloc(bytes + 1);
            m.stringToUTF8(v, at, bytes + 1);
            cArgs.push(at);
            if (p.kind === 'text+length') cArgs.push(bytes);
            break;
          }
          case 'bytes+size':
          case 'words+count': {
            const words = p.kind === 'words+count';
            const array = words ? Uint16Array.from(v || [], (w) => { checkNumber(name, { name: p.name, kind: 'u16' }, w); return w; }) : v;
            if (!(array instanceof Uint8Array) && !(array instanceof Uint16Array))
              throw new TypeError(`${name}: ${p.name} must be a Uint8Array`);
            const at = alloc(array.byteLength);
            m.HEAPU8.set(new Uint8Array(array.buffer, array.byteOffset, array.byteLength), at);
            cArgs.push(at, array.length);
            break;
          }
          case 'read-size':
            checkNumber(name, { name: p.size, kind: 'u32' }, v);
            readSize = v;
            break;
          case 'record': {
            const at = alloc(RECORDS[p.record].size);
            writeRecord(m, name, p.record, at, v);
            cArgs.push(at);
            break;
          }
          default:
            checkNumber(name, p, v);
            if (p.name === 'count') countForText = v;
            cArgs.push(v);
        }
      });
      for (const p of outputs) {
        if (p.kind === 'bytes') {
          const at = alloc(readSize);
          cArgs.push(at, readSize);
          reads.push(() => m.HEAPU8.slice(at, at + readSize));
        } else if (p.kind === 'text' || p.kind === 'text-of-count') {
          const size = p.kind === 'text' ? TEXT_BYTES : countForText + 1;
          const at = alloc(size);
          m.HEAPU8[at] = 0;
          cArgs.push(at);
          if (p.kind === 'text') {
            cArgs.push(size);
            if (p.needed) cArgs.push(0);
          }
          reads.push(() => p.kind === 'text' ? m.UTF8ToString(at)
            : m.HEAPU8.slice(at, at + countForText));
        } else {
          const at = alloc(outSize(p));
          m.HEAPU8.fill(0, at, at + outSize(p));
          cArgs.push(at);
          reads.push(() => p.kind === 'record' ? readRecord(m, p.record, at)
            : p.kind === 'far' ? { offset: load(m, 'u16', at), segment: load(m, 'u16', at + 2) }
              : load(m, p.kind, at));
        }
      }
      const finish = (code) => {
        if (code !== 0) {
          const text = m.UTF8ToString(m._pcscreen_error_text(code));
          const more = m.UTF8ToString(m._pcscreen_last_message(handle()));
          throw new PcscreenError(code, `${name}: ${text}${more ? ` (${more})` : ''}`);
        }
        const values = reads.map((read) => read());
        if (values.length === 0) return undefined;
        if (values.length === 1) return values[0];
        return Object.fromEntries(outputs.map((p, i) => [p.name, values[i]]));
      };
      const code = invoke(fn, cArgs, name);
      if (!(code instanceof Promise)) return finish(code);
      // The arguments and results stay in wasm memory until the suspended call has returned.
      settled = false;
      return code.then(finish).finally(release);
    } finally {
      if (settled) release();
    }
  };
}

// One method per C function; `invokeOf(name)` may give a function's own way to call it.
export function sessionMethods(m, handle, invokeOf = () => callNow) {
  const methods = {};
  for (const [name, params] of Object.entries(FUNCTIONS))
    methods[name] = method(m, name, params, handle, invokeOf(name));
  return methods;
}
