// The speaker through WebAudio, measured with an analyser on the page's output: the chime of a swap
// that brings a tile home starts with its 220 Hz tone, and a note of the title tune sounds as the
// native build's recording of the same tune has it, each within 1 %.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import test from 'node:test';

import {nativeBinary, sourceDir} from './support/environment.mjs';
import {GamePage} from './support/game_page.mjs';
import {puzzlePlayer} from './support/player.mjs';

const chimeFirstHz = 220;

// The frequency of a tone from `start` for `span` seconds: its upward crossings of the middle level,
// each placed between its two samples. A recording of the speaker swings between 0 and a level; the
// page's output around 0.
function toneHz(samples, rate, start, span) {
  const end = Math.min(samples.length, start + Math.round(span * rate));
  const part = samples.slice(start, end);
  const middle = (Math.max(...part) + Math.min(...part)) / 2;
  const crossings = [];
  for (let i = 1; i < part.length; ++i) {
    const a = part[i - 1] - middle;
    const b = part[i] - middle;
    if (a < 0 && b >= 0) crossings.push(i - 1 - a / (b - a));
  }
  if (crossings.length < 3) return null;
  return ((crossings.length - 1) * rate) / (crossings[crossings.length - 1] - crossings[0]);
}

function firstToneHz(samples, rate, span) {
  const start = samples.findIndex((v) => Math.abs(v) > 0.01);
  return start < 0 ? null : toneHz(samples, rate, start, span);
}

// The samples of a 16-bit mono WAV file, and its rate.
function readWav(path) {
  const file = readFileSync(path);
  let rate = 0;
  for (let at = 12; at + 8 <= file.length;) {
    const tag = file.toString('latin1', at, at + 4);
    const size = file.readUInt32LE(at + 4);
    if (tag === 'fmt ') {
      assert.equal(file.readUInt16LE(at + 10), 1, 'mono');
      assert.equal(file.readUInt16LE(at + 22), 16, '16 bits');
      rate = file.readUInt32LE(at + 12);
    } else if (tag === 'data') {
      const samples = [];
      for (let i = 0; i + 1 < size; i += 2) samples.push(file.readInt16LE(at + 8 + i));
      return {rate, samples};
    }
    at += 8 + size + (size & 1);
  }
  throw new Error(`${path} has no data`);
}

// The title tune's third string starts with an eighth note, 187 ms at its tempo: measured from 30 ms
// to 160 ms into it.
const noteFrom = 0.03;
const noteSpan = 0.13;
const isThirdString = (r) => r.ev === 'play' && r.tune === 'title' && r.index === 2;

test('the chime sounds at its frequency through WebAudio', async () => {
  const game = await GamePage.open('?letter=K&seed=7');
  try {
    const chimed = (trace) => trace.some((r) => r.ev === 'select' && r.pending === 0);
    // The first key starts the page's audio; the analyser listens from then on.
    await game.until('polled');
    await game.press(['Enter']);
    await game.page.evaluate(() => {
      const {context, output} = window.tessaro.host.audio;
      const analyser = context.createAnalyser();
      analyser.fftSize = 32768;
      output.connect(analyser);
      window.tessaro.analyser = analyser;
    });
    assert.ok(await game.play(puzzlePlayer(), chimed));
    // The chime lasts 100 ms behind the audio latency; the analyser keeps the last 0.68 s.
    await new Promise((done) => setTimeout(done, 300));
    const {samples, rate} = await game.page.evaluate(() => {
      const {analyser} = window.tessaro;
      const data = new Float32Array(analyser.fftSize);
      analyser.getFloatTimeDomainData(data);
      return {samples: [...data], rate: analyser.context.sampleRate};
    });
    const hz = firstToneHz(samples, rate, 0.04);
    assert.notEqual(hz, null, 'the analyser heard the chime');
    assert.ok(Math.abs(hz - chimeFirstHz) / chimeFirstHz < 0.01, `the first tone is ${hz} Hz`);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});

test('a note of the title tune sounds through WebAudio as the native recording has it', async () => {
  const work = mkdtempSync(join(tmpdir(), 'tessaro-tune-'));
  writeFileSync(join(work, 'title.txt'), 'wait 2500\nkey Space\nquit\n');
  try {
    execFileSync(nativeBinary(), ['--headless', '--seed', '7', '--dir', join(sourceDir, 'data/pictures'), '--script',
                                  'title.txt', '--trace', 'trace.jsonl', '--wav', 'title.wav'], {cwd: work, stdio: 'ignore'});
  } catch (failure) {
    if (failure.status === null) throw failure;
  }
  const nativeTrace = readFileSync(join(work, 'trace.jsonl'), 'utf8').trim().split('\n').map((l) => JSON.parse(l));
  const third = nativeTrace.find(isThirdString);
  assert.ok(third, 'the native run played the title tune');
  const wav = readWav(join(work, 'title.wav'));
  const expected = toneHz(wav.samples, wav.rate, Math.round((third.t / 1000 + noteFrom) * wav.rate), noteSpan);
  assert.notEqual(expected, null, 'the recording holds the note');

  // Without an address that starts it, the page waits for Start, whose click lets the tune sound.
  const game = await GamePage.open('?seed=7');
  try {
    await game.page.evaluate((from) => {
      const {host} = window.tessaro;
      const startAudio = host.startAudio.bind(host);
      host.startAudio = () => {
        startAudio();
        if (window.tessaro.analyser) return;
        const analyser = host.audio.context.createAnalyser();
        analyser.fftSize = 32768;
        host.audio.output.connect(analyser);
        window.tessaro.analyser = analyser;
      };
      // Once the note has sounded: the analyser's last 0.68 s, and where the note began in them.
      const log = console.log.bind(console);
      console.log = (text) => {
        log(text);
        const record = text.startsWith('{') ? JSON.parse(text) : null;
        if (!(record?.ev === 'play' && record.tune === 'title' && record.index === 2)) return;
        setTimeout(() => {
          const {analyser} = window.tessaro;
          const data = new Float32Array(analyser.fftSize);
          analyser.getFloatTimeDomainData(data);
          const {anchor, audio} = host;
          const noteAt = anchor.at + (record.t * 1000 - anchor.us) / 1e6;
          window.tessaro.capture = {samples: [...data], rate: audio.context.sampleRate,
                                    start: data.length - Math.round((audio.context.currentTime - noteAt - from) * audio.context.sampleRate)};
        }, 300);
      };
    }, noteFrom);
    await game.page.click('#start');
    await game.page.waitForFunction(() => window.tessaro.capture, {timeout: 10000});
    const {samples, rate, start} = await game.page.evaluate(() => window.tessaro.capture);
    assert.ok(start > 0, 'the analyser still holds the note');
    const hz = toneHz(samples, rate, start, noteSpan);
    assert.notEqual(hz, null, 'the analyser heard the note');
    assert.ok(Math.abs(hz - expected) / expected < 0.01, `the note sounds at ${hz} Hz, the recording at ${expected} Hz`);
    assert.deepEqual(game.errors, []);
  } finally {
    await game.close();
  }
});
