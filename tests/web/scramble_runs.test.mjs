// The scramble in the page runs on, swap after swap, until the player stops it, however long that
// takes: the canvas changes between shots taken seconds apart, then a key stops it.
import assert from 'node:assert/strict';
import test from 'node:test';

import {GamePage} from './support/game_page.mjs';
import {puzzlePlayer} from './support/player.mjs';

const scrambling = 'Press any key/button to start';
const promptsOf = (trace) => trace.filter((r) => r.ev === 'status' && r.text === scrambling).length;
const pause = (ms) => new Promise((done) => setTimeout(done, ms));

for (const seed of [1, 2, 3]) {
  test(`seed ${seed}: the scramble goes on until a key stops it`, async () => {
    const game = await GamePage.open(`?letter=K&seed=${seed}`);
    try {
      // The prompt stands on page 1 first, then on the screen once the least scrambling is done.
      assert.ok(await game.play(puzzlePlayer(), (trace) => promptsOf(trace) >= 2));
      const shot = () => game.page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
      let before = await shot();
      for (let n = 1; n <= 6; ++n) {
        await pause(3000);
        const after = await shot();
        assert.notEqual(after, before, `nothing changed in the 3 s before shot ${n}`);
        before = after;
      }
      assert.ok(!game.trace.some((r) => r.ev === 'board'), 'the scramble ended by itself');
      await game.press(['Left']);
      for (let waited = 0; waited < 10000 && !game.trace.some((r) => r.ev === 'board'); waited += 50) await pause(50);
      assert.ok(game.trace.some((r) => r.ev === 'board'), 'the key did not stop the scramble');
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
    }
  });
}
