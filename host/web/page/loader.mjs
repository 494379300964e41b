// How the page loads the game: the build's names out of build.json (written by tools/web/site.mjs),
// the program first with its progress shown over the screen, then the bundled pictures behind the
// title. Input waits for the pictures, since the title's end opens the picture list; the title and
// its tune go on meanwhile. Once everything is in, the service worker keeps it all for the next
// visit and for playing offline.
import {pictureDir} from './picture_store.mjs';

// Pictures fetched at once: enough to fill the line, few enough that each arrives soon.
const picturesAtOnce = 4;

export class LoadError extends Error {}

const kB = (bytes) => `${Math.round(bytes / 1000).toLocaleString('en')} kB`;

// The bar over the screen while the program loads, and a line in its corner while the pictures do.
export class LoadingView {
  constructor(box) {
    this.box = box;
    this.bar = box.querySelector('progress');
    this.text = box.querySelector('span');
    this.waiting = false;
  }

  program(done, total) {
    this.box.hidden = false;
    this.box.className = 'program';
    this.bar.max = total;
    this.bar.value = done;
    this.text.textContent = `Loading the game: ${kB(done)} of ${kB(total)}`;
  }

  pictures(done, total) {
    this.box.hidden = false;
    this.box.className = 'pictures';
    this.bar.max = total;
    this.bar.value = done;
    const held = this.waiting ? ': your input waits for them' : '';
    this.text.textContent = `Pictures ${done} of ${total}${held}`;
  }

  hide() {
    this.box.hidden = true;
  }

  failed(text) {
    this.box.hidden = false;
    this.box.className = 'pictures failed';
    this.text.textContent = `${text} The game goes on with the pictures that came.`;
  }
}

export async function readBuild() {
  let answer;
  try {
    // As the page's preload asked for it, so that the one download serves both.
    answer = await fetch('build.json');
  } catch {
    throw new LoadError('The game could not be loaded (build.json): is the whole folder served?');
  }
  if (!answer.ok) throw new LoadError(`The game could not be loaded (build.json: status ${answer.status}).`);
  return answer.json();
}

// The bytes of url, telling onBytes how many have come so far.
async function fetchBytes(url, onBytes) {
  let answer;
  try {
    answer = await fetch(url);
  } catch {
    throw new LoadError(`The game could not be loaded (${url}); is the whole folder served?`);
  }
  if (!answer.ok || !answer.body) throw new LoadError(`The game could not be loaded (${url}: status ${answer.status}).`);
  const reader = answer.body.getReader();
  const chunks = [];
  let length = 0;
  for (;;) {
    const {done, value} = await reader.read();
    if (done) break;
    chunks.push(value);
    length += value.length;
    onBytes(length);
  }
  const bytes = new Uint8Array(length);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// The program's script and its WebAssembly, then the script run with the module it starts.
export async function loadProgram(module, build, view) {
  const {js, wasm} = build.program;
  const total = js.bytes + wasm.bytes;
  const got = {js: 0, wasm: 0};
  const progress = (part) => (bytes) => {
    got[part] = bytes;
    view.program(got.js + got.wasm, total);
  };
  view.program(0, total);
  const [script, binary] = await Promise.all([fetchBytes(js.url, progress('js')), fetchBytes(wasm.url, progress('wasm'))]);
  module.wasmBinary = binary.buffer;
  await new Promise((done, fail) => {
    const element = document.createElement('script');
    element.src = URL.createObjectURL(new Blob([script], {type: 'text/javascript'}));
    element.onload = done;
    element.onerror = () => fail(new LoadError(`The game could not be loaded (${js.url}).`));
    document.body.append(element);
  });
}

// A bundled picture takes the place of a saved one of the same name, whatever its case, as the
// game's own list would show only one of them.
function putPicture(fs, name, bytes) {
  const wanted = name.toUpperCase();
  for (const present of fs.readdir(pictureDir)) {
    if (present.toUpperCase() === wanted) fs.unlink(`${pictureDir}/${present}`);
  }
  fs.writeFile(`${pictureDir}/${name}`, bytes);
}

// Every bundled picture into the game's picture directory, a few at a time; resolves when all are
// in, rejects with the first that could not be fetched.
export async function loadPictures(module, build, view) {
  const queue = [...build.pictures];
  let done = 0;
  view.pictures(0, queue.length);
  const worker = async () => {
    for (let picture = queue.shift(); picture; picture = queue.shift()) {
      putPicture(module.FS, picture.name, await fetchBytes(picture.url, () => {}));
      view.pictures(++done, build.pictures.length);
    }
  };
  await Promise.all(Array.from({length: picturesAtOnce}, worker));
  view.hide();
}

// Input reaches the host once `ready` settles; until then it waits in order, counts as input the
// game has yet to take, and the view says why nothing happens.
export function holdInput(host, ready, view) {
  const push = host.push.bind(host);
  const held = [];
  host.push = (event) => {
    held.push(event);
    host.polled = false;
    view.waiting = true;
  };
  const release = () => {
    host.push = push;
    for (const event of held) push(event);
  };
  ready.then(release, release);
}

// The service worker, once everything this visit needs is in the browser's cache.
export function keepForOffline() {
  navigator.serviceWorker?.register('sw.js').catch((error) => console.warn('tessaro: no offline copy:', error));
}

// The whole load of a game whose module the page has made: resolves once the program runs, rejects
// with a LoadError the player can read when it cannot be loaded. The pictures follow once the title
// is on the screen (its tune's first string), or a second after the program starts, whichever is
// first; for a puzzle code or the puzzle of the day, before the program starts.
export async function startGame(module, host, view) {
  const build = await readBuild();
  let started = null;
  const pictures = new Promise((resolve, reject) => {
    const begin = () => {
      started ??= loadPictures(module, build, view).then(resolve, reject);
    };
    const print = module.print;
    module.print = (text) => {
      if (started === null && text.includes('"ev":"play"')) begin();
      print(text);
    };
    // A puzzle a link names, or the puzzle of the day, is made of a picture the program looks for as
    // it starts: it waits for them.
    const wantedAtStart = module.arguments.some((arg) => arg === '--puzzle' || arg === '--daily');
    (module.preRun ??= []).push(() => {
      if (!wantedAtStart) {
        setTimeout(begin, 1000);
        return;
      }
      module.addRunDependency('bundled pictures');
      begin();
      const go = () => module.removeRunDependency('bundled pictures');
      started.then(go, go);
    });
  });
  holdInput(host, pictures, view);
  pictures.then(keepForOffline, (error) => view.failed(error.message));
  await loadProgram(module, build, view);
}
