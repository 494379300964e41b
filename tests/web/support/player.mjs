// A player that reads the game's trace as a person reads the screen: from the last event it decides
// the next input. The same player drives the page in the browser and the native headless build, so
// both reach the same moments. Keys carry the headless script's names.

export const lastEvent = (trace) => trace.findLast((record) => record.ev !== 'poll');

const menuStartsWith = (record, first) => record?.ev === 'menu' && record.items?.[0] === first;
// The title tune plays until a key after its second string; the victory tune until any key.
const tuneToEnd = (record) =>
  record?.ev === 'play' && ((record.tune === 'title' && record.index >= 1) || record.tune === 'victory');
const isStatus = (record, text) => record?.ev === 'status' && record.text === text;

const walkKeys = new Map([
  ['-1,-1', 'Home'], ['0,-1', 'Up'], ['1,-1', 'PgUp'], ['-1,0', 'Left'],
  ['1,0', 'Right'], ['-1,1', 'End'], ['0,1', 'Down'], ['1,1', 'PgDn'],
]);

// The keys that walk the cursor from (c, r) to (tc, tr), diagonal steps first.
function cursorWalk(c, r, tc, tr) {
  const keys = [];
  while (c !== tc || r !== tr) {
    const dc = Math.sign(tc - c);
    const dr = Math.sign(tr - r);
    keys.push(walkKeys.get(`${dc},${dr}`));
    c += dc;
    r += dr;
  }
  return keys;
}

// The slots to select, in pairs, that put every piece home: for each slot in row-major order that
// does not hold its own piece, the first later slot that does, then the slot itself, so that each
// swap ends on a slot now home and sounds the chime.
export function solvingSelections(board) {
  const piece = [...board.piece];
  const selections = [];
  for (let s = 0; s < piece.length; ++s) {
    if (piece[s] === board.home[s]) continue;
    const t = piece.findIndex((id, i) => i > s && id === board.home[s]);
    if (t < 0) throw new Error(`the board event is not a rearrangement of its home ids: ${JSON.stringify(board)}`);
    selections.push(t, s);
    [piece[s], piece[t]] = [piece[t], piece[s]];
  }
  return selections;
}

// The middle of item `index` of the open menu, as the game lays out its box on the screen of the
// run's first display event: the box centred, its rows ten pixels apart.
export function menuItemPoint(trace, menu, index) {
  const display = trace.find((record) => record.ev === 'display');
  const boxTop = (display.max_y >> 1) - 5 * menu.items.length - 13;
  return {x: display.max_x >> 1, y: boxTop + 6 + 10 * index + 4};
}

// Chooses item `index` of the open menu: with the mouse a left click on it, else the arrows one
// step a poll and Enter on it.
function chooseIndex(trace, menu, index, mouse) {
  if (mouse) return {click: menuItemPoint(trace, menu, index)};
  if (menu.selection !== index) return {keys: [menu.selection < index ? 'Down' : 'Up']};
  return {keys: ['Enter']};
}

function choose(trace, menu, text, mouse) {
  const index = menu.items.indexOf(text);
  if (index < 0) throw new Error(`the menu has no "${text}": ${JSON.stringify(menu.items)}`);
  return chooseIndex(trace, menu, index, mouse);
}

// Where nothing needs pointing at.
const anywhere = {x: 5, y: 5};

// One step a selection: with keys, the walk and Enter; with the mouse, a left click on the slot's
// middle. `peekAfter` selections in, a peek: V and Space, or `peekButton` and a left click, which
// the peek takes whole.
function solvingSteps(board, {mouse, peekAfter, peekButton}) {
  const steps = [];
  let c = 0;
  let r = 0;
  solvingSelections(board).forEach((slot, i) => {
    const sc = slot % board.cols;
    const sr = Math.floor(slot / board.cols);
    const middle = {x: sc * board.tile_w + (board.tile_w >> 1), y: sr * board.tile_h + (board.tile_h >> 1)};
    if (i === peekAfter) {
      steps.push(...(mouse ? [{click: {...middle, button: peekButton}}, {click: middle}] : [{keys: ['v']}, {keys: ['Space']}]));
    }
    if (mouse) {
      steps.push({click: middle});
    } else {
      steps.push({keys: [...cursorWalk(c, r, sc, sr), 'Enter']});
    }
    c = sc;
    r = sr;
  });
  return steps;
}

// Plays one puzzle on the first picture at KID'S level (3 x 3), solved with a peek after
// `peekAfter` selections (-1: none). `mouse`: the PC has a mouse, so the game is played by it, as it
// is then in every menu and on the board, and `peekButton` peeks. Returns a function of the trace
// that gives the next step ({keys}, {click}, {end}) or null when this moment asks for none.
export function puzzlePlayer({mouse = false, peekAfter = -1, peekButton = 'middle'} = {}) {
  let choosers = 0;
  let levelChosen = false;
  let steps = null;
  return (trace) => {
    const ev = lastEvent(trace);
    if (steps === null) {
      const board = trace.find((record) => record.ev === 'board');
      if (board) steps = solvingSteps(board, {mouse, peekAfter, peekButton});
    }
    if (tuneToEnd(ev)) return mouse ? {click: anywhere} : {keys: ['Space']};
    if (menuStartsWith(ev, '* IMAGES ')) return ++choosers === 1 ? chooseIndex(trace, ev, ev.selection, mouse) : {end: true};
    if (menuStartsWith(ev, '  START   ')) return choose(trace, ev, levelChosen ? '  START   ' : '  LEVEL', mouse);
    if (menuStartsWith(ev, "  KID'S   ")) {
      levelChosen = true;
      return choose(trace, ev, "  KID'S   ", mouse);
    }
    if (isStatus(ev, keyStartPrompt)) return {keys: ['Space']};
    if (isStatus(ev, mouseStartPrompt)) return {click: anywhere};
    // The scramble stops at a key, or at the right button, whose release opens the main menu, which
    // START closes again.
    if (isStatus(ev, 'Press any key/button to start') && steps === null) {
      return mouse ? {click: {...anywhere, button: 'right'}} : {keys: ['Left']};
    }
    if (ev?.ev === 'status' && ev.text.includes(':PRESS ANY KEY')) return {keys: ['Space']};
    if (ev?.ev === 'status' && ev.text.includes(':PRESS ANY BUTTON')) return {click: anywhere};
    if (steps?.length) return steps.shift();
    return null;
  };
}

// The grade the trace shows for a puzzle of `tiles` tiles at KID'S level, worked out from its select
// and board events as the game's rules give it.
export function expectedGrade(trace, tiles) {
  const selects = trace.filter((r) => r.ev === 'select').length;
  const views = trace.filter((r) => r.ev === 'board').length - 1;
  const score = (3 * tiles - selects - views) * 2;
  const least = {9: [8, 7, 6, 5, 3], 16: [14, 12, 10, 8, 5], 81: [69, 57, 49, 37, 25]}[tiles];
  const texts = ['A+ ', 'A- ', 'B+ ', 'B- ', 'C+ ', 'C  '];
  let g = 0;
  while (g < least.length && score < least[g]) ++g;
  return {moves: selects / 2, views, score, grade: texts[g], line: `YOUR GRADE IS :${texts[g]}`};
}

// Chooses the PCX picture listed as `item` through the main menu's PCX entry and starts it, with
// the mouse where the PC has one; ends the game at the start prompt, with the picture on the screen.
export function pcxPlayer(item, {mouse = false} = {}) {
  let chosen = false;
  return (trace) => {
    const ev = lastEvent(trace);
    if (tuneToEnd(ev)) return mouse ? {click: anywhere} : {keys: ['Space']};
    if (isStartPrompt(ev)) return {end: true};
    if (ev?.ev !== 'menu') return null;
    if (menuStartsWith(ev, '  START   ')) return choose(trace, ev, chosen ? '  START   ' : '  PCX', mouse);
    if (ev.items.includes(item)) {
      chosen = true;
      return choose(trace, ev, item, mouse);
    }
    return menuStartsWith(ev, '* IMAGES ') && !chosen ? chooseIndex(trace, ev, ev.selection, mouse) : null;
  };
}

const keyStartPrompt = 'PRESS ANY KEY TO START, ESC TO CANCEL';
const mouseStartPrompt = 'LEFT BUTTON TO START, RIGHT TO CANCEL';
export const isStartPrompt = (ev) => ev?.ev === 'status' && [keyStartPrompt, mouseStartPrompt].includes(ev.text);
export const atStartPrompt = (trace) => isStartPrompt(lastEvent(trace));
