// The PC keyboard as the BIOS delivered it, from the browser's key events: a character and a scan
// code, character 0 for the extended keys. Keys the game does not use, and every key held with
// Ctrl, Alt or Meta, stay the browser's own.

const typingRows = [
  // [first scan code, the keys of the row by position]
  [0x02, ['Digit1', 'Digit2', 'Digit3', 'Digit4', 'Digit5', 'Digit6', 'Digit7', 'Digit8', 'Digit9', 'Digit0',
          'Minus', 'Equal']],
  [0x10, ['KeyQ', 'KeyW', 'KeyE', 'KeyR', 'KeyT', 'KeyY', 'KeyU', 'KeyI', 'KeyO', 'KeyP', 'BracketLeft',
          'BracketRight']],
  [0x1e, ['KeyA', 'KeyS', 'KeyD', 'KeyF', 'KeyG', 'KeyH', 'KeyJ', 'KeyK', 'KeyL', 'Semicolon', 'Quote',
          'Backquote']],
  [0x2b, ['Backslash', 'KeyZ', 'KeyX', 'KeyC', 'KeyV', 'KeyB', 'KeyN', 'KeyM', 'Comma', 'Period', 'Slash']],
];

const typingScan = new Map();
for (const [first, codes] of typingRows) codes.forEach((code, i) => typingScan.set(code, first + i));
typingScan.set('Space', 0x39);

// Keys named by what they do, wherever they sit (the keypad's with Num Lock off among them).
const namedKeys = new Map([
  ['Escape', [27, 0x01]],
  ['Enter', [13, 0x1c]],
  ['Backspace', [8, 0x0e]],
  ['Home', [0, 0x47]],
  ['ArrowUp', [0, 0x48]],
  ['PageUp', [0, 0x49]],
  ['ArrowLeft', [0, 0x4b]],
  ['ArrowRight', [0, 0x4d]],
  ['End', [0, 0x4f]],
  ['ArrowDown', [0, 0x50]],
  ['PageDown', [0, 0x51]],
]);

// The PC key of a keydown event ({key, code, ctrlKey, altKey, metaKey}), or null when it is the
// browser's.
export function pcKeyOf(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return null;
  const named = namedKeys.get(event.key);
  if (named) return {character: named[0], scan: named[1]};
  if (event.key.length !== 1) return null;
  const character = event.key.charCodeAt(0);
  if (character < 32 || character > 126) return null;
  return {character, scan: typingScan.get(event.code) ?? 0};
}
