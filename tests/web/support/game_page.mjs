// The page in Debian's chromium, headless, served from 127.0.0.1: the game's trace as it reaches
// the console, and input as a player gives it, with real key and mouse events.
import puppeteer from 'puppeteer-core';

import {serve} from '../../../tools/web/serve.mjs';
import {chromium, siteDir} from './environment.mjs';
import {longPressMs} from '../../../host/web/page/touch_buttons.mjs';
import {lastEvent} from './player.mjs';

// The headless script's key names as the browser names them.
const browserKeys = {Up: 'ArrowUp', Down: 'ArrowDown', Left: 'ArrowLeft', Right: 'ArrowRight', PgUp: 'PageUp',
                     PgDn: 'PageDown', Esc: 'Escape', Space: ' '};

export class GamePage {
  // `touch`: a phone's screen, where every click is a gesture of fingers (tap, long press, two fingers).
  static async open(query, {viewport = {width: 1024, height: 800}, touch = false} = {}) {
    const {server, url} = await serve(siteDir);
    // Chromium refuses its sandbox to root.
    const args = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
    const browser = await puppeteer.launch({executablePath: chromium(), headless: true, args});
    const game = new GamePage(server, url, browser, await browser.newPage());
    game.touch = touch;
    await game.page.setViewport({...viewport, hasTouch: touch, isMobile: touch});
    await game.load(query);
    return game;
  }

  constructor(server, url, browser, page) {
    Object.assign(this, {server, url, browser, page, trace: [], lines: [], errors: []});
    page.on('console', (message) => this.onConsole(message.text()));
    page.on('pageerror', (error) => this.errors.push(error.message));
  }

  onConsole(text) {
    this.lines.push(text);
    if (!text.startsWith('{')) return;
    try {
      this.trace.push(JSON.parse(text));
    } catch {
      this.errors.push(`a console line that is not JSON: ${text}`);
    }
  }

  // Gives the page's picture input these files; resolves with what the page said of them.
  async addFiles(paths) {
    const input = await this.page.$('#add');
    await input.uploadFile(...paths);
    await this.page.waitForFunction(() => document.getElementById('picture-message').textContent !== '');
    const message = await this.page.$eval('#picture-message', (m) => m.textContent);
    await this.page.$eval('#picture-message', (m) => (m.textContent = ''));
    return message;
  }

  async load(query) {
    this.trace.length = 0;
    await this.page.goto(`${this.url}${query}`);
  }

  async close() {
    await this.browser.close();
    this.server.close();
  }

  // Until the page's host says `flag` (`polled`: the game asked for input and found none since the
  // last event; `waiting`: it waits for input and nothing else), with every trace line it wrote
  // received. Resolves with that number of lines.
  async until(flag, timeout = 30000) {
    const handle = await this.page
        .waitForFunction((name) => window.tessaro.host[name] && window.tessaro.traceLines, {timeout, polling: 10}, flag)
        .catch((error) => {
          throw new Error(`the game never got to "${flag}": ${error.message}; ${this.describe()}`);
        });
    const printed = await handle.jsonValue();
    while (this.trace.length < printed) await new Promise((done) => setTimeout(done, 5));
    return printed;
  }

  waitForInput(timeout) {
    return this.until('waiting', timeout);
  }

  // Until the trace has more than `count` lines.
  async traceBeyond(count, timeout = 30000) {
    await this.page
        .waitForFunction((n) => window.tessaro.traceLines > n, {timeout, polling: 10}, count)
        .catch((error) => {
          throw new Error(`the game wrote nothing more: ${error.message}; ${this.describe()}`);
        });
  }

  describe() {
    return `last events: ${JSON.stringify(this.trace.slice(-4))}; page errors: ${this.errors.join('; ')}`;
  }

  async press(keys) {
    for (const key of keys) await this.page.keyboard.press(browserKeys[key] ?? key);
  }

  // The page point over the middle of screen pixel (x, y).
  async pagePoint(x, y) {
    return this.page.evaluate((sx, sy) => {
      const canvas = document.getElementById('pointer');
      const box = canvas.getBoundingClientRect();
      return {x: box.left + ((sx + 0.5) * box.width) / canvas.width, y: box.top + ((sy + 0.5) * box.height) / canvas.height};
    }, x, y);
  }

  // A click of `button`, or with 'both' left and right pressed and released together, as events
  // the page makes in one go: the browser's own input comes one button at a time.
  async click(x, y, button = 'left') {
    const at = await this.pagePoint(x, y);
    if (this.touch) {
      await this.gesture(at, button);
      return;
    }
    if (button !== 'both') {
      await this.page.mouse.click(at.x, at.y, {button});
      return;
    }
    await this.page.evaluate(({x: clientX, y: clientY}) => {
      const pointer = document.getElementById('pointer');
      for (const [type, button] of [['mousedown', 0], ['mousedown', 2], ['mouseup', 0], ['mouseup', 2]]) {
        pointer.dispatchEvent(new MouseEvent(type, {button, clientX, clientY, bubbles: true, cancelable: true}));
      }
    }, at);
  }

  // The gesture a phone's player makes for `button`: a tap, a long press held past its time (right),
  // or a tap of two fingers side by side (middle), as the touch screen reports them.
  async gesture(at, button) {
    this.cdp ??= await this.page.createCDPSession();
    const fingers = button === 'middle' ? [at, {x: at.x + 40, y: at.y}] : [at];
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: fingers});
    if (button === 'right') await new Promise((done) => setTimeout(done, longPressMs + 300));
    await this.cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  }

  // Plays with `player` as the native driver does at each poll: at each moment the game asked for
  // input and found none, the player answers from the trace; a moment it has no answer for waits for
  // the game's next event. Ends when the player ends the game (false) or `until` holds (true).
  async play(player, until = () => false) {
    for (;;) {
      const lines = await this.until('polled');
      if (until(this.trace)) return true;
      const step = player(this.trace);
      if (step === null) {
        await this.traceBeyond(lines);
        continue;
      }
      if (step.end) return false;
      if (step.keys) await this.press(step.keys);
      if (step.click) await this.click(step.click.x, step.click.y, step.click.button);
    }
  }

  // The screen canvas as RGB rows.
  async screenPixels() {
    return this.page.evaluate(() => {
      const canvas = document.getElementById('screen');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const rgb = [];
      for (let i = 0; i < data.length; i += 4) rgb.push(data[i], data[i + 1], data[i + 2]);
      return {width: canvas.width, height: canvas.height, rgb};
    });
  }

  last() {
    return lastEvent(this.trace);
  }
}
