// The web build under node against the native headless build: a scripted game, a whole 3 x 3 puzzle
// with a peek, by keys and by the mouse, gives the same trace, the same speaker recording and the
// same screen shot.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import test from 'node:test';

import {nativeBinary, nodeBuild, sourceDir} from './support/environment.mjs';
import {playNative} from './support/native_run.mjs';
import {atStartPrompt, puzzlePlayer} from './support/player.mjs';
import {differences, readPng} from './support/png_pixels.mjs';

function run(command, args, cwd) {
  try {
    execFileSync(command, args, {cwd, stdio: ['ignore', 'ignore', 'pipe']});
    return 0;
  } catch (failure) {
    if (failure.status === null) throw failure;
    return failure.status;
  }
}

const cases = [
  {letter: 'K', mouse: false},
  {letter: 'D', mouse: true},
];

for (const {letter, mouse} of cases) {
  test(`letter ${letter}: a scripted game traces byte for byte alike under node and natively`, async () => {
    const work = mkdtempSync(join(tmpdir(), 'tessaro-node-'));
    const pictures = join(sourceDir, 'data/pictures');
    const options = ['--seed', '11', '--dir', pictures];
    // The script: what the player answered a native run, the shot included.
    const played = await playNative([...options, letter], puzzlePlayer({mouse, peekAfter: 2}),
                                    {shotAt: (trace) => (atStartPrompt(trace) ? 'prompt.png' : null), cwd: work});
    assert.ok(played.trace.some((r) => r.ev === 'grade'), `the player solved the puzzle: ${played.stderr}`);
    writeFileSync(join(work, 'game.txt'), `${played.script.join('\n')}\n`);

    const outputs = {};
    for (const [name, command, prefix] of [['native', nativeBinary(), []], ['node', process.execPath, [nodeBuild()]]]) {
      const status = run(command, [...prefix, '--headless', ...options, '--script', 'game.txt', '--trace', `${name}.jsonl`,
                                   '--wav', `${name}.wav`, letter], work);
      outputs[name] = {status, trace: readFileSync(join(work, `${name}.jsonl`)), wav: readFileSync(join(work, `${name}.wav`)),
                       shot: readPng(join(work, 'prompt.png'))};
    }
    assert.equal(outputs.node.status, outputs.native.status);
    assert.ok(outputs.native.trace.includes('"ev":"grade"'));
    assert.ok(outputs.node.trace.equals(outputs.native.trace), 'the traces differ');
    assert.ok(outputs.native.wav.length > 44, 'the chimes are in the recording');
    assert.ok(outputs.node.wav.equals(outputs.native.wav), 'the recordings differ');
    // Each run wrote prompt.png in its turn, the node build's in stored blocks.
    const diff = differences(outputs.node.shot, outputs.native.shot);
    assert.equal(diff.count, 0, `${diff.count} pixels differ, the first at ${diff.first}`);
  });
}
