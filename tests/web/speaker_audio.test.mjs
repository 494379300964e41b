// The speaker through WebAudio, measured with an analyser on the page's output: the chime of a swap
// that brings a tile home starts with its 220 Hz tone, which must sound within 1 %.
import assert from 'node:assert/strict';
import test from 'node:test';

import {GamePage} from './support/game_page.mjs';
import {puzzlePlayer} from './support/player.mjs';

const chimeFirstHz = 220;

// The frequency of the first sound in `samples`: rising zero crossings over its first `span` seconds,
// each placed between its two samples.
function firstToneHz(samples, rate, span) {
  const start = samples.findIndex((v) => Math.abs(v) > 0.01);
  if (start < 0) return null;
  const end = Math.min(samples.length, start + Math.round(span * rate));
  const crossings = [];
  for (let i = start + 1; i < end; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) crossings.push(i - 1 + -samples[i - 1] / (samples[i] - samples[i - 1]));
  }
  if (crossings.length < 3) return null;
  return ((crossings.length - 1) * rate) / (crossings[crossings.length - 1] - crossings[0]);
}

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
