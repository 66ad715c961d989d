// SPDX-License-Identifier: MIT
// Which key presses of a user's layout type their character and which go to the PC as the key:
// keydowns as the browser reports them on US, French, German and UK keyboards.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { layoutAction, usCharacter } from '../../lib/layout_keys.js';

// A keydown as the browser reports it; `states` are the getModifierState names that are on.
function keydown(code, key, { shift = false, ctrl = false, alt = false, states = [] } = {}) {
  return { code, key, shiftKey: shift, ctrlKey: ctrl, altKey: alt,
    getModifierState: (name) => states.includes(name) };
}

const CASES = [
  // The US layout: every key is the PC's own.
  { what: 'US a', event: keydown('KeyA', 'a'), action: null },
  { what: 'US Shift+1', event: keydown('Digit1', '!', { shift: true }), action: null },
  { what: 'US Caps Lock A', event: keydown('KeyA', 'A', { states: ['CapsLock'] }), action: null },
  { what: 'US Shift+Caps Lock a', event: keydown('KeyA', 'a', { shift: true, states: ['CapsLock'] }), action: null },
  { what: 'US space', event: keydown('Space', ' '), action: null },
  { what: 'US Shift+/', event: keydown('Slash', '?', { shift: true }), action: null },
  // AZERTY: the letters and the digit row type what they show.
  { what: 'AZERTY a on the US q', event: keydown('KeyQ', 'a'), action: { type: 'a' } },
  { what: 'AZERTY Shift+A', event: keydown('KeyQ', 'A', { shift: true }), action: { type: 'A' } },
  { what: 'AZERTY & on the US 1', event: keydown('Digit1', '&'), action: { type: '&' } },
  { what: 'AZERTY Shift+1 gives 1', event: keydown('Digit1', '1', { shift: true }), action: { type: '1' } },
  { what: 'AZERTY é', event: keydown('Digit2', 'é'), action: { type: 'é' } },
  // Caps Lock is the PC's too, so a typed letter goes in the other case for it to turn back.
  { what: 'AZERTY Caps Lock A', event: keydown('KeyQ', 'A', { states: ['CapsLock'] }), action: { type: 'a' } },
  // AltGr: Windows reports Ctrl+Alt, Linux the AltGraph state.
  { what: 'AZERTY AltGr+E as Ctrl+Alt', event: keydown('KeyE', '€', { ctrl: true, alt: true }), action: { type: '€' } },
  { what: 'AZERTY AltGr+0 as AltGraph', event: keydown('Digit0', '@', { states: ['AltGraph'] }), action: { type: '@' } },
  { what: 'US Ctrl+Alt+X', event: keydown('KeyX', 'x', { ctrl: true, alt: true }), action: null },
  // Shortcuts and keys that are not characters stay physical on every layout.
  { what: 'AZERTY Ctrl+A', event: keydown('KeyQ', 'a', { ctrl: true }), action: null },
  { what: 'AZERTY Alt+A', event: keydown('KeyQ', 'a', { alt: true }), action: null },
  { what: 'F10', event: keydown('F10', 'F10'), action: null },
  { what: 'Enter', event: keydown('Enter', 'Enter'), action: null },
  { what: 'an arrow', event: keydown('ArrowLeft', 'ArrowLeft'), action: null },
  { what: 'German keypad comma', event: keydown('NumpadDecimal', ','), action: null },
  { what: 'keypad 7', event: keydown('Numpad7', '7'), action: null },
  // German keys, and keys the US keyboard lacks.
  { what: 'QWERTZ z on the US y', event: keydown('KeyY', 'z'), action: { type: 'z' } },
  { what: 'QWERTZ ß', event: keydown('Minus', 'ß'), action: { type: 'ß' } },
  { what: 'QWERTZ < on the 102nd key', event: keydown('IntlBackslash', '<'), action: { type: '<' } },
  { what: 'UK # on the hash key', event: keydown('IntlHash', '#'), action: { type: '#' } },
  { what: 'UK Shift+2 gives "', event: keydown('Digit2', '"', { shift: true }), action: { type: '"' } },
  { what: 'an astral character is one', event: keydown('KeyA', '😀'), action: { type: '😀' } },
  // A dead key waits for the character it composes.
  { what: 'a dead key', event: keydown('BracketLeft', 'Dead'), action: { wait: true } },
  { what: 'its composed ê', event: keydown('KeyE', 'ê'), action: { type: 'ê' } },
];

test('a keydown types its character when the layout differs from the US one, else goes as the key', () => {
  for (const { what, event, action } of CASES) assert.deepEqual(layoutAction(event), action, what);
});

test('the US characters of a key follow Shift and Caps Lock, letters only for Caps Lock', () => {
  const rows = [
    ['KeyQ', false, false, 'q'], ['KeyQ', true, false, 'Q'], ['KeyQ', false, true, 'Q'],
    ['KeyQ', true, true, 'q'], ['Digit6', true, false, '^'], ['Digit6', true, true, '^'],
    ['Quote', true, false, '"'], ['Backquote', false, true, '`'], ['Enter', false, false, null],
    ['IntlBackslash', false, false, null], ['toString', false, false, null],
  ];
  for (const [code, shift, caps, want] of rows) assert.equal(usCharacter(code, shift, caps), want, `${code} ${shift} ${caps}`);
});
