// The page on a slow line: chromium's network throttled to 1.6 Mbit/s each way with 150 ms of
// latency, a cold cache each load. Measures the bytes the browser received before the title's first
// frame that is not black (counted until the page reports that frame, so a little over), the time
// from opening the page to that frame, when the last bundled picture is in, and the time from
// choosing START on the main menu to the picture's screen and to the picture drawn; then one load
// unthrottled, whose times are the game's own (the title's tune, the pause before a picture). A
// benchmark, run by hand after the web build:
//   node tests/web/bench/throttled_load.bench.mjs BUILD/web/site [LOADS]
import {execFileSync} from 'node:child_process';
import {resolve} from 'node:path';

import puppeteer from 'puppeteer-core';

const [site, loads = '3'] = process.argv.slice(2);
if (!site) {
  console.error('usage: node tests/web/bench/throttled_load.bench.mjs SITE_FOLDER [LOADS]');
  process.exit(2);
}
const {serve} = await import('../../../tools/web/serve.mjs');
const chromium = process.env.TESSARO_CHROMIUM ?? execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();

const slowLine = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 1.6e6 / 8};
// The same load unthrottled, for what the game's own pacing takes.
const freeLine = {offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1};

// In the page: the time of the first screen frame with a pixel that is not black, sampled every
// animation frame, and the trace lines with their times.
function watchPage() {
  window.benchMoments = {trace: []};
  const look = () => {
    const canvas = document.getElementById('screen');
    if (canvas && canvas.width > 0) {
      const data = canvas.getContext('2d', {willReadFrequently: true}).getImageData(0, 0, canvas.width, canvas.height).data;
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] | data[i + 1] | data[i + 2]) {
          window.benchMoments.firstFrame = performance.now();
          console.log('bench: first frame');
          return;
        }
      }
    }
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
  const log = console.log.bind(console);
  console.log = (text) => {
    if (typeof text === 'string' && text.startsWith('{')) window.benchMoments.trace.push({at: performance.now(), text});
    log(text);
  };
}

async function oneLoad(browser, url, line) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({width: 1024, height: 800});
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  await client.send('Network.setCacheDisabled', {cacheDisabled: true});
  await client.send('Network.emulateNetworkConditions', line);
  let received = 0;
  let beforeFrame = null;
  client.on('Network.dataReceived', (event) => (received += event.encodedDataLength));
  page.on('console', (message) => {
    if (message.text() === 'bench: first frame') beforeFrame = received;
  });
  const trace = async () =>
    (await page.evaluate(() => window.benchMoments.trace)).map(({at, text}) => ({at, record: JSON.parse(text)}));
  const until = async (test, what) => {
    for (let tries = 0; tries < 1200; ++tries) {
      const found = (await trace()).find(test);
      if (found) return found;
      await new Promise((done) => setTimeout(done, 25));
    }
    throw new Error(`never saw ${what}`);
  };
  await page.evaluateOnNewDocument(watchPage);
  await page.goto(`${url}?letter=K&seed=7`);
  await page.waitForFunction(() => window.benchMoments.firstFrame, {timeout: 60000, polling: 50});
  const firstFrame = await page.evaluate(() => window.benchMoments.firstFrame);
  // The title ends at a key, which waits for the pictures; the chooser, then the main menu.
  // A key counts once the tune's second string plays.
  await until(({record}) => record.ev === 'play' && record.index >= 1, 'the title tune');
  await page.keyboard.press(' ');
  await until(({record}) => record.ev === 'menu' && record.items[0].startsWith('* IMAGES'), 'the picture list');
  const picturesIn = await page.evaluate(() => performance.now());
  await page.keyboard.press('Enter');
  await until(({record}) => record.ev === 'menu' && record.items[0] === '  START   ', 'the main menu');
  const chosen = await page.evaluate(() => performance.now());
  await page.keyboard.press('Enter');
  // The picture's screen is up (its status line written) before the picture draws at the PC's pace.
  const begun = await until(({at, record}) => at > chosen && record.ev === 'status', "the picture's screen");
  const shown = await until(({record}) => record.ev === 'picture', 'the picture');
  const total = received;
  await context.close();
  return {beforeFrame, firstFrame, picturesIn, pictureBegun: begun.at - chosen, pictureAfterChoice: shown.at - chosen, total};
}

const {server, url} = await serve(resolve(site));
const args = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
const browser = await puppeteer.launch({executablePath: chromium, headless: true, args});
const results = [];
try {
  for (let i = 0; i < Number(loads); ++i) results.push({line: 'slow line', ...(await oneLoad(browser, url, slowLine))});
  results.push({line: 'free line', ...(await oneLoad(browser, url, freeLine))});
} finally {
  await browser.close();
  server.close();
}
for (const [i, r] of results.entries()) {
  console.log(`load ${i + 1}, ${r.line}: ${(r.beforeFrame / 1e6).toFixed(3)} MB before the title's first frame at ` +
              `${(r.firstFrame / 1000).toFixed(2)} s; the picture list (pictures all in) at ` +
              `${(r.picturesIn / 1000).toFixed(2)} s; the picture begun ${r.pictureBegun.toFixed(0)} ms and drawn ` +
              `${r.pictureAfterChoice.toFixed(0)} ms after START; ` +
              `${(r.total / 1e6).toFixed(3)} MB in all`);
}
