// Waiting at a menu costs the tab no measurable CPU: the renderer process's own CPU time over five
// seconds at the main menu, once the audio has gone to sleep, read from /proc. The audio sleeps
// again after every key that wakes it without a sound.
import assert from 'node:assert/strict';
import test from 'node:test';

import {GamePage} from './support/game_page.mjs';
import {cpuSeconds, renderers} from './support/process_cpu.mjs';
import {lastEvent, puzzlePlayer} from './support/player.mjs';

const measuredSeconds = 5;
// One hundredth of a core: a wake-up a frame would cost several times that.
const mostCpuSeconds = measuredSeconds / 100;

test('the page waiting at the main menu uses no measurable CPU', async () => {
  const game = await GamePage.open('?letter=D&seed=7');
  try {
    const atMainMenu = (trace) => lastEvent(trace)?.ev === 'menu' && lastEvent(trace).items[0] === '  START   ';
    assert.ok(await game.play(puzzlePlayer({mouse: true}), atMainMenu));
    await game.waitForInput();
    // The first click started the page's audio, which goes to sleep after a second of silence.
    await game.page.waitForFunction(() => window.tessaro.host.audio.context.state === 'suspended');
    const ev = lastEvent(game.trace);
    assert.equal(ev.ev, 'menu');
    assert.equal(ev.items[0], '  START   ');
    const pids = renderers(game.browser.process().pid);
    assert.ok(pids.length > 0, 'the page has a renderer process');
    const before = cpuSeconds(pids);
    await new Promise((done) => setTimeout(done, measuredSeconds * 1000));
    const used = cpuSeconds(pids) - before;
    console.log(`renderer CPU over ${measuredSeconds} s at the main menu: ${used.toFixed(2)} s`);
    assert.ok(used <= mostCpuSeconds, `the renderer used ${used} s of CPU in ${measuredSeconds} s`);
    assert.ok(await game.page.evaluate(() => window.tessaro.host.waiting), 'the game still waits at the menu');

    // Keys that move the highlight make no sound, and wake the audio each time: it sleeps again.
    const audioState = () => game.page.evaluate(() => window.tessaro.host.audio.context.state);
    for (let n = 1; n <= 3; ++n) {
      await game.press(['Down']);
      await game.page.waitForFunction(() => window.tessaro.host.audio.context.state === 'running', {timeout: 2000});
      await game.page
          .waitForFunction(() => window.tessaro.host.audio.context.state === 'suspended', {timeout: 4000})
          .catch(() => {});
      assert.equal(await audioState(), 'suspended', `the audio still runs 4 s after key ${n}`);
    }
  } finally {
    await game.close();
  }
});
