// A whole 3 x 3 puzzle played in the page with the mouse: menus with keys, every selection a left
// click on the slot, graded exactly from the trace the page writes to the console.
import assert from 'node:assert/strict';
import test from 'node:test';

import {GamePage} from './support/game_page.mjs';
import {expectedGrade, puzzlePlayer, solvingSelections} from './support/player.mjs';

test('a 3 x 3 puzzle solved with the mouse is graded from its own trace', async () => {
  const game = await GamePage.open('?letter=D&seed=7');
  try {
    await game.play(puzzlePlayer({mouse: true}), (trace) => trace.some((r) => r.ev === 'grade'));
    const board = game.trace.find((r) => r.ev === 'board');
    assert.deepEqual([board.cols, board.rows], [3, 3]);
    const grade = game.trace.find((r) => r.ev === 'grade');
    const expected = expectedGrade(game.trace, 9);
    assert.ok(expected.moves > 0, 'the scramble left pieces to move');
    assert.deepEqual({moves: grade.moves, views: grade.views, score: grade.score, grade: grade.grade, line: grade.line},
                     expected);
    // Every selection landed on the slot that was clicked.
    const clicked = game.trace.filter((r) => r.ev === 'select').map((r) => r.row * board.cols + r.col);
    assert.deepEqual(clicked, solvingSelections(board));
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
