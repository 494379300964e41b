// The page's own rules, without a browser: the PC keys of the browser's key events, where the
// screen goes in the space the page gives it, and the mouse buttons of touch gestures.
import assert from 'node:assert/strict';
import test from 'node:test';

import {pcKeyOf} from '../../host/web/page/pc_keys.mjs';
import {TouchButtons, longPressMs, slopPixels} from '../../host/web/page/touch_buttons.mjs';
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

test('touch gestures give the three buttons: tap left, long press right, two fingers middle', () => {
  const move = (x, y) => ({kind: 1, x, y});
  const button = (name, down, x, y) => ({kind: 2, button: {left: 0, right: 1, middle: 2}[name], down, x, y});
  // Each step: ['start', fingers, x, y], ['move', x, y], ['end'] or ['timer'] (the long press's time comes).
  const cases = [
    ['a tap', [['start', 1, 10, 10], ['end']], [move(10, 10), button('left', true, 10, 10), button('left', false, 10, 10)]],
    ['a long press', [['start', 1, 10, 10], ['timer'], ['end']],
     [move(10, 10), button('right', true, 10, 10), button('right', false, 10, 10)]],
    ['a long press that then moves', [['start', 1, 10, 10], ['timer'], ['move', 40, 50], ['end']],
     [move(10, 10), button('right', true, 10, 10), move(40, 50), button('right', false, 40, 50)]],
    ['a finger that trembles', [['start', 1, 10, 10], ['move', 10 + slopPixels, 10 - slopPixels], ['timer'], ['end']],
     [move(10, 10), move(10 + slopPixels, 10 - slopPixels), button('right', true, 10 + slopPixels, 10 - slopPixels),
      button('right', false, 10 + slopPixels, 10 - slopPixels)]],
    ['a slide to a row, then lifting', [['start', 1, 10, 10], ['move', 10, 11 + slopPixels], ['timer'], ['end']],
     [move(10, 10), move(10, 11 + slopPixels), button('left', true, 10, 11 + slopPixels),
      button('left', false, 10, 11 + slopPixels)]],
    ['a second finger', [['start', 1, 10, 10], ['start', 2, 90, 10], ['timer'], ['end']],
     [move(10, 10), button('middle', true, 10, 10), button('middle', false, 10, 10)]],
    ['two fingers at once', [['start', 2, 10, 10], ['end']],
     [move(10, 10), button('middle', true, 10, 10), button('middle', false, 10, 10)]],
    ['a second finger after the long press', [['start', 1, 10, 10], ['timer'], ['start', 2, 90, 10], ['end']],
     [move(10, 10), button('right', true, 10, 10), button('right', false, 10, 10)]],
    ['a lift with no touch', [['end'], ['move', 5, 5]], []],
  ];
  for (const [what, steps, expected] of cases) {
    const sent = [];
    const timers = [];
    const touch = new TouchButtons((event) => sent.push(event), (run, ms) => {
      assert.equal(ms, longPressMs);
      const timer = {run, cancelled: false};
      timers.push(timer);
      return () => { timer.cancelled = true; };
    });
    let time = 0;
    for (const [step, ...values] of steps) {
      time += 100;
      if (step === 'start') touch.start(values[0], {x: values[1], y: values[2]}, time);
      else if (step === 'move') touch.move({x: values[0], y: values[1]});
      else if (step === 'end') touch.end(time);
      else for (const timer of timers.splice(0)) if (!timer.cancelled) timer.run();
    }
    assert.deepEqual(sent.map(({atMs, ...event}) => event), expected, what);
    for (const event of sent.filter((e) => e.kind === 2)) assert.equal(typeof event.atMs, 'number', what);
  }
});
