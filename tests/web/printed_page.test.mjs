// Printing from the page: the page the emulated printer writes is offered as a PNG to download,
// under the name the print trace event gives it.
import assert from 'node:assert/strict';
import test from 'node:test';

import {GamePage} from './support/game_page.mjs';
import {lastEvent} from './support/player.mjs';

test('a printed page is offered as a PNG download', async () => {
  const game = await GamePage.open('?letter=K&seed=7');
  try {
    // The title, the first picture, PRINT in the main menu, then LPT1.
    const player = (trace) => {
      const ev = lastEvent(trace);
      if (ev?.ev === 'play' && ev.tune === 'title') return {keys: ['Space']};
      if (ev?.ev !== 'menu') return null;
      const target = ev.items.findIndex((item) => ['AQUARIUM', '  PRINT', ' EPSON LPT1  '].includes(item));
      if (target < 0) return null;
      return {keys: ev.selection === target ? ['Enter'] : [ev.selection < target ? 'Down' : 'Up']};
    };
    assert.ok(await game.play(player, (trace) => trace.some((r) => r.ev === 'print')));
    const print = game.trace.find((r) => r.ev === 'print');
    assert.equal(print.cancelled, 0);
    assert.match(print.dest, /\.png$/);
    await game.page.waitForSelector('#printed a');
    const link = await game.page.$eval('#printed a', async (a) => ({
      name: a.download,
      head: [...new Uint8Array(await (await fetch(a.href)).arrayBuffer()).slice(0, 8)],
    }));
    assert.equal(link.name, print.dest.split('/').pop());
    assert.deepEqual(link.head, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
