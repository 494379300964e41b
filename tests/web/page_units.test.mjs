// The page's own rules, without a browser: the PC keys of the browser's key events, and where the
// screen goes in the space the page gives it.
import assert from 'node:assert/strict';
import test from 'node:test';

import {pcKeyOf} from '../../host/web/page/pc_keys.mjs';
import {fitSmooth, fitWhole} from '../../host/web/page/view_fit.mjs';

const plain = {ctrlKey: false, altKey: false, metaKey: false};

test('browser keys become the PC keys the BIOS delivered, and the browser keeps the rest', () => {
  const cases = [
    // [key, code, expected {character, scan} or null]
    ['ArrowUp', 'ArrowUp', {character: 0, scan: 0x48}],
    ['ArrowUp', 'Numpad8', {character: 0, scan: 0x48}],
    ['PageDown', 'PageDown', {character: 0, scan: 0x51}],
    ['Home', 'Numpad7', {character: 0, scan: 0x47}],
    ['End', 'End', {character: 0, scan: 0x4f}],
    ['Escape', 'Escape', {character: 27, scan: 0x01}],
    ['Enter', 'NumpadEnter', {character: 13, scan: 0x1c}],
    [' ', 'Space', {character: 32, scan: 0x39}],
    ['v', 'KeyV', {character: 118, scan: 0x2f}],
    ['V', 'KeyV', {character: 86, scan: 0x2f}],
    ['q', 'KeyQ', {character: 113, scan: 0x10}],
    ['1', 'Digit1', {character: 49, scan: 0x02}],
    ['8', 'Numpad8', {character: 56, scan: 0}],
    ['F5', 'F5', null],
    ['F12', 'F12', null],
    ['Tab', 'Tab', null],
    ['Shift', 'ShiftLeft', null],
    ['é', 'Digit2', null],
  ];
  for (const [key, code, expected] of cases) assert.deepEqual(pcKeyOf({...plain, key, code}), expected, `${key} (${code})`);
  for (const held of ['ctrlKey', 'altKey', 'metaKey']) {
    assert.equal(pcKeyOf({...plain, [held]: true, key: 'r', code: 'KeyR'}), null, `${held} with R is the browser's`);
  }
});

test('the screen fills its space at 4:3, or at the whole factors nearest 4:3', () => {
  const smooth = [
    // [space w, h, expected w, h]
    [1024, 768, 1024, 768],
    [1000, 600, 800, 600],
    [800, 1000, 800, 600],
  ];
  for (const [sw, sh, w, h] of smooth) assert.deepEqual(fitSmooth(sw, sh), {w, h}, `${sw} x ${sh}`);
  const whole = [
    // [frame w, h, space w, h, expected w, h]
    [640, 350, 1300, 1000, 1280, 700],   // 2 x 2 (1.83) is nearer 4:3 than 1 x 2 (0.91)
    [320, 200, 1300, 1000, 1280, 1000],  // 4 x 5 is exactly 4:3
    [640, 480, 1300, 1000, 1280, 960],
    [720, 348, 1000, 800, 720, 696],     // Hercules: 1 x 2
    [640, 480, 600, 400, 533, 400],      // smaller than one whole factor: smooth
  ];
  for (const [fw, fh, sw, sh, w, h] of whole) {
    assert.deepEqual(fitWhole(fw, fh, sw, sh), {w, h}, `${fw} x ${fh} in ${sw} x ${sh}`);
  }
});
