// A puzzle shared as a link: ?puzzle=CODE gives the very board the code came from, however the
// scramble went; the words beside the game name the puzzle and the best grade the browser keeps;
// ?daily gives every visitor the same puzzle.
import assert from 'node:assert/strict';
import test from 'node:test';

import {GamePage} from './support/game_page.mjs';
import {lastEvent, puzzlePlayer} from './support/player.mjs';

const beside = (game) => game.page.$eval('#puzzle-text', (p) => p.textContent);
const solved = (trace) => trace.some((r) => r.ev === 'grade');

test('a puzzle link starts the same board, and the best grade is kept in the browser', async () => {
  const game = await GamePage.open('?letter=K&seed=7');
  try {
    await game.play(puzzlePlayer(), solved);
    const board = game.trace.find((r) => r.ev === 'board');
    const grade = game.trace.find((r) => r.ev === 'grade');
    assert.match(board.code, /^1[0-9A-HJKMNP-TV-Z]+$/);
    assert.equal(grade.best, 1, 'the first result is the best');
    assert.equal(grade.level, 0);
    const words = await beside(game);
    assert.ok(words.startsWith(`${grade.picture} - KID'S - new best ${grade.grade.trim()} (${grade.score})`), words);
    assert.ok(words.endsWith(` - code ${board.code}`), words);
    const link = await game.page.$eval('#puzzle-link', (a) => a.href);
    assert.match(link, new RegExp(`puzzle=${board.code}`));

    // Another seed, another scramble on the way: the same board, and the same score is no better.
    await game.load(`?letter=K&seed=99&puzzle=${board.code}`);
    await game.play(puzzlePlayer(), solved);
    const again = game.trace.find((r) => r.ev === 'board');
    assert.deepEqual(again.home, board.home);
    assert.deepEqual(again.piece, board.piece);
    assert.equal(again.code, board.code);
    const second = game.trace.find((r) => r.ev === 'grade');
    assert.equal(second.score, grade.score);
    assert.equal(second.best, 0);
    const later = await beside(game);
    assert.ok(later.includes(` - best ${grade.grade.trim()} (${grade.score}) - `), later);

    // A code that names no puzzle: the game says so and starts nothing.
    await game.load(`?letter=K&puzzle=${board.code.slice(0, -1)}`);
    await game.page.waitForFunction(() => !document.getElementById('start').disabled, {timeout: 10000});
    assert.match(await game.page.$eval('#message', (m) => m.textContent), /is not a puzzle code/);
    assert.equal(game.trace.filter((r) => r.ev === 'display').length, 0);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

// START on the level and picture the link gives, the scramble stopped with a key.
function startPlayer(trace) {
  const ev = lastEvent(trace);
  if (ev?.ev === 'play' && ev.index >= 1) return {keys: ['Space']};
  if (ev?.ev === 'menu' && ev.items[0] === '  START   ') return {keys: [ev.selection === 0 ? 'Enter' : 'Up']};
  if (ev?.ev === 'status' && ev.text === 'PRESS ANY KEY TO START, ESC TO CANCEL') return {keys: ['Space']};
  if (ev?.ev === 'status' && ev.text === 'Press any key/button to start') return {keys: ['Left']};
  return null;
}

test('the puzzle of the day is the same for every visit', async () => {
  const game = await GamePage.open('?letter=K&seed=1&daily');
  try {
    const atBoard = (trace) => trace.some((r) => r.ev === 'board');
    await game.play(startPlayer, atBoard);
    const first = game.trace.find((r) => r.ev === 'board');
    await game.load('?letter=K&seed=2&daily');
    await game.play(startPlayer, atBoard);
    const second = game.trace.find((r) => r.ev === 'board');
    assert.equal(second.code, first.code);
    assert.deepEqual(second.piece, first.piece);
    assert.match(await beside(game), /^puzzle of \d{4}-\d{2}-\d{2} - /);
  } finally {
    await game.close();
  }
});
