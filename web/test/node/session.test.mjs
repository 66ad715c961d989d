// SPDX-License-Identifier: MIT
// The C interface as a JavaScript session: calls, records at their offsets, far memory, wrong
// arguments refused with a clear error while the session stays usable, and the generated
// table in step with the C header.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { crc32, inflateSync } from 'node:zlib';
import { test } from 'node:test';
import { COLOURS, createSession, loadPcscreen, PcscreenError } from '../../index.js';
import { generate, headerPath, tablePath } from '../../tools/gen-c-api.mjs';
import { generateTypes, typesPath } from '../../tools/gen-types.mjs';

test('the table of C functions and its declarations are the ones the header gives', () => {
  assert.equal(readFileSync(tablePath, 'utf8'), generate(readFileSync(headerPath, 'utf8')),
    'run web/tools/gen-c-api.mjs');
  assert.equal(readFileSync(typesPath, 'utf8'), generateTypes(), 'run web/tools/gen-types.mjs');
});

test('text written through the driver is on the screen, on each adapter', async () => {
  for (const [adapter, rows] of [['vga', 50], ['ega', 43], ['cga', 25], ['mda', 25]]) {
    const s = await createSession({ adapter, rows });
    s.init(null);
    s.write_text(3, 2, 'Hello, web', 0x1f);
    s.fill_rect(0, rows - 1, 5, 1, 0x2a, 0x07);
    const lines = s.screenText().split('\n');
    assert.equal(lines[2], '   Hello, web', adapter);
    assert.equal(lines[rows - 1], '*****', adapter);
    const { info } = s.get_screen_info();
    assert.deepEqual([info.columns, info.rows], [80, rows], adapter);
    assert.equal(s.read_text(3, 2, 5).toString(), '72,101,108,108,111');
    s.terminate();
    s.destroy();
  }
});

// White on blue, in each colour depth: the SGR codes of the 16 colours, 24-bit ones, or none.
const ANSI = [
  { colours: undefined, has: [/\x1b\[[0-9;]*44/, /\x1b\[[0-9;]*97/], lacks: /38;2;/ },
  { colours: COLOURS.sixteen, has: [/\x1b\[[0-9;]*44/, /\x1b\[[0-9;]*97/], lacks: /38;2;/ },
  { colours: COLOURS.trueColour, has: [/48;2;0;0;170/, /38;2;255;255;255/], lacks: /\x1b\[[0-9;]*44m/ },
  { colours: COLOURS.none, has: [/^  Hello/], lacks: /\x1b/ },
];

test('the screen with its colours, in each depth, and the default the sixteen colours', async () => {
  const s = await createSession();
  s.init(null);
  s.write_text(2, 0, 'Hello', 0x1f00);
  for (const { colours, has, lacks } of ANSI) {
    const text = colours === undefined ? s.screenAnsi() : s.screenAnsi(0, colours);
    for (const pattern of has) assert.match(text, pattern, `colours ${colours}`);
    assert.doesNotMatch(text, lacks, `colours ${colours}`);
    assert.match(text.split('\n')[0], /Hello/);
  }
  assert.throws(() => s.screenAnsi(0, 256), (e) => e instanceof PcscreenError && /colour depth 256/.test(e.message));
  s.destroy();
});

test('far memory and the status word', async () => {
  const s = await createSession();
  s.init(null);
  const block = s.far_alloc(32);
  assert.ok(block.segment > 0);
  s.far_write(block, new Uint8Array([1, 2, 250]));
  assert.deepEqual([...s.far_read(block, 3)], [1, 2, 250]);
  s.far_write_word(block, 0xbeef);
  assert.equal(s.far_read_word(block), 0xbeef);
  s.far_free(block);
  // A raw frame through the entry point: FN_SET_CURSOR (5) to column 9, row 4.
  assert.equal(s.call([5, 9, 4]), 0);
  assert.equal(s.status(), 0);
  assert.deepEqual(Object.keys(s.get_color(1)), ['red', 'green', 'blue']);
});

test('a wrong call throws a clear error and the session goes on', async () => {
  const s = await createSession();
  s.init(null);
  const cases = [
    [() => s.set_cursor(1), /set_cursor takes 2 argument\(s\) \(col, row\), not 1/],
    [() => s.set_cursor(1, 'x'), /row must be a whole number from 0 to 65535, not x/],
    [() => s.set_cursor(-1, 0), /col must be a whole number/],
    [() => s.write_text(0, 0, 7, 7), /text must be a string/],
    [() => s.far_write({ offset: 0 }, new Uint8Array(1)), /at.segment must be a whole number/],
    [() => s.set_color(1, { red: 1 }), /colour_triple.green must be a whole number from 0 to 65535, not undefined/],
    [() => s.far_write(s.far_alloc(4), [1, 2]), /bytes must be a Uint8Array/],
  ];
  for (const [call, message] of cases) assert.throws(call, message);
  // A call the C interface refuses: its code and message come through.
  assert.throws(() => s.screenPng(0, 9),
    (e) => e instanceof PcscreenError && e.code !== 0 && /scale is a whole factor from 1 to 8/.test(e.message));
  s.write_text(0, 0, 'still here', 0x07);
  assert.match(s.screenText(), /^still here/);
  s.destroy();
  assert.throws(() => s.screenText(), /destroyed/);
});

test('screenPng gives a PNG of the screen that decodes, every chunk with its CRC', async () => {
  for (const [adapter, size] of [['ega', [640, 350]], ['vga', [720, 400]], ['cga', [640, 200]]]) {
    const s = await createSession({ adapter });
    s.init(null);
    const png = s.screenPng();
    assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    const view = new DataView(png.buffer, png.byteOffset, png.byteLength);
    const chunks = {};
    for (let at = 8; at < png.length;) {
      const length = view.getUint32(at);
      const type = new TextDecoder().decode(png.subarray(at + 4, at + 8));
      assert.equal(view.getUint32(at + 8 + length), crc32(png.subarray(at + 4, at + 8 + length)), `${type} CRC`);
      chunks[type] = png.subarray(at + 8, at + 8 + length);
      at += 12 + length;
    }
    assert.deepEqual(Object.keys(chunks), ['IHDR', 'IDAT', 'IEND']);
    const header = new DataView(chunks.IHDR.buffer, chunks.IHDR.byteOffset);
    assert.deepEqual([header.getUint32(0), header.getUint32(4), chunks.IHDR[8], chunks.IHDR[9]], [...size, 8, 2]);
    // Each scan line is a filter byte (none) and the row's RGB pixels.
    const raw = inflateSync(chunks.IDAT);
    assert.equal(raw.length, (size[0] * 3 + 1) * size[1]);
    for (let y = 0; y < size[1]; ++y) assert.equal(raw[y * (size[0] * 3 + 1)], 0);
    s.destroy();
  }
});

test('memory is bounded: sessions past the heap limit are refused, and it comes back', async () => {
  const m = await loadPcscreen();
  const sessions = [];
  let refusal = null;
  try {
    for (let i = 0; i < 1000; ++i) sessions.push(await createSession());
  } catch (error) {
    refusal = error;
  }
  assert.ok(refusal instanceof PcscreenError, 'a session past the limit is refused');
  assert.match(refusal.message, /out of memory/);
  assert.ok(m.HEAPU8.length <= 256 * 1024 * 1024, `the heap stays within 256 MiB: ${m.HEAPU8.length}`);
  assert.ok(sessions.length > 10, `${sessions.length} sessions fitted first`);
  for (const s of sessions) s.destroy();
  const again = await createSession();
  again.init(null);
  again.write_text(0, 0, 'room again', 0x07);
  assert.match(again.screenText(), /^room again/);
  again.destroy();
});
