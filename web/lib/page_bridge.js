// SPDX-License-Identifier: MIT
// The page's side of the live front end: the wasm side waits here for the user, takes the
// queued events, and hands over each new picture and speaker tone. The event numbers are the
// PageEventKind values of src/frontend/web/web_front_end.hpp.

export const EVENT = Object.freeze({
  key: 1, mouseMove: 2, button: 3, wheel: 4, text: 5, keyName: 6, releaseAll: 7, stop: 8, character: 9,
});

// The text buffer the wasm side gives each event: a longer paste goes in several pieces.
const TEXT_PIECE = 4096;

export class PageBridge {
  constructor(module) {
    this.module = module;
    this.queue = [];
    this.wake = null;
    this.timer = null;
    // Set by the front end: (imageData, first, count) after each change, (frequency, seconds).
    this.onFrame = null;
    this.onTone = null;
    this.image = null;
    this.frames = 0;
    // The screen's characters as plain text, one line per row; null while it shows graphics.
    this.screenText = null;
    // Whether the module's call under way may be suspended to wait for the user: a built-in
    // application's run always may; a JavaScript program's calls only those it awaits.
    this.mayWait = true;
  }

  push(kind, a = 0, b = 0, c = 0, text = '') {
    if (text.length > TEXT_PIECE) {
      for (let at = 0; at < text.length; at += TEXT_PIECE)
        this.push(kind, a, b, c, text.slice(at, at + TEXT_PIECE));
      return;
    }
    this.queue.push({ kind, a, b, c, text });
    if (this.wake) this.wake(1);
  }

  // Resolves with 1 when an event is waiting, 0 when `milliseconds` passed without one.
  wait(milliseconds) {
    if (this.queue.length > 0) return Promise.resolve(1);
    return new Promise((resolve) => {
      this.wake = (value) => {
        clearTimeout(this.timer);
        this.wake = null;
        resolve(value);
      };
      this.timer = setTimeout(() => this.wake && this.wake(0), Math.max(0, milliseconds));
    });
  }

  next(numbers, text, capacity) {
    const event = this.queue.shift();
    if (!event) return 0;
    const heap = this.module.HEAP32;
    heap[numbers >> 2] = event.a;
    heap[(numbers >> 2) + 1] = event.b;
    heap[(numbers >> 2) + 2] = event.c;
    this.module.stringToUTF8(event.text, text, capacity);
    return event.kind;
  }

  // Copies the changed scan lines out of wasm memory at once: the picture there may be gone
  // by the time the browser draws.
  frame(pixels, width, height, first, count) {
    if (!this.image || this.image.width !== width || this.image.height !== height) {
      this.image = new ImageData(width, height);
      first = 0;
      count = height;
    }
    const start = first * width * 4;
    const end = (first + count) * width * 4;
    this.image.data.set(this.module.HEAPU8.subarray(pixels + start, pixels + end), start);
    ++this.frames;
    if (this.onFrame) this.onFrame(this.image, first, count);
  }

  tone(frequency, seconds) {
    if (this.onTone) this.onTone(frequency, seconds);
  }
}
