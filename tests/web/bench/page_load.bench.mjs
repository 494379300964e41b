// How long the page takes from navigation to the title screen, served from 127.0.0.1 to Debian's
// chromium: the first game event on the console, the first frame on the screen canvas and the
// title's credit line. A benchmark, run by hand:
//   node tests/web/bench/page_load.bench.mjs BUILD/web/site [LOADS]
import {execFileSync} from 'node:child_process';
import {resolve} from 'node:path';

const [site, loads = '10'] = process.argv.slice(2);
if (!site) {
  console.error('usage: node tests/web/bench/page_load.bench.mjs SITE_FOLDER [LOADS]');
  process.exit(2);
}
process.env.TESSARO_SITE = resolve(site);
process.env.TESSARO_SOURCE_DIR ??= resolve(import.meta.dirname, '../../..');
process.env.TESSARO_CHROMIUM ??= execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
const {GamePage} = await import('../support/game_page.mjs');

// Page times in milliseconds since navigation started, recorded by the page itself.
function recordMoments() {
  const moments = {};
  window.tessaroMoments = moments;
  const putImageData = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (this.canvas.id === 'screen') moments.firstFrame ??= performance.now();
    return putImageData.apply(this, args);
  };
  const log = console.log.bind(console);
  console.log = (text) => {
    if (typeof text === 'string' && text.startsWith('{')) {
      moments.firstEvent ??= performance.now();
      if (text.includes('"ev":"status"')) moments.creditLine ??= performance.now();
    }
    log(text);
  };
}

const results = [];
const game = await GamePage.open('', {viewport: {width: 1024, height: 800}});
try {
  await game.page.evaluateOnNewDocument(recordMoments);
  for (let i = 0; i < Number(loads); ++i) {
    await game.load('?letter=D&seed=7');
    await game.page.waitForFunction(() => window.tessaroMoments?.creditLine, {timeout: 10000});
    results.push(await game.page.evaluate(() => window.tessaroMoments));
  }
} finally {
  await game.close();
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
for (const key of ['firstEvent', 'firstFrame', 'creditLine']) {
  const values = results.map((r) => r[key]);
  console.log(`${key.padEnd(11)} median ${median(values).toFixed(0)} ms, worst ${Math.max(...values).toFixed(0)} ms` +
              ` over ${values.length} loads`);
}
