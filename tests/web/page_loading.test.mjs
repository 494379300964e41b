// The page on a slow line: the program's download shows its progress over the screen, the title
// comes before the pictures, whose progress shows in its corner, and a key given meanwhile is kept
// until the last picture is in, then ends the title as it would have.
import assert from 'node:assert/strict';
import test from 'node:test';

import {GamePage} from './support/game_page.mjs';

// In the page: what the loading view said, and when, and when the trace lines came.
function watchLoading() {
  window.loadingSeen = [];
  window.traceTimes = [];
  const look = () => {
    const box = document.getElementById('loading');
    if (box) {
      const said = box.hidden ? 'hidden' : `${box.className}: ${box.textContent}`;
      if (window.loadingSeen.at(-1)?.said !== said) window.loadingSeen.push({at: performance.now(), said});
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
  const log = console.log.bind(console);
  console.log = (text) => {
    if (typeof text === 'string' && text.startsWith('{')) window.traceTimes.push({at: performance.now(), text});
    log(text);
  };
}

test('a slow line shows the download, brings the title first, and keeps a key for the pictures', async () => {
  const game = await GamePage.open('');
  try {
    await game.page.evaluateOnNewDocument(watchLoading);
    const client = await game.page.createCDPSession();
    await client.send('Network.enable');
    await client.send('Network.setCacheDisabled', {cacheDisabled: true});
    await client.send('Network.emulateNetworkConditions',
                      {offline: false, latency: 20, downloadThroughput: 3e6 / 8, uploadThroughput: 3e6 / 8});
    await game.load('?letter=K&seed=7');
    // The key goes in once the title's tune takes keys, while pictures are still on the way.
    await game.page.waitForFunction(() => window.traceTimes.some(({text}) => /"ev":"play".*"index":1\b/.test(text)),
                                    {timeout: 30000, polling: 10});
    const picturesThen = await game.page.evaluate(() => document.getElementById('loading').className);
    assert.equal(picturesThen, 'pictures', 'the pictures were still loading when the key went in');
    await game.page.keyboard.press(' ');
    await game.page.waitForFunction(() => window.traceTimes.some(({text}) => text.includes('"ev":"menu"')),
                                    {timeout: 30000, polling: 10});
    const {seen, menuAt} = await game.page.evaluate(() => ({
      seen: window.loadingSeen,
      menuAt: window.traceTimes.find(({text}) => text.includes('"ev":"menu"')).at,
    }));
    const program = seen.filter((s) => s.said.startsWith('program: Loading the game'));
    assert.ok(program.length >= 2, `the program's progress moved: ${JSON.stringify(seen)}`);
    const amounts = program.map((s) => Number(s.said.match(/game: ([\d,]+) kB/)[1].replace(/,/g, '')));
    assert.ok(amounts.at(-1) > amounts[0], `the program's progress grew: ${amounts}`);
    assert.ok(seen.some((s) => /^pictures: Pictures \d+ of \d+: your input waits for them$/.test(s.said)),
              `the view said the key waits: ${JSON.stringify(seen)}`);
    const hidden = seen.findLast((s) => s.said === 'hidden');
    assert.ok(hidden && hidden.at <= menuAt, 'the picture list opened only once the pictures were in');
    const listed = game.trace.find((r) => r.ev === 'menu');
    assert.ok(listed.items.length > 3, `the list holds the bundled pictures: ${listed.items}`);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
