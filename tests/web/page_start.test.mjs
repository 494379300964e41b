// Starting a game from the page's options: a seed --seed would refuse, or a link that asks for an
// option the page does not have, is refused with the reason and starts nothing; a game that cannot
// start (no display for the adapter, or its program not served) tells the player why.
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

    const links = [
      // [address, what the message names]
      ['?letter=C&machine=pcjr', /machine "pcjr"/],
      ['?letter=Z&seed=3', /letter "Z"/],
      ['?letter=C&scaling=blurry', /scaling "blurry"/],
    ];
    for (const [address, named] of links) {
      await game.load(address);
      assert.match(await message(game), named, address);
      assert.equal(await game.page.evaluate(() => window.Module), undefined, `${address} started nothing`);
    }

    await game.page.setRequestInterception(true);
    const refuseProgram = (request) => (/\/tessaro\.[0-9a-f]+\.js$/.test(request.url()) ? request.abort() : request.continue());
    game.page.on('request', refuseProgram);
    await game.load('?letter=D&seed=7');
    await game.page.waitForFunction(() => !document.getElementById('start').disabled, {timeout: 10000});
    assert.match(await message(game), /could not be loaded \(tessaro\.[0-9a-f]+\.js\)/);
    game.page.off('request', refuseProgram);
    await game.page.setRequestInterception(false);

    await game.load('?letter=D&machine=8514&seed=4294967295');
    await game.page.waitForFunction(() => !document.getElementById('start').disabled, {timeout: 10000});
    assert.deepEqual(game.trace.map((r) => r.ev), ['exit']);
    assert.match(await message(game), /The game has ended\. It said: GRAPHICS ERROR : -3\. Start plays again\./);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

// With no adapter chosen, a display letter that needs its own adapter brings it, as the desktop's
// letters do without --machine; the address to share names no adapter then.
test('a letter that needs an adapter brings it when the page chose none', async () => {
  const game = await GamePage.open('');
  try {
    const cases = [
      // [address, the display's driver]
      ['?letter=H&seed=7', 7],
      ['?letter=A&seed=7', 8],
      ['?letter=N&seed=7', 5],
      ['?letter=V&seed=7', 9],
      ['?letter=H&machine=vga&seed=7', null],
    ];
    for (const [address, driver] of cases) {
      await game.load(address);
      await game.page.waitForFunction(() => window.tessaro.traceLines > 0, {timeout: 20000});
      while (game.trace.length === 0) await new Promise((done) => setTimeout(done, 10));
      const display = game.trace.find((r) => r.ev === 'display');
      assert.equal(display?.driver ?? null, driver, address);
      const shared = new URLSearchParams(await game.page.evaluate(() => location.search));
      assert.equal(shared.get('machine'), new URLSearchParams(address).get('machine'), address);
    }
  } finally {
    await game.close();
  }
});
