// SPDX-License-Identifier: MIT
// Compiled by the Node tests with tsc --strict: what a TypeScript program writes against the
// package's declarations.
import { createSession, PcscreenError, run, runHeadless, type FarPtr, type LiveSession, type ScreenInfo } from '../../index.js';

// A live program: the calls that may wait are awaited, the others give their values at once.
async function program(s: LiveSession): Promise<number> {
  s.init(null);
  const { info }: { info: ScreenInfo } = s.get_screen_info();
  s.write_text(0, 0, 'Press a key', 0x0700);
  const key: number = await s.get_key();
  const peek: { ready: number; word: number } = await s.bios_peek_key(1);
  await s.delay(100);
  s.terminate();
  return key + peek.word + info.rows;
}

// A program compiled for the web: its module's factory, as its .mjs exports it.
declare const createHello: (settings?: object) => Promise<unknown>;

export async function useIt(canvas: HTMLCanvasElement): Promise<number> {
  const s = await createSession({ adapter: 'ega', rows: 43, mouseButtons: 3 });
  s.init(null);
  s.write_text(2, 3, 'Hello', 0x1f);
  const { where, info }: { where: FarPtr; info: ScreenInfo } = s.get_screen_info();
  const block: FarPtr = s.far_alloc(16);
  s.far_write(block, new Uint8Array([1, 2, 3]));
  const bytes: Uint8Array = s.far_read(block, 3);
  const key: number = s.get_key();
  const text: string = s.screenText();
  const png: Uint8Array = s.screenPng(0, 2);
  try {
    s.set_cursor(1, 2);
  } catch (error) {
    if (error instanceof PcscreenError) return error.code;
  }
  s.destroy();
  const headless = await runHeadless({ app: 'edit', script: 'key Enter\n', file: { name: 'a.txt', bytes: null } });
  const live = await run(canvas, 'keys', { adapter: 'vga', keys: 'physical' });
  await live.stop();
  const programRun = await run(canvas, program, { adapter: 'ega', rows: 43, keys: 'layout' });
  const status: number = await programRun.done;
  const compiledRun = await run(canvas, { module: createHello, name: 'hello', args: ['--adapter', 'ega'],
    settings: { print: (line: string) => console.log(line) } });
  await compiledRun.stop();
  return status + where.segment + info.columns + bytes.length + key + text.length + png.length + headless.text.length;
}
