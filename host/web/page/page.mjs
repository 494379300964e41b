// The page: options before start (also from the address, for a shared link), the game's canvases
// with their scaling and full screen, the keyboard and mouse, the player's pictures, the printed
// pages, and replays (each game recorded, a recording played back from a file or a link). The game's trace goes to the console, one JSON object a line; the page learns of printed
// pages, DOS text and the game's end from the host, not from the trace.
import {LoadingView, startGame} from './loader.mjs';
import {pcKeyOf} from './pc_keys.mjs';
import {PictureStore, pictureDir} from './picture_store.mjs';
import {gradesFile, looksLikeCode, recordsDir} from './puzzle_info.mjs';
import {TouchButtons} from './touch_buttons.mjs';
import {fitSmooth, fitWhole} from './view_fit.mjs';
import {WebHost} from './web_host.mjs';

const $ = (id) => document.getElementById(id);
const params = new URLSearchParams(location.search);
const form = $('options');
const stage = $('stage');
const screenBox = $('screen-box');
const screen = $('screen');
const pointer = $('pointer');
let frame = {w: 640, h: 480};
let store = null;
let running = false;

// The option the address names, whatever its case; the name itself when the page has no such option.
function chooseOption(select, name) {
  const value = params.get(name);
  if (value === null) return null;
  const option = [...select.options].find((o) => o.value.toLowerCase() === value.toLowerCase());
  if (!option) return value;
  select.value = option.value;
  return null;
}

const unknown = ['letter', 'machine', 'scaling']
  .map((name) => [name, chooseOption($(name), name)])
  .filter(([, value]) => value !== null);
if (params.has('seed')) $('seed').value = params.get('seed');
// A puzzle a link names, or the puzzle of the day: the game refuses a code that names none.
const puzzleCode = params.get('puzzle');
const daily = params.has('daily') && puzzleCode === null;
if (puzzleCode !== null && !looksLikeCode(puzzleCode)) unknown.push(['puzzle', puzzleCode]);

function layout() {
  const integer = $('scaling').value === 'integer';
  const space = {w: stage.clientWidth, h: stage.clientHeight};
  const size = integer ? fitWhole(frame.w, frame.h, space.w, space.h) : fitSmooth(space.w, space.h);
  screenBox.style.width = `${size.w}px`;
  screenBox.style.height = `${size.h}px`;
  screenBox.classList.toggle('integer', integer);
}
window.addEventListener('resize', layout);
document.addEventListener('fullscreenchange', layout);
// A control that keeps the focus would take the arrows and Enter the game wants: once the player
// has chosen, the keys go back to the game.
function backToGame() {
  if (running) stage.focus();
}
$('scaling').addEventListener('change', () => {
  layout();
  backToGame();
});
$('fullscreen').addEventListener('click', () => {
  stage.requestFullscreen?.();
  backToGame();
});
layout();

const loading = new LoadingView($('loading'));
// What the program printed as a DOS program prints (GRAPHICS ERROR, say): the player sees it when
// the game ends.
const dosText = [];

const host = new WebHost(
  screen,
  pointer,
  (w, h) => {
    frame = {w: w || 640, h: h || 480};
    layout();
  },
  {
    pagePrinted: offerPage,
    dosText: (text) => dosText.push(...text.split('\n').map((line) => line.trim()).filter((line) => line !== '')),
    runEnded: ended,
    puzzleWords,
  },
);
// What the tests look at: the host's waits, and how many lines went to the console.
window.tessaro = {host, traceLines: 0};

// Keys reach the game unless the player is typing into the options.
window.addEventListener('keydown', (event) => {
  if (!running || event.target.closest?.('input, select, textarea')) return;
  const key = pcKeyOf(event);
  if (!key) return;
  event.preventDefault();
  host.startAudio();
  host.push({kind: 0, character: key.character, scan: key.scan});
});

function screenPixel(event) {
  const box = pointer.getBoundingClientRect();
  const x = Math.floor(((event.clientX - box.left) * frame.w) / box.width);
  const y = Math.floor(((event.clientY - box.top) * frame.h) / box.height);
  return {x: Math.min(Math.max(x, 0), frame.w - 1), y: Math.min(Math.max(y, 0), frame.h - 1)};
}

// The browser's buttons are left, middle, right; the mouse driver's left, right, middle. The host
// makes left and right pressed together the middle button, by the events' times.
const driverButton = [0, 2, 1];
let buttonsDown = 0;

pointer.addEventListener('mousemove', (event) => running && host.push({kind: 1, ...screenPixel(event)}));
pointer.addEventListener('mousedown', (event) => {
  if (!running || event.button > 2) return;
  event.preventDefault();
  stage.focus();
  host.startAudio();
  buttonsDown |= 1 << event.button;
  host.push({kind: 2, button: driverButton[event.button], down: true, atMs: event.timeStamp, ...screenPixel(event)});
});
// A release outside the screen still ends the press the game saw.
window.addEventListener('mouseup', (event) => {
  if (!running || event.button > 2 || (buttonsDown & (1 << event.button)) === 0) return;
  buttonsDown &= ~(1 << event.button);
  host.push({kind: 2, button: driverButton[event.button], down: false, atMs: event.timeStamp, ...screenPixel(event)});
});
pointer.addEventListener('contextmenu', (event) => event.preventDefault());

// Where the game's recording goes in the module's file system, and the one it plays back.
const recordingFile = 'tessaro.rec';
const replayFile = 'replay.rec';
// A recording the player picked waits here over the page load that plays it.
const pickedReplayKey = 'tessaro.replay';
let replayText = null;

function offerRecording() {
  if (replayText !== null || !window.Module?.FS) return;
  let bytes = null;
  try {
    bytes = window.Module.FS.readFile(recordingFile);
  } catch {
    return;
  }
  $('save-replay').href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
  $('saved-replay').hidden = false;
}

// Touch: the browser's own mouse events for a tap are held back, so each gesture comes once.
const touch = new TouchButtons((event) => host.push(event), (run, ms) => {
  const timer = setTimeout(run, ms);
  return () => clearTimeout(timer);
});
pointer.addEventListener('touchstart', (event) => {
  if (!running) return;
  event.preventDefault();
  stage.focus();
  host.startAudio();
  touch.start(event.touches.length, screenPixel(event.changedTouches[0]), event.timeStamp);
}, {passive: false});
pointer.addEventListener('touchmove', (event) => {
  if (!running) return;
  event.preventDefault();
  touch.move(screenPixel(event.touches[0]));
}, {passive: false});
for (const type of ['touchend', 'touchcancel']) {
  pointer.addEventListener(type, (event) => {
    if (!running) return;
    event.preventDefault();
    if (event.touches.length === 0) touch.end(event.timeStamp);
  }, {passive: false});
}

function ended() {
  offerRecording();
  running = false;
  const said = dosText.length > 0 ? ` It said: ${dosText.join(' ')}.` : '';
  $('message').textContent = `The game has ended.${said} Start plays again.`;
  $('start').disabled = false;
}

// The puzzle under way, in the words the program gives the window's title: the picture, the level,
// the best grade this browser keeps and the code, with a link that gives a friend the same puzzle.
// A change of them may follow a result kept, so the records go to the browser's storage then.
function puzzleWords(text) {
  $('puzzle-text').textContent = text.replace(/^Tessaro( - )?/, '');
  const code = /- code ([0-9A-Z]+)$/.exec(text)?.[1];
  const share = $('puzzle-link');
  share.hidden = !code;
  if (code) {
    const link = gameLink();
    link.set('puzzle', code);
    share.href = `${location.pathname}?${link}`;
  }
  window.Module?.FS.syncfs(false, (error) => {
    if (error) $('puzzle-text').textContent += ` (not kept in this browser: ${error})`;
  });
}

function offerPage(path) {
  const bytes = window.Module.FS.readFile(path);
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
  link.download = path.split('/').pop();
  link.textContent = link.download;
  const item = document.createElement('li');
  item.append(link);
  $('printed').append(item);
  $('prints').hidden = false;
}

function traceLine(text) {
  ++window.tessaro.traceLines;
  console.log(text);
}

function showAdded() {
  const list = $('added');
  list.replaceChildren();
  for (const name of store.saved()) {
    const item = document.createElement('li');
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.textContent = 'remove';
    remove.addEventListener('click', async () => {
      await store.remove(name);
      $('picture-message').textContent = `"${name}" removed`;
      showAdded();
    });
    item.append(name, remove);
    list.append(item);
  }
}

async function addFiles(files) {
  if (!store) {
    $('picture-message').textContent = 'Start the game first; your pictures are kept for every game after.';
    return;
  }
  const messages = [];
  for (const file of files) {
    const {message} = await store.add(file.name, new Uint8Array(await file.arrayBuffer()));
    messages.push(message);
  }
  $('picture-message').textContent = messages.join('; ');
  showAdded();
}

$('add').addEventListener('change', (event) => {
  addFiles([...event.target.files]);
  event.target.value = '';
});
document.addEventListener('dragover', (event) => {
  event.preventDefault();
  document.body.classList.add('dropping');
});
document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
document.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dropping');
  addFiles([...event.dataTransfer.files]);
});

// The seeds --seed takes.
const largestSeed = 4294967295;

function gameArguments() {
  // A replay takes its options from the recording.
  if (replayText !== null) return ['--trace', '-', '--dir', pictureDir, '--replay', replayFile];
  const seed = $('seed').value.trim();
  if (seed !== '' && !(/^\d{1,10}$/.test(seed) && Number(seed) <= largestSeed)) return null;
  const args = ['--trace', '-', '--dir', pictureDir, '--grades-file', gradesFile, '--record', recordingFile];
  // No adapter chosen: the letter's own (Hercules for H, say), else the VGA.
  if ($('machine').value !== '') args.push('--machine', $('machine').value);
  if (seed !== '') args.push('--seed', seed);
  if (puzzleCode !== null) args.push('--puzzle', puzzleCode);
  if (daily) args.push('--daily');
  return [...args, $('letter').value];
}

// The letter and the adapter, when one was chosen, of the address of a game.
function gameLink() {
  const link = new URLSearchParams({letter: $('letter').value});
  if ($('machine').value !== '') link.set('machine', $('machine').value);
  return link;
}

// The address of this game, to share.
function shareLink() {
  const link = gameLink();
  if ($('seed').value.trim() !== '') link.set('seed', $('seed').value.trim());
  if ($('scaling').value !== 'smooth') link.set('scaling', $('scaling').value);
  if (puzzleCode !== null) link.set('puzzle', puzzleCode);
  if (daily) link.set('daily', '');
  return `${location.pathname}?${link}`;
}

function start() {
  const args = gameArguments();
  if (!args) {
    $('message').textContent = `The seed is a whole number from 0 to ${largestSeed}, or empty for a random one.`;
    return;
  }
  if (window.Module) {
    // One game a page load: the emulated PC starts afresh from the address.
    location.href = shareLink();
    return;
  }
  // A replay keeps the address it came from, so that its link can be passed on.
  if (replayText === null) history.replaceState(null, '', shareLink());
  $('message').textContent = '';
  $('start').disabled = true;
  running = true;
  stage.focus();
  const module = {
    arguments: args,
    tessaroHost: host,
    print: traceLine,
    // The program's own messages (a code that names no puzzle, say) are the player's to see.
    printErr: (text) => {
      console.warn(text);
      if (text.startsWith('tessaro: ')) dosText.push(text.slice('tessaro: '.length));
    },
    preRun: [
      () => {
        module.FS.mkdir(pictureDir);
        if (replayText !== null) module.FS.writeFile(replayFile, replayText);
        store = new PictureStore(module);
        module.addRunDependency('saved pictures');
        store.mount().then(() => module.removeRunDependency('saved pictures'));
        // The best grades, kept in the browser's storage beside the pictures.
        module.FS.mkdir(recordsDir);
        module.FS.mount(module.FS.filesystems.IDBFS, {}, recordsDir);
        module.addRunDependency('best grades');
        module.FS.syncfs(true, () => module.removeRunDependency('best grades'));
      },
    ],
    onRuntimeInitialized: () => {
      store.copySaved();
      showAdded();
    },
  };
  window.Module = module;
  module.onAbort = (reason) => stopped(`The game stopped: ${reason}.`);
  startGame(module, host, loading).catch((error) => stopped(error.message));
}

// Start loads the page afresh, which tries again.
function stopped(text) {
  running = false;
  $('message').textContent = text;
  $('start').disabled = false;
}

form.addEventListener('submit', (event) => {
  event.preventDefault();
  // The click is the player's first gesture: the title tune can sound from the start.
  host.startAudio();
  start();
});
$('replay').addEventListener('change', async (event) => {
  const file = event.target.files[0];
  if (!file) return;
  sessionStorage.setItem(pickedReplayKey, await file.text());
  location.href = `${location.pathname}?replay=picked`;
});

// A recording from the address: one the player picked, or one at an address of this site.
async function startReplay(source) {
  try {
    if (source === 'picked') {
      replayText = sessionStorage.getItem(pickedReplayKey);
      sessionStorage.removeItem(pickedReplayKey);
      if (replayText === null) throw new Error('the picked recording is gone; pick it again');
    } else {
      const response = await fetch(source);
      if (!response.ok) throw new Error(`${source} answered ${response.status}`);
      replayText = await response.text();
    }
  } catch (error) {
    replayText = null;
    $('replay-message').textContent = `The recording could not be read: ${error.message}.`;
    return;
  }
  $('replay-message').textContent = 'Playing the recording back; Esc ends it.';
  start();
}

// A link starts its game at once, unless it asks for what the page does not have.
if (params.has('replay')) {
  startReplay(params.get('replay'));
} else if (unknown.length > 0) {
  const named = unknown.map(([name, value]) => `${name} "${value}"`).join(', ');
  $('message').textContent = `The address asks for ${named}, which the page does not offer; choose and press Start.`;
} else if (params.has('letter') || params.has('machine') || puzzleCode !== null || daily) {
  start();
}
