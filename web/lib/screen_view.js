// SPDX-License-Identifier: MIT
// The PC's monitor on a canvas: the picture dot for dot, enlarged by a whole number of device
// pixels that fits the canvas's container (or the 4:3 shape of the tube), drawn on the next
// animation frame after a change and only then; the canvas's keys, mouse and pastes as the
// PC's input.
import { layoutAction } from './layout_keys.js';
import { EVENT } from './page_bridge.js';
import { usbUsage } from './usb_usages.js';

// How keys reach the PC: 'layout' types the character each key shows on the user's layout
// (the other keys go as scan codes); 'physical' sends every key as the scan code of the US key
// at its place.
export const KEY_MODES = Object.freeze(['layout', 'physical']);
const isModifier = (usage) => usage >= 0xe0;

// Keys the browser keeps for itself unless the page asks for them in full screen.
const LOCKED_KEYS = ['Escape', 'KeyW', 'KeyN', 'KeyT', 'Tab'];

// The largest whole enlargement of a `width` x `height` picture that fits `room` CSS pixels
// at `ratio` device pixels per CSS pixel, and the CSS size that gives it.
export function fitPicture(width, height, room, ratio = 1, aspect = false) {
  const shownHeight = aspect ? (width * 3) / 4 : height;
  const scale = Math.max(1, Math.floor(Math.min((room.width * ratio) / width,
    (room.height * ratio) / shownHeight)));
  return { scale, cssWidth: (width * scale) / ratio, cssHeight: (shownHeight * scale) / ratio };
}

export class ScreenView {
  constructor(canvas, bridge, { aspect = false, reserveHeight = () => 0, keys = 'layout' } = {}) {
    this.canvas = canvas;
    this.setKeys(keys);
    // The modifier keys the PC has down.
    this.modifiersDown = new Set();
    this.reserveHeight = reserveHeight;
    this.bridge = bridge;
    this.aspect = aspect;
    this.context = canvas.getContext('2d', { alpha: false });
    this.band = null;
    this.scheduled = false;
    this.draws = 0;
    canvas.style.imageRendering = 'pixelated';
    if (!canvas.hasAttribute('tabindex')) canvas.tabIndex = 0;
    bridge.onFrame = (image, first, count) => this.changed(first, count);
    this.listeners = [];
    this.listen(canvas, 'keydown', (e) => this.key(e, true));
    this.listen(canvas, 'keyup', (e) => this.key(e, false));
    this.listen(canvas, 'blur', () => {
      this.modifiersDown.clear();
      bridge.push(EVENT.releaseAll);
    });
    this.listen(canvas, 'pointermove', (e) => this.pointer(e));
    this.listen(canvas, 'pointerdown', (e) => { canvas.focus(); this.pointer(e); this.button(e, true); });
    this.listen(canvas, 'pointerup', (e) => { this.pointer(e); this.button(e, false); });
    this.listen(canvas, 'contextmenu', (e) => e.preventDefault());
    this.listen(canvas, 'wheel', (e) => {
      e.preventDefault();
      const steps = Math.sign(e.deltaY) * Math.max(1, Math.round(Math.abs(e.deltaY) / 100));
      if (steps) bridge.push(EVENT.wheel, steps);
    }, { passive: false });
    this.listen(document, 'paste', (e) => {
      if (document.activeElement !== canvas) return;
      e.preventDefault();
      const text = (e.clipboardData?.getData('text') || '').replace(/\r\n?/g, '\n');
      if (text) bridge.push(EVENT.text, 0, 0, 0, text);
    });
    this.listen(window, 'resize', () => this.fit());
    this.listen(document, 'fullscreenchange', () => this.fullScreenChanged());
  }

  listen(target, type, handler, options) {
    target.addEventListener(type, handler, options);
    this.listeners.push(() => target.removeEventListener(type, handler, options));
  }

  // Draws a change that waits for the animation frame now, so that what is painted over the
  // picture next stays on top.
  flush() {
    if (this.band) this.draw();
  }

  close() {
    this.flush();
    for (const remove of this.listeners) remove();
    this.listeners = [];
    this.bridge.onFrame = null;
  }

  changed(first, count) {
    const end = first + count;
    this.band = this.band
      ? { first: Math.min(this.band.first, first), end: Math.max(this.band.end, end) }
      : { first, end };
    if (!this.scheduled) {
      this.scheduled = true;
      requestAnimationFrame(() => this.draw());
    }
  }

  draw() {
    this.scheduled = false;
    const image = this.bridge.image;
    if (!image || !this.band) return;
    if (this.canvas.width !== image.width || this.canvas.height !== image.height || !this.fitted) {
      this.canvas.width = image.width;
      this.canvas.height = image.height;
      this.band = { first: 0, end: image.height };
      this.fit();
      this.fitted = true;
    }
    this.context.putImageData(image, 0, 0, 0, this.band.first, image.width, this.band.end - this.band.first);
    this.band = null;
    ++this.draws;
    this.canvas.dispatchEvent(new CustomEvent('pcscreen-frame', { detail: { draws: this.draws } }));
  }

  setAspect(aspect) {
    this.aspect = aspect;
    this.fit();
  }

  fit() {
    const { width, height } = this.canvas;
    if (!width || !height) return;
    const box = this.canvas.parentElement?.getBoundingClientRect();
    const room = document.fullscreenElement
      ? { width: window.innerWidth, height: window.innerHeight }
      : { width: box?.width || window.innerWidth,
        height: Math.max(window.innerHeight - (box?.top || 0) - this.reserveHeight(), 1) };
    const fit = fitPicture(width, height, room, window.devicePixelRatio || 1, this.aspect);
    this.scale = fit.scale;
    this.canvas.style.width = `${fit.cssWidth}px`;
    this.canvas.style.height = `${fit.cssHeight}px`;
  }

  async fullScreen() {
    const target = this.canvas.parentElement || this.canvas;
    if (document.fullscreenElement) return document.exitFullscreen();
    await target.requestFullscreen();
    this.canvas.focus();
  }

  fullScreenChanged() {
    // The Keyboard Lock API gives Esc, Ctrl+W and the like to the PC while in full screen.
    if (document.fullscreenElement && navigator.keyboard?.lock) navigator.keyboard.lock(LOCKED_KEYS).catch(() => {});
    else if (navigator.keyboard?.unlock) navigator.keyboard.unlock();
    this.fit();
  }

  setKeys(keys) {
    if (!KEY_MODES.includes(keys)) throw new TypeError(`keys is one of ${KEY_MODES.join(', ')}`);
    this.keys = keys;
  }

  key(e, down) {
    if (down && this.keys === 'layout') {
      // AltGr only chooses the characters of the keys pressed with it: the PC never sees it.
      const action = e.key === 'AltGraph' ? {} : layoutAction(e);
      if (action) {
        e.preventDefault();
        if (action.type) this.type(action.type);
        return;
      }
    }
    // Every release goes on: the PC lets go of a key only it has down (a key that typed its
    // character never went down there), so a key held from before a change of the way keys go
    // is let go all the same.
    const usage = usbUsage(e.code);
    if (usage === undefined) return;
    e.preventDefault();
    if (isModifier(usage)) {
      if (down) this.modifiersDown.add(usage);
      else this.modifiersDown.delete(usage);
    }
    const modifiers = (e.ctrlKey ? 1 : 0) | (e.shiftKey ? 2 : 0) | (e.altKey ? 4 : 0);
    this.bridge.push(EVENT.key, usage, down ? 1 : 0, modifiers);
  }

  // Types a character as a paste does. The modifiers the PC has down (the Shift of a shifted
  // character, the Ctrl that AltGr brings on some systems) go up around it, so that the PC
  // receives the character itself, and down again for the keys that follow.
  type(character) {
    const held = [...this.modifiersDown];
    for (const usage of held) this.bridge.push(EVENT.key, usage, 0, 0);
    this.bridge.push(EVENT.character, 0, 0, 0, character);
    for (const usage of held) this.bridge.push(EVENT.key, usage, 1, 0);
  }

  // The pointer in the picture's own pixels.
  pointer(e) {
    const box = this.canvas.getBoundingClientRect();
    if (!box.width || !box.height) return;
    const x = Math.floor(((e.clientX - box.left) * this.canvas.width) / box.width);
    const y = Math.floor(((e.clientY - box.top) * this.canvas.height) / box.height);
    this.bridge.push(EVENT.mouseMove, Math.min(Math.max(x, 0), this.canvas.width - 1),
      Math.min(Math.max(y, 0), this.canvas.height - 1));
  }

  button(e, down) {
    const button = { 0: 0, 2: 1, 1: 2 }[e.button];
    if (button === undefined) return;
    e.preventDefault();
    this.bridge.push(EVENT.button, button, down ? 1 : 0);
  }
}
