// How the server hands out the built page: names that carry their content's hash may be kept for
// ever, every other name is checked again on each visit; a compressed copy beside a file (brotli,
// else gzip) goes to a browser that takes its encoding.

const hashedName = /\.[0-9a-f]{8,}\.[a-z0-9]+$/;

export function cacheControl(path) {
  return hashedName.test(path) ? 'public, max-age=31536000, immutable' : 'no-cache';
}

// Whether an Accept-Encoding header takes the encoding: named (or *) without q=0.
export function takesEncoding(header, encoding) {
  if (!header) return false;
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (name !== encoding && name !== '*') continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (q === undefined || Number(q.slice(2)) > 0) return true;
  }
  return false;
}

// The copies the build makes, the smaller first.
const copies = [
  {encoding: 'br', ext: '.br'},
  {encoding: 'gzip', ext: '.gz'},
];

// The compressed copy of path to send, as {path, encoding}, or null; check resolves with the copy's
// real path where it may be served, or null.
export async function encodedSibling(path, acceptEncoding, check) {
  for (const {encoding, ext} of copies) {
    if (!takesEncoding(acceptEncoding, encoding)) continue;
    const sibling = await check(`${path}${ext}`);
    if (sibling) return {path: sibling, encoding};
  }
  return null;
}
