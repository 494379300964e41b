// What the page shows beside the game of the puzzle under way: the picture, the level, the best
// grade kept in the browser and the puzzle's code with a link that gives a friend the same puzzle.
// The game's own screen keeps its DOS looks.

export const recordsDir = '/records';
export const gradesFile = `${recordsDir}/grades.txt`;

const levelNames = ["KID'S", 'NOVICE', 'MEDIUM', 'EXPERT', 'MASTER'];
const gridSizes = [3, 4, 6, 8, 9];

export const levelOfCols = (cols) => gridSizes.indexOf(cols);
export const levelName = (level) => levelNames[level] ?? '?';

// The result kept for the picture and level in the grades file's text (docs/records.md): the puzzle
// of the day's of `dailyDate` when that is given. null when there is none.
export function bestKept(text, picture, level, dailyDate = null) {
  const lines = text.split('\n');
  const versioned = lines.find((line) => line.trim() !== '' && !line.trimStart().startsWith('#'));
  if (versioned?.trim() !== 'tessaro-grades 1') return null;
  for (const line of lines) {
    const w = line.trim().split(/\s+/);
    if (w.length !== 7 && w.length !== 8) continue;
    const daily = w.length === 8 && w[7] === 'daily';
    if (w[0] !== picture || Number(w[1]) !== level || daily !== (dailyDate !== null)) continue;
    if (daily && w[6] !== dailyDate) continue;
    return {grade: w[2], score: Number(w[3]), moves: Number(w[4]), views: Number(w[5]), date: w[6]};
  }
  return null;
}

// One line of words, as the desktop window's title says them.
export function describe({picture, level, dailyDate = null, best = null, newBest = false, code = ''}) {
  if (!picture) return '';
  const parts = [];
  if (dailyDate) parts.push(`puzzle of ${dailyDate}`);
  parts.push(picture, levelName(level));
  if (best) parts.push(`${newBest ? 'new best' : 'best'} ${best.grade} (${best.score})`);
  if (code) parts.push(`code ${code}`);
  return parts.join(' - ');
}

// Letters and digits of Crockford's base 32 (with O, I and L as a reader may type them): what a
// code can hold. Anything else is no code, and the page says so before starting.
export const looksLikeCode = (text) => /^[0-9A-Za-z]{2,200}$/.test(text) && !/[Uu]/.test(text);
