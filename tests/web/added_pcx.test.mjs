// A PCX file the player adds to the page: checked on the way in, listed by the game under the DOS
// file rules (a long name under its short alias), shown as the headless build shows the same file,
// and still there on the next visit; one dropped on the page is added the same way, and removed.
import assert from 'node:assert/strict';
import {copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import test from 'node:test';

import {outputDir, sourceDir} from './support/environment.mjs';
import {GamePage} from './support/game_page.mjs';
import {playNative} from './support/native_run.mjs';
import {atStartPrompt, isStartPrompt, pcxPlayer} from './support/player.mjs';
import {differences, readPng} from './support/png_pixels.mjs';

const fixture = join(sourceDir, 'tests/unit/pcx/fixtures/netpbm-4planes.pcx');
const alias = 'NETPBM~1';

// Drops the files on the page as the browser hands a drop over: File objects of the bytes.
async function dropFiles(game, files) {
  await game.page.evaluate((list) => {
    const transfer = new DataTransfer();
    for (const {name, bytes} of list) transfer.items.add(new File([new Uint8Array(bytes)], name));
    document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
  }, files.map(({name, path}) => ({name, bytes: [...readFileSync(path)]})));
  await game.page.waitForFunction(() => document.getElementById('picture-message').textContent !== '');
  const message = await game.page.$eval('#picture-message', (m) => m.textContent);
  await game.page.$eval('#picture-message', (m) => (m.textContent = ''));
  return message;
}

const addedNames = (game) => game.page.$$eval('#added li', (items) => items.map((li) => li.firstChild.textContent));

test('an added PCX file is listed, shown as the headless build shows it, and kept', async () => {
  const work = mkdtempSync(join(tmpdir(), 'tessaro-web-'));
  const pictures = join(work, 'pictures');
  mkdirSync(pictures);
  for (const name of readdirSync(join(sourceDir, 'data/pictures'))) copyFileSync(join(sourceDir, 'data/pictures', name), join(pictures, name));
  copyFileSync(fixture, join(pictures, 'netpbm-4planes.pcx'));
  const shot = join(outputDir(), 'native-added-pcx.png');
  const native = await playNative(['--seed', '7', '--dir', pictures, 'D'], pcxPlayer(alias, {mouse: true}),
                                  {shotAt: (trace) => (atStartPrompt(trace) ? shot : null)});
  assert.ok(native.trace.some(isStartPrompt), native.stderr);

  const game = await GamePage.open('?letter=D&seed=7');
  try {
    await game.until('polled');
    assert.match(await game.addFiles([fixture]), /"netpbm-4planes\.pcx" added/);
    assert.deepEqual(await addedNames(game), ['netpbm-4planes.pcx']);

    // Refused, each with its reason, and the picture already added is still there.
    const refused = [
      ['notes.txt', 'plain text', /is not a GRF or PCX picture/],
      ['EMPTY.PCX', '', /is empty/],
      ['NETPBM-4PLANES.PCX', 'another picture', /is there already/],
    ];
    for (const [name, content, reason] of refused) {
      const path = join(work, name);
      writeFileSync(path, content);
      assert.match(await game.addFiles([path]), reason, name);
    }
    assert.deepEqual(await addedNames(game), ['netpbm-4planes.pcx']);

    assert.ok(await game.play(pcxPlayer(alias, {mouse: true}), atStartPrompt));
    const picture = game.trace.findLast((r) => r.ev === 'picture');
    assert.equal(picture.kind, 'pcx');
    assert.match(picture.path, new RegExp(`${alias}\\.PCX$`));
    await game.waitForInput();
    const diff = differences(await game.screenPixels(), readPng(shot));
    assert.equal(diff.count, 0, `${diff.count} pixels differ, the first at ${diff.first}`);

    // The next visit finds it in the browser's storage and the game lists it again.
    await game.load('?letter=D&seed=7');
    assert.ok(await game.play(pcxPlayer(alias, {mouse: true}), atStartPrompt));
    assert.ok(game.trace.some((r) => r.ev === 'menu' && r.items.includes(alias)));
    assert.deepEqual(await addedNames(game), ['netpbm-4planes.pcx']);

    // A drop adds as the picker does; remove takes the picture out of the list and the game's folder.
    assert.match(await dropFiles(game, [{name: 'DROPPED.PCX', path: fixture}]), /"DROPPED\.PCX" added/);
    assert.deepEqual((await addedNames(game)).sort(), ['DROPPED.PCX', 'netpbm-4planes.pcx']);
    await game.page.$$eval('#added li', (items) => items.find((li) => li.firstChild.textContent === 'DROPPED.PCX').querySelector('button').click());
    await game.page.waitForFunction(() => document.getElementById('picture-message').textContent !== '');
    assert.match(await game.page.$eval('#picture-message', (m) => m.textContent), /"DROPPED\.PCX" removed/);
    assert.deepEqual(await addedNames(game), ['netpbm-4planes.pcx']);
    assert.equal(await game.page.evaluate(() => window.Module.FS.analyzePath('/pictures/DROPPED.PCX').exists), false);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
