// PNG and JPEG photographs the player adds to the page become pictures as tessaro --import makes
// them: the same name, the same bytes for a PNG (whose pixels both decoders read alike), the same
// layout for a JPEG; shown as the headless build shows the same picture, kept for the next visit,
// and a photograph too large refused with the import's reason.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import test from 'node:test';

import {nativeBinary, outputDir, sourceDir} from './support/environment.mjs';
import {GamePage} from './support/game_page.mjs';
import {playNative} from './support/native_run.mjs';
import {atStartPrompt, isStartPrompt, pcxPlayer} from './support/player.mjs';
import {differences, readPng} from './support/png_pixels.mjs';

// Photographs the browser encodes: a sky-to-ground gradient with a sun, `width` x `height`.
function makePhotos(game, width, height) {
  return game.page.evaluate(async (w, h) => {
    const canvas = new OffscreenCanvas(w, h);
    const context = canvas.getContext('2d');
    const sky = context.createLinearGradient(0, 0, 0, h);
    sky.addColorStop(0, '#1040c0');
    sky.addColorStop(0.6, '#f0a050');
    sky.addColorStop(1, '#204010');
    context.fillStyle = sky;
    context.fillRect(0, 0, w, h);
    context.fillStyle = '#fff080';
    context.beginPath();
    context.arc(w * 0.6, h * 0.5, Math.min(w, h) / 6, 0, 2 * Math.PI);
    context.fill();
    const bytes = async (type) => [...new Uint8Array(await (await canvas.convertToBlob({type, quality: 0.9})).arrayBuffer())];
    return {png: await bytes('image/png'), jpeg: await bytes('image/jpeg')};
  }, width, height);
}

const pageFile = (game, path) => game.page.evaluate((p) => [...window.Module.FS.readFile(p)], path);
const addedNames = (game) => game.page.$$eval('#added li', (items) => items.map((li) => li.firstChild.textContent));

test('added PNG and JPEG photographs become the pictures tessaro --import makes of them', async () => {
  const work = mkdtempSync(join(tmpdir(), 'tessaro-web-photo-'));
  const game = await GamePage.open('?letter=D&seed=7');
  try {
    await game.until('polled');
    const photos = await makePhotos(game, 400, 300);
    const png = join(work, 'Autumn leaves.png');
    const jpeg = join(work, 'Autumn leaves.jpg');
    writeFileSync(png, Buffer.from(photos.png));
    writeFileSync(jpeg, Buffer.from(photos.jpeg));
    const wide = join(work, 'wide.png');
    writeFileSync(wide, Buffer.from((await makePhotos(game, 16385, 1)).png));

    // The desktop's import of the same files, into a player's folder of its own.
    const data = join(work, 'data');
    const told = execFileSync(nativeBinary(), ['--import', png, jpeg], {env: {...process.env, XDG_DATA_HOME: data}}).toString();
    const imported = join(data, 'tessaro/pictures');
    assert.deepEqual(readdirSync(imported).sort(), ['AUTUMNL2.PCX', 'AUTUMNLE.PCX'], told);

    assert.equal(await game.addFiles([png, jpeg]),
                 '"Autumn leaves.png" added as AUTUMNLE.PCX; "Autumn leaves.jpg" added as AUTUMNL2.PCX');
    assert.deepEqual((await addedNames(game)).sort(), ['AUTUMNL2.PCX', 'AUTUMNLE.PCX']);
    assert.deepEqual(await pageFile(game, '/pictures/AUTUMNLE.PCX'), [...readFileSync(join(imported, 'AUTUMNLE.PCX'))],
                     'the PNG made the same picture');
    const jpegPicture = await pageFile(game, '/pictures/AUTUMNL2.PCX');
    const nativeJpeg = [...readFileSync(join(imported, 'AUTUMNL2.PCX'))];
    // Manufacturer, version, encoding, depth and window; planes and bytes a line.
    for (const [from, to] of [[0, 12], [65, 68]]) {
      assert.deepEqual(jpegPicture.slice(from, to), nativeJpeg.slice(from, to), `JPEG picture header bytes ${from}-${to}`);
    }

    assert.match(await game.addFiles([wide]), /^wide\.png is too large \(16385 x 1 pixels; at most 16384 a side\)$/);
    assert.deepEqual((await addedNames(game)).sort(), ['AUTUMNL2.PCX', 'AUTUMNLE.PCX']);

    // The picture shows as the headless build shows the file --import wrote.
    const pictures = join(work, 'pictures');
    mkdirSync(pictures);
    for (const name of readdirSync(join(sourceDir, 'data/pictures'))) copyFileSync(join(sourceDir, 'data/pictures', name), join(pictures, name));
    copyFileSync(join(imported, 'AUTUMNLE.PCX'), join(pictures, 'AUTUMNLE.PCX'));
    const shot = join(outputDir(), 'native-added-photo.png');
    const native = await playNative(['--seed', '7', '--dir', pictures, 'D'], pcxPlayer('AUTUMNLE', {mouse: true}),
                                    {shotAt: (trace) => (atStartPrompt(trace) ? shot : null)});
    assert.ok(native.trace.some(isStartPrompt), native.stderr);
    assert.ok(await game.play(pcxPlayer('AUTUMNLE', {mouse: true}), atStartPrompt));
    await game.waitForInput();
    const diff = differences(await game.screenPixels(), readPng(shot));
    assert.equal(diff.count, 0, `${diff.count} pixels differ, the first at ${diff.first}`);

    // The next visit finds both in the browser's storage.
    await game.load('?letter=D&seed=7');
    await game.until('polled');
    assert.deepEqual((await addedNames(game)).sort(), ['AUTUMNL2.PCX', 'AUTUMNLE.PCX']);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
