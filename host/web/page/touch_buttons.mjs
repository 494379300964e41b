// A touch screen as the mouse's three buttons, for a phone has no right or middle button: a tap is
// the left button, a long press the right one (held until the finger lifts), a tap with two fingers
// the middle one. The finger moves the pointer; a finger that moved before the long press came
// makes the left button where it lifts, so sliding to a menu row and lifting picks that row.

export const longPressMs = 500;
// A finger never holds quite still: it counts as moved once this many screen pixels away.
export const slopPixels = 8;
// The driver's button numbers: left, right, middle.
const left = 0;
const right = 1;
const middle = 2;

export class TouchButtons {
  // `send` takes the host's input events; `schedule(run, ms)` runs `run` later and returns what
  // cancels it.
  constructor(send, schedule) {
    this.send = send;
    this.schedule = schedule;
    this.gesture = null;
  }

  // A finger touched at screen pixel `at`; `fingers` are on the screen now.
  start(fingers, at, timeMs) {
    if (!this.gesture) {
      this.gesture = {from: at, at, button: null, cancel: this.schedule(() => this.longPress(), longPressMs)};
      this.send({kind: 1, ...at});
    }
    if (fingers >= 2 && this.gesture.button === null) {
      this.stopTimer();
      this.press(middle, timeMs);
    }
  }

  move(at) {
    if (!this.gesture) return;
    const {from} = this.gesture;
    this.gesture.at = at;
    if (Math.abs(at.x - from.x) > slopPixels || Math.abs(at.y - from.y) > slopPixels) this.stopTimer();
    this.send({kind: 1, ...at});
  }

  // The last finger lifted.
  end(timeMs) {
    const gesture = this.gesture;
    if (!gesture) return;
    this.stopTimer();
    if (gesture.button === null) this.press(left, timeMs);
    this.send({kind: 2, button: gesture.button, down: false, atMs: timeMs, ...gesture.at});
    this.gesture = null;
  }

  longPress() {
    const gesture = this.gesture;
    if (!gesture || gesture.button !== null) return;
    gesture.cancel = null;
    this.press(right, performance.now());
  }

  press(button, timeMs) {
    this.gesture.button = button;
    this.send({kind: 2, button, down: true, atMs: timeMs, ...this.gesture.at});
  }

  stopTimer() {
    this.gesture.cancel?.();
    this.gesture.cancel = null;
  }
}
