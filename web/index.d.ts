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

export interface LiveSetup {
  adapter?: AdapterName;
  rows?: number;
  options?: string;
  file?: FileInput | null;
  aspect?: boolean;
  reserveHeight?: () => number;
}

export interface LiveRun {
  readonly app: AppName;
  /** The application's exit status; rejects with the reason it could not start. */
  readonly done: Promise<number>;
  readonly finished: boolean;
  /** The editor's file in the module's own files. */
  readonly path: string;
  stop(): Promise<void>;
}

export declare function loadPcscreen(): Promise<unknown>;
export declare function createSession(options?: SessionOptions): Promise<Session>;
export declare function runHeadless(run?: HeadlessRun): Promise<{ text: string; file: Uint8Array | null }>;
export declare function run(canvas: HTMLCanvasElement, app: AppName, setup?: LiveSetup): Promise<LiveRun>;
