// SPDX-License-Identifier: MIT
import type { CSession } from './lib/c_api.js';
export * from './lib/c_api.js';

/** A code other than PCSCREEN_OK from the C interface, with its message. */
export class PcscreenError extends Error {
  code: number;
}

export type AdapterName = 'vga' | 'vga-mono' | 'mda' | 'hercules' | 'cga' | 'ega' | 'ega-mono' |
  'ega-cga' | 'mcga' | 'mcga-mono' | 'mcga-digital';
export type AppName = 'demo' | 'testcard' | 'keys' | 'edit';
export declare const SCREENS: { readonly current: 0; readonly last: 1 };
/** The colour depths of screenAnsi(): none, the 16 SGR colours (the default), 24-bit. */
export declare const COLOURS: { readonly none: 0; readonly sixteen: 1; readonly trueColour: 2 };

export interface SessionOptions {
  adapter?: AdapterName;
  rows?: number;
  mouseButtons?: 0 | 2 | 3;
  strictHost?: boolean;
  /** Keys typed one per key read, blank-separated ("Down Down Enter"). */
  keys?: string | null;
}

export interface Session extends CSession {
  lastMessage(): string;
  screenText(which?: number): string;
  /** `colours`: one of COLOURS, sixteen when left out. */
  screenAnsi(which?: number, colours?: number): string;
  /** The screen as the bytes of a PNG file, enlarged by `scale` (1..8). */
  screenPng(which?: number, scale?: number): Uint8Array;
  destroy(): void;
}

export interface FileInput { name: string; bytes: Uint8Array | null; }

export interface HeadlessRun {
  app?: AppName;
  adapter?: AdapterName;
  rows?: number;
  options?: string;
  file?: FileInput | null;
  /** A key script's text: "key Down", "text Hello", "move 10 5", "down left", "pause 18". */
  script?: string;
}

export type KeyMode = 'layout' | 'physical';

export interface LiveSetup {
  adapter?: AdapterName;
  rows?: number;
  options?: string;
  file?: FileInput | null;
  aspect?: boolean;
  reserveHeight?: () => number;
  /**
   * How keys reach the PC: 'layout' (the default) types the character each key shows on the
   * user's keyboard layout and sends the other keys (F-keys, arrows, Ctrl and Alt shortcuts,
   * the keypad) as scan codes; 'physical' sends every key as the scan code of the US key at its
   * place.
   */
  keys?: KeyMode;
}

export interface LiveRun {
  readonly app: AppName | 'program' | 'compiled';
  /**
   * The exit status (1 when the page stopped the run); rejects with the reason the run could
   * not start, or with what a program threw.
   */
  readonly done: Promise<number>;
  readonly finished: boolean;
  /** The editor's file in the module's own files. */
  readonly path: string;
  /** What a program threw, once its run ended with it; the message also shows over the canvas. */
  readonly error?: unknown;
  stop(): Promise<void>;
}

/**
 * The calls of a live program that may wait for the user: a key read or poll, a look at the
 * mouse, a raw frame. They give promises; await each before the next call.
 */
export type WaitingCall = 'call' | 'get_key' | 'key_ready' | 'bios_read_key' | 'bios_peek_key' |
  'mouse_state' | 'mouse_click';
type Promised<F> = F extends (...args: infer A) => infer R ? (...args: A) => Promise<R> : never;

/**
 * The session a live program drives: every other call returns its value at once, as in
 * createSession(); the run destroys the session when the program ends.
 */
export type LiveSession = Omit<Session, WaitingCall | 'destroy'> &
  { [K in WaitingCall]: Promised<CSession[K]> } & {
    /** Lets `milliseconds` pass on the run loop: the screen shows, the timer ticks, keys wait. */
    delay(milliseconds: number): Promise<void>;
  };

/** A JavaScript program run live: its status ends the run (none: 0), what it throws shows over the canvas. */
export type Program = (session: LiveSession) => Promise<number | void> | number | void;

/**
 * A C or C++ program compiled against the library for the browser (cmake/web_program.cmake):
 * its module runs main() live on the canvas, which is its window; `done` gives main's status.
 */
export interface CompiledProgram {
  /** The factory the program's .mjs exports by default. */
  module: (settings?: object) => Promise<unknown>;
  /** argv[0]; the program's own messages name it. */
  name?: string;
  /** The command line after argv[0]: `--adapter ega`, or `--keys Enter --text -` headless. */
  args?: string[];
  /** What the factory takes: `print` for standard output, `wasmBinary`. */
  settings?: { print?: (line: string) => void; printErr?: (line: string) => void; wasmBinary?: ArrayBuffer | Uint8Array };
}

export interface ProgramSetup {
  adapter?: AdapterName;
  rows?: number;
  mouseButtons?: 0 | 2 | 3;
  strictHost?: boolean;
  aspect?: boolean;
  reserveHeight?: () => number;
  /**
   * How keys reach the PC: 'layout' (the default) types the character each key shows on the
   * user's keyboard layout and sends the other keys (F-keys, arrows, Ctrl and Alt shortcuts,
   * the keypad) as scan codes; 'physical' sends every key as the scan code of the US key at its
   * place.
   */
  keys?: KeyMode;
}

export declare function loadPcscreen(): Promise<unknown>;
export declare function createSession(options?: SessionOptions): Promise<Session>;
export declare function runHeadless(run?: HeadlessRun): Promise<{ text: string; file: Uint8Array | null }>;
export declare function run(canvas: HTMLCanvasElement, app: AppName, setup?: LiveSetup): Promise<LiveRun>;
export declare function run(canvas: HTMLCanvasElement, program: Program, setup?: ProgramSetup): Promise<LiveRun>;
export declare function run(canvas: HTMLCanvasElement, compiled: CompiledProgram,
  setup?: Pick<LiveSetup, 'aspect' | 'reserveHeight' | 'keys'>): Promise<LiveRun>;
