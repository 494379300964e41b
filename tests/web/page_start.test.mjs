// Starting a game from the page's options: a seed --seed would refuse is refused on the page with
// the reason and starts nothing; a game that cannot start (no display for the adapter) ends with
// what it printed shown to the player.
import assert from 'node:assert/strict';
import test from 'node:test';

import {GamePage} from './support/game_page.mjs';

const message = (game) => game.page.$eval('#message', (m) => m.textContent);

test('the page refuses a bad seed and shows why a game could not start', async () => {
  const game = await GamePage.open('');
  try {
    for (const seed of ['-1', '4294967296', '12ab']) {
      await game.page.$eval('#seed', (input, value) => (input.value = value), seed);
      await game.page.click('#start');
      assert.match(await message(game), /whole number from 0 to 4294967295/, seed);
      assert.equal(await game.page.evaluate(() => window.Module), undefined, `${seed} started nothing`);
    }

    await game.load('?letter=D&machine=8514&seed=4294967295');
    await game.page.waitForFunction(() => !document.getElementById('start').disabled, {timeout: 10000});
    assert.deepEqual(game.trace.map((r) => r.ev), ['exit']);
    assert.match(await message(game), /The game has ended\. It said: GRAPHICS ERROR : -3\. Start plays again\./);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
