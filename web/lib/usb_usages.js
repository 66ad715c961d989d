// SPDX-License-Identifier: MIT
// KeyboardEvent.code names the physical key; each code is a USB keyboard usage, which is the
// number the PC keyboard table (shared with the window front end) takes.
const letters = Object.fromEntries(
  [...'ABCDEFGHIJKLMNOPQRSTUVWXYZ'].map((letter, i) => [`Key${letter}`, 0x04 + i]));
const digits = Object.fromEntries(
  [...'1234567890'].map((digit, i) => [`Digit${digit}`, 0x1e + i]));
const functionKeys = Object.fromEntries(
  Array.from({ length: 12 }, (_, i) => [`F${i + 1}`, 0x3a + i]));
const keypadDigits = Object.fromEntries(
  [...'1234567890'].map((digit, i) => [`Numpad${digit}`, 0x59 + i]));

export const USB_USAGES = Object.freeze({
  ...letters, ...digits, ...functionKeys, ...keypadDigits,
  Enter: 0x28, Escape: 0x29, Backspace: 0x2a, Tab: 0x2b, Space: 0x2c, Minus: 0x2d,
  Equal: 0x2e, BracketLeft: 0x2f, BracketRight: 0x30, Backslash: 0x31, IntlHash: 0x32,
  Semicolon: 0x33, Quote: 0x34, Backquote: 0x35, Comma: 0x36, Period: 0x37, Slash: 0x38,
  CapsLock: 0x39, PrintScreen: 0x46, ScrollLock: 0x47, Pause: 0x48, Insert: 0x49, Home: 0x4a,
  PageUp: 0x4b, Delete: 0x4c, End: 0x4d, PageDown: 0x4e, ArrowRight: 0x4f, ArrowLeft: 0x50,
  ArrowDown: 0x51, ArrowUp: 0x52, NumLock: 0x53, NumpadDivide: 0x54, NumpadMultiply: 0x55,
  NumpadSubtract: 0x56, NumpadAdd: 0x57, NumpadEnter: 0x58, NumpadDecimal: 0x63,
  IntlBackslash: 0x64, ContextMenu: 0x65,
  ControlLeft: 0xe0, ShiftLeft: 0xe1, AltLeft: 0xe2, MetaLeft: 0xe3,
  ControlRight: 0xe4, ShiftRight: 0xe5, AltRight: 0xe6, MetaRight: 0xe7,
});

// The usage of a KeyboardEvent.code, or undefined for a key the PC keyboard lacks.
export function usbUsage(code) {
  return Object.prototype.hasOwnProperty.call(USB_USAGES, code) ? USB_USAGES[code] : undefined;
}
