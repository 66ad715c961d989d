// SPDX-License-Identifier: MIT
// Which key presses type a character rather than go to the PC as the physical key. The PC's
// keyboard is a US one: a key whose character on the user's layout is the one the US layout
// puts on the same key goes as its scan code; any other character the key shows (an AZERTY
// 'a' on the US 'q', a German 'ß', an AltGr '@') is typed as that character.

// What the US layout gives for each key of the typing block: [without Shift, with Shift].
const US_CHARACTERS = Object.freeze({
  ...Object.fromEntries([...'abcdefghijklmnopqrstuvwxyz'].map((c) => [`Key${c.toUpperCase()}`, [c, c.toUpperCase()]])),
  ...Object.fromEntries([...'1234567890'].map((digit, i) => [`Digit${digit}`, [digit, '!@#$%^&*()'[i]]])),
  Minus: ['-', '_'], Equal: ['=', '+'], BracketLeft: ['[', '{'], BracketRight: [']', '}'],
  Backslash: ['\\', '|'], Semicolon: [';', ':'], Quote: ["'", '"'], Backquote: ['`', '~'],
  Comma: [',', '<'], Period: ['.', '>'], Slash: ['/', '?'], Space: [' ', ' '],
});

const isLetter = (c) => /^[a-zA-Z]$/.test(c);
const otherCase = (c) => (c === c.toLowerCase() ? c.toUpperCase() : c.toLowerCase());

// The character the US layout gives for `code`, with Shift and Caps Lock as they are.
export function usCharacter(code, shift, capsLock = false) {
  const pair = Object.prototype.hasOwnProperty.call(US_CHARACTERS, code) ? US_CHARACTERS[code] : null;
  if (!pair) return null;
  const c = pair[shift ? 1 : 0];
  return capsLock && isLetter(c) ? otherCase(c) : c;
}

// AltGr types characters: Linux reports it as the AltGraph modifier, Windows as Ctrl+Alt.
function altGraph(e) {
  return Boolean(e.getModifierState?.('AltGraph')) || (e.ctrlKey && e.altKey);
}

// What a keydown does in the layout's keys: {type: character} to type it, {wait: true} for a
// dead key (the character it composes comes with the next key), or null to send the physical
// key. The keypad always goes as its keys, as do Ctrl and Alt shortcuts.
export function layoutAction(e) {
  if (e.key === 'Dead') return { wait: true };
  if (e.code.startsWith('Numpad')) return null;
  // One character (one code point, so an astral character counts as one).
  if ([...e.key].length !== 1) return null;
  if ((e.ctrlKey || e.altKey) && !altGraph(e)) return null;
  const capsLock = Boolean(e.getModifierState?.('CapsLock'));
  if (e.key === usCharacter(e.code, e.shiftKey, capsLock)) return null;
  // The PC's own Caps Lock, which follows the key, turns a typed letter round: it is typed in
  // the other case so that the program receives the one the key showed.
  return { type: capsLock && isLetter(e.key) ? otherCase(e.key) : e.key };
}
