// A whole 3 x 3 puzzle played in the page with the mouse alone, on a 640- and a 320-wide screen:
// every menu and every selection a left click, the scramble stopped by the right button, a peek by
// the middle one or by left and right together, graded exactly from the trace the page writes to
// the console.
import assert from 'node:assert/strict';
import test from 'node:test';

import {GamePage} from './support/game_page.mjs';
import {expectedGrade, puzzlePlayer, solvingSelections} from './support/player.mjs';

const cases = [
  {letter: 'D', tileWidth: 213, peekButton: 'middle'},
  {letter: 'C', tileWidth: 106, peekButton: 'both'},
];

for (const {letter, tileWidth, peekButton} of cases) {
  test(`letter ${letter}: a 3 x 3 puzzle solved with the mouse, peeking by ${peekButton}, is graded from its own trace`, async () => {
    const game = await GamePage.open(`?letter=${letter}&seed=7`);
    try {
      await game.play(puzzlePlayer({mouse: true, peekAfter: 2, peekButton}), (trace) => trace.some((r) => r.ev === 'grade'));
      const board = game.trace.find((r) => r.ev === 'board');
      assert.deepEqual([board.cols, board.rows, board.tile_w], [3, 3, tileWidth]);
      const grade = game.trace.find((r) => r.ev === 'grade');
      const expected = expectedGrade(game.trace, 9);
      assert.ok(expected.moves > 0, 'the scramble left pieces to move');
      assert.equal(expected.views, 1, `${peekButton} peeked`);
      assert.deepEqual({moves: grade.moves, views: grade.views, score: grade.score, grade: grade.grade, line: grade.line},
                       expected);
      // Every selection landed on the slot that was clicked: the click that ended the peek and the
      // right click that stopped the scramble selected nothing.
      const clicked = game.trace.filter((r) => r.ev === 'select').map((r) => r.row * board.cols + r.col);
      assert.deepEqual(clicked, solvingSelections(board));
      assert.deepEqual(game.errors, []);
    } finally {
      await game.close();
    }
  });
}

// A menu puts the arrow on its highlighted row; the page cannot move the system's pointer, so a
// click without moving is taken where the arrow shows, in the picture list and in the main menu.
test('a click without moving chooses the row under the arrow', async () => {
  const game = await GamePage.open('?letter=D&seed=7');
  try {
    await game.until('polled');
    await game.click(10, 10);  // ends the title with the pointer far from every row
    for (const first of ['* IMAGES ', '  START   ']) {
      await game.page.waitForFunction(() => window.tessaro.traceLines > 0);
      let menu = null;
      for (let waited = 0; !menu && waited < 20000; waited += 20) {
        const last = game.trace.findLast((r) => r.ev === 'menu' || r.ev === 'menu_result');
        if (last?.ev === 'menu' && last.items[0] === first) menu = last;
        else await new Promise((done) => setTimeout(done, 20));
      }
      assert.ok(menu, `no menu starting with "${first}"; ${game.describe()}`);
      const results = game.trace.filter((r) => r.ev === 'menu_result').length;
      await game.until('polled');
      await game.page.mouse.down();
      await game.page.mouse.up();
      await game.traceBeyond(game.trace.length);
      for (let waited = 0; game.trace.filter((r) => r.ev === 'menu_result').length === results && waited < 20000; waited += 20) {
        await new Promise((done) => setTimeout(done, 20));
      }
      const result = game.trace.filter((r) => r.ev === 'menu_result')[results];
      assert.ok(result, `${first}: the click chose nothing; ${game.describe()}`);
      assert.equal(result.result, menu.selection, first);
    }
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
