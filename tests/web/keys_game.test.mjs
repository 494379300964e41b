// A whole 3 x 3 puzzle played in the page with the keyboard, a peek on the way, graded exactly from
// the trace the page writes to the console.
import assert from 'node:assert/strict';
import test from 'node:test';

import {GamePage} from './support/game_page.mjs';
import {expectedGrade, puzzlePlayer} from './support/player.mjs';

test('a 3 x 3 puzzle solved with the keys is graded from its own trace', async () => {
  const game = await GamePage.open('?letter=K&seed=7');
  try {
    const player = puzzlePlayer({peekAfter: 2});
    await game.play(player, (trace) => trace.some((r) => r.ev === 'grade'));
    const board = game.trace.find((r) => r.ev === 'board');
    assert.equal(board.cols, 3);
    assert.equal(board.rows, 3);
    const grade = game.trace.find((r) => r.ev === 'grade');
    const expected = expectedGrade(game.trace, 9);
    assert.ok(expected.moves > 0, 'the scramble left pieces to move');
    assert.equal(expected.views, 1, 'the peek shows in the trace as a second board event');
    assert.deepEqual({moves: grade.moves, views: grade.views, score: grade.score, grade: grade.grade, line: grade.line},
                     expected);
    const lastBoard = game.trace.findLast((r) => r.ev === 'board');
    assert.deepEqual(lastBoard.home, board.home);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

// A game waiting for input keeps its clock with the browser's: a key pressed after a pause at the
// main menu reaches the game that much later in emulated time.
test('the emulated clock runs on while the game waits at a menu', async () => {
  const game = await GamePage.open('?letter=K&seed=7');
  try {
    const atMainMenu = (trace) => trace.findLast((r) => r.ev === 'menu')?.items[0] === '  START   ';
    await game.play(puzzlePlayer(), atMainMenu);
    await game.waitForInput();
    const before = game.last();
    const pauseMs = 1500;
    await new Promise((done) => setTimeout(done, pauseMs));
    const lines = game.trace.length;
    await game.press(['Down']);
    await game.traceBeyond(lines);
    const after = game.trace.slice(lines).find((r) => r.ev === 'menu');
    assert.ok(after, game.describe());
    assert.equal(after.selection, before.selection + 1);
    assert.ok(after.t - before.t >= pauseMs - 100, `the key came ${after.t - before.t} ms of emulated time later`);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test('after the scaling is chosen during a game, the arrows and Enter still play it', async () => {
  const game = await GamePage.open('?letter=K&seed=7');
  try {
    await game.until('polled');
    await game.page.focus('#scaling');
    await game.page.select('#scaling', 'integer');
    assert.equal(await game.page.$eval('#screen-box', (box) => box.classList.contains('integer')), true);
    assert.notEqual(await game.page.evaluate(() => document.activeElement?.id), 'scaling', 'the drop-down let go');
    await game.play(puzzlePlayer(), (trace) => trace.some((r) => r.ev === 'grade'));
    const grade = game.trace.find((r) => r.ev === 'grade');
    assert.deepEqual({moves: grade.moves, views: grade.views, score: grade.score, grade: grade.grade, line: grade.line},
                     expectedGrade(game.trace, 9));
    assert.equal(await game.page.$eval('#scaling', (select) => select.value), 'integer', 'no key reached the drop-down');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
