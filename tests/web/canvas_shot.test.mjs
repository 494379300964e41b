// The page's canvas against the native headless build's `shot` of the same moment: the picture
// drawn and the mouse's start prompt waiting, on a VGA and on a CGA machine. Screenshots of the whole page
// are left in the output folder to be looked at.
import assert from 'node:assert/strict';
import {writeFileSync} from 'node:fs';
import {join} from 'node:path';
import test from 'node:test';

import {outputDir, sourceDir} from './support/environment.mjs';
import {GamePage} from './support/game_page.mjs';
import {playNative} from './support/native_run.mjs';
import {atStartPrompt, isStartPrompt, puzzlePlayer} from './support/player.mjs';
import {differences, readPng} from './support/png_pixels.mjs';

const cases = [
  {letter: 'D', machine: 'vga', size: [640, 350]},
  {letter: 'C', machine: 'cga', size: [320, 200]},
];

for (const {letter, machine, size} of cases) {
  test(`letter ${letter} on ${machine}: the canvas shows what the headless shot shows`, async () => {
    const shot = join(outputDir(), `native-${letter}.png`);
    const native = await playNative(['--seed', '7', '--machine', machine, '--dir', join(sourceDir, 'data/pictures'), letter],
                                    puzzlePlayer({mouse: true}), {shotAt: (trace) => (atStartPrompt(trace) ? shot : null)});
    assert.ok(native.trace.some(isStartPrompt), `the native run reached the start prompt: ${native.stderr}`);
    const expected = readPng(shot);

    const game = await GamePage.open(`?letter=${letter}&machine=${machine}&seed=7`);
    try {
      assert.ok(await game.play(puzzlePlayer({mouse: true}), atStartPrompt));
      await game.waitForInput();
      const canvas = await game.screenPixels();
      assert.deepEqual([canvas.width, canvas.height], size);
      const diff = differences(canvas, expected);
      const dataUrl = await game.page.evaluate(() => document.getElementById('screen').toDataURL('image/png'));
      writeFileSync(join(outputDir(), `canvas-${letter}.png`), Buffer.from(dataUrl.split(',')[1], 'base64'));
      assert.equal(diff.count, 0, `${diff.count} pixels differ, the first at ${diff.first}`);
      await game.page.screenshot({path: join(outputDir(), `page-${letter}.png`)});
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
    }
  });
}
