// The page's side of the web host (host/web/web_host.cpp calls it as Module.tessaroHost): the input
// queue the game takes its events from, the waits that hand the browser back its turn, the screen
// and pointer canvases, the speaker through WebAudio, and the run's outputs (printed pages, DOS
// text, the end), which go to the page's `outputs` handlers.

const pitClockHz = 1193182;
// Changes are scheduled this far ahead of the audio clock, so that none lands in the past.
const audioLatencyS = 0.05;
const speakerGain = 0.15;
// A running audio context costs the tab CPU even in silence: after this long without sound it is
// suspended, and the next sound resumes it.
const suspendAfterMs = 1000;

export class WebHost {
  // outputs: {pagePrinted(path), dosText(text), runEnded(status), puzzleWords(text)}.
  constructor(screen, pointer, onFrameSize, outputs) {
    this.screen = screen;
    this.screenContext = screen.getContext('2d');
    this.pointerCanvas = pointer;
    this.pointerContext = pointer.getContext('2d');
    this.onFrameSize = onFrameSize;
    this.outputs = outputs;
    this.events = [];
    this.wake = null;
    this.waiting = false;  // the game waits for input and nothing else
    this.polled = false;  // the game asked for input and found none since the last event came
    this.turns = [];
    this.channel = new MessageChannel();
    this.channel.port1.onmessage = () => this.turns.shift()?.();
    this.audio = null;
    this.anchor = null;  // {us, at}: emulated time `us` sounds at audio time `at`
  }

  // Input, in the order it happened. Moves in a row count as one: only where the pointer ended up
  // matters.
  push(event) {
    const last = this.events[this.events.length - 1];
    if (event.kind === 1 && last && last.kind === 1) this.events[this.events.length - 1] = event;
    else this.events.push(event);
    this.polled = false;
    this.wake?.();
  }

  // The next event into heap[at..at + 7] as web_host.cpp reads it; 0 when there is none. `first`:
  // the first take of a poll that holds no input back.
  takeEvent(heap, at, first) {
    const e = this.events.shift();
    if (!e) {
      if (first) this.polled = true;
      return 0;
    }
    heap.set([e.kind, e.character ?? 0, e.scan ?? 0, e.x ?? 0, e.y ?? 0, e.button ?? 0, e.down ? 1 : 0,
              Math.floor(e.atMs ?? 0) | 0], at);
    return 1;
  }

  waitForInput(timeoutMs) {
    if (this.events.length > 0) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = timeoutMs >= 0 ? setTimeout(() => done(), timeoutMs) : null;
      const done = () => {
        if (timer !== null) clearTimeout(timer);
        this.wake = null;
        this.waiting = false;
        resolve();
      };
      this.wake = done;
      this.waiting = timeoutMs < 0;
    });
  }

  sleep(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
  }

  // One turn of the event loop without the clamping of nested timeouts.
  yieldTurn() {
    return new Promise((resolve) => {
      this.turns.push(resolve);
      this.channel.port2.postMessage(0);
    });
  }

  present(rgba, width, height) {
    if (this.screen.width !== width || this.screen.height !== height) {
      for (const canvas of [this.screen, this.pointerCanvas]) {
        canvas.width = Math.max(width, 1);
        canvas.height = Math.max(height, 1);
      }
      this.onFrameSize(width, height);
    }
    if (width === 0 || height === 0) {
      this.screenContext.fillStyle = '#000';
      this.screenContext.fillRect(0, 0, this.screen.width, this.screen.height);
      return;
    }
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
    this.screenContext.putImageData(new ImageData(pixels, width, height), 0, 0);
  }

  presentArea(rgba, x, y, width, height) {
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
    this.screenContext.putImageData(new ImageData(pixels, width, height), x, y);
  }

  pointer(visible, x, y, rgba, width, height) {
    const context = this.pointerContext;
    context.clearRect(0, 0, this.pointerCanvas.width, this.pointerCanvas.height);
    if (visible !== 0) context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), x, y);
  }

  // A page file in the module's file system.
  pagePrinted(path) {
    this.outputs.pagePrinted(path);
  }

  dosText(text) {
    this.outputs.dosText(text);
  }

  runEnded(status) {
    this.outputs.runEnded(status);
  }

  // The puzzle's words, as the desktop window's title says them.
  puzzleWords(text) {
    this.outputs.puzzleWords?.(text);
  }

  // Browsers start sound only from a key or a click: the page calls this on the first of them.
  startAudio() {
    if (this.audio) {
      // A key that makes no sound wakes the context too: it sleeps again after the same silence.
      this.audio.context.resume();
      if (!this.audio.sounding) this.suspendWhenSilent();
      return;
    }
    const context = new AudioContext();
    const oscillator = context.createOscillator();
    oscillator.type = 'square';
    const output = context.createGain();
    output.gain.value = 0;
    oscillator.connect(output).connect(context.destination);
    oscillator.start();
    this.audio = {context, oscillator, output, suspendTimer: null, sounding: false};
    this.suspendWhenSilent();
  }

  suspendWhenSilent() {
    const audio = this.audio;
    clearTimeout(audio.suspendTimer);
    audio.suspendTimer = setTimeout(() => audio.context.suspend(), suspendAfterMs);
  }

  // A change of the speaker at emulated time tUs. The emulated clock follows the page's, so changes
  // keep their spacing from an anchor; one that would land in the past, or far ahead (the audio clock
  // stands still while the context is suspended), sets a new one.
  speaker(tUs, on, divisor) {
    if (!this.audio) return;
    const {context, oscillator, output} = this.audio;
    let at = this.anchor ? this.anchor.at + (tUs - this.anchor.us) / 1e6 : -1;
    if (at < context.currentTime || at > context.currentTime + 2 * audioLatencyS + 0.1) {
      this.anchor = {us: tUs, at: context.currentTime + audioLatencyS};
      at = this.anchor.at;
    }
    oscillator.frequency.setValueAtTime(pitClockHz / (divisor === 0 ? 65536 : divisor), at);
    output.gain.setValueAtTime(on !== 0 ? speakerGain : 0, at);
    this.audio.sounding = on !== 0;
    if (on !== 0) {
      clearTimeout(this.audio.suspendTimer);
      if (context.state === 'suspended') context.resume();
    } else {
      this.suspendWhenSilent();
    }
  }
}
