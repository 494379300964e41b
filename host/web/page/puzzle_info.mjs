// The page's side of puzzles and best grades: where the browser keeps the grades file, and what a
// puzzle code can look like before the game reads it.

export const recordsDir = '/records';
export const gradesFile = `${recordsDir}/grades.txt`;

// Letters and digits of Crockford's base 32 (with O, I and L as a reader may type them): what a
// code can hold. Anything else is no code, and the page says so before starting.
export const looksLikeCode = (text) => /^[0-9A-TV-Za-tv-z]{2,200}$/.test(text);
