// Replays on the page: a game played there is recorded; its recording, saved from the page, plays
// back from a picked file and from a link with the same trace, and prints nothing again.
import assert from 'node:assert/strict';
import test from 'node:test';

import {GamePage} from './support/game_page.mjs';
import {lastEvent} from './support/player.mjs';

const ended = () => document.getElementById('message').textContent.includes('The game has ended');

test('a game played on the page plays back from its saved recording', async () => {
  const game = await GamePage.open('?letter=K&seed=7');
  try {
    // The title, the first picture, a print on LPT1, then EXIT TO DOS.
    const player = (trace) => {
      const ev = lastEvent(trace);
      if (ev?.ev === 'play' && ev.tune === 'title') return {keys: ['Space']};
      if (ev?.ev !== 'menu') return null;
      const printed = trace.some((r) => r.ev === 'print');
      const wanted = printed ? ['  QUIT', ' ------  EXIT TO DOS -----'] : ['AQUARIUM', '  PRINT', ' EPSON LPT1  '];
      const target = ev.items.findIndex((item) => wanted.includes(item));
      if (target < 0) return null;
      return {keys: ev.selection === target ? ['Enter'] : [ev.selection < target ? 'Down' : 'Up']};
    };
    const onExit = (trace) => {
      const ev = lastEvent(trace);
      return ev?.ev === 'menu' && ev.items[ev.selection] === ' ------  EXIT TO DOS -----';
    };
    assert.equal(await game.play(player, onExit), true);
    await game.press(['Enter']);
    await game.page.waitForFunction(ended);
    const played = structuredClone(game.trace);
    assert.ok(played.some((r) => r.ev === 'print'));
    await game.page.waitForSelector('#save-replay');
    const recording = await game.page.$eval('#save-replay', async (a) => (await fetch(a.href)).text());
    assert.match(recording, /^tessaro recording 2\n/);
    assert.match(recording, /\nend\n$/);

    // Picked: the page keeps the file over the load that plays it.
    await game.page.evaluate((text) => sessionStorage.setItem('tessaro.replay', text), recording);
    await game.load('?replay=picked');
    await game.page.waitForFunction(ended, {timeout: 60000});
    assert.deepEqual(game.trace, played);
    assert.equal(await game.page.$$eval('#printed a', (links) => links.length), 0, 'the replay printed');

    // A link: the recording at an address.
    const link = `data:text/plain;base64,${Buffer.from(recording).toString('base64')}`;
    await game.load(`?replay=${encodeURIComponent(link)}`);
    await game.page.waitForFunction(ended, {timeout: 60000});
    assert.deepEqual(game.trace, played);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
