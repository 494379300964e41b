// A whole 3 x 3 puzzle played on a phone's touch screen alone, at 390 x 844: every menu and every
// selection a tap, the scramble stopped by a long press (the right button), a peek by a tap of two
// fingers (the middle button), graded exactly from the trace the page writes to the console.
import assert from 'node:assert/strict';
import test from 'node:test';

import {GamePage} from './support/game_page.mjs';
import {expectedGrade, puzzlePlayer, solvingSelections} from './support/player.mjs';

test('a 3 x 3 puzzle solved by touch, with a long press and a two-finger peek, is graded from its own trace', async () => {
  const game = await GamePage.open('?letter=D&seed=7', {viewport: {width: 390, height: 844}, touch: true});
  try {
    await game.play(puzzlePlayer({mouse: true, peekAfter: 2, peekButton: 'middle'}),
                    (trace) => trace.some((r) => r.ev === 'grade'));
    const board = game.trace.find((r) => r.ev === 'board');
    assert.deepEqual([board.cols, board.rows], [3, 3]);
    const grade = game.trace.find((r) => r.ev === 'grade');
    const expected = expectedGrade(game.trace, 9);
    assert.ok(expected.moves > 0, 'the scramble left pieces to move');
    assert.equal(expected.views, 1, 'two fingers peeked');
    assert.deepEqual({moves: grade.moves, views: grade.views, score: grade.score, grade: grade.grade, line: grade.line},
                     expected);
    // The long press opened the main menu after the scramble, as the right button does.
    const afterScramble = game.trace.slice(game.trace.indexOf(board));
    assert.ok(afterScramble.some((r) => r.ev === 'menu'), 'a menu opened after the scramble');
    const clicked = game.trace.filter((r) => r.ev === 'select').map((r) => r.row * board.cols + r.col);
    assert.deepEqual(clicked, solvingSelections(board));
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
