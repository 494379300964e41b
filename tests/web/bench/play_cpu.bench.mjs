// What the page costs in play: the CPU of the browser's renderer and of all its processes together
// while the game waits for a move with the cursor blinking (the keyboard game), over a few seconds,
// once the audio has gone to sleep. A benchmark, run by hand:
//   node tests/web/bench/play_cpu.bench.mjs BUILD/web/site [SECONDS] [RUNS]
import {execFileSync} from 'node:child_process';
import {resolve} from 'node:path';

const [site, seconds = '10', runs = '3'] = process.argv.slice(2);
if (!site) {
  console.error('usage: node tests/web/bench/play_cpu.bench.mjs SITE_FOLDER [SECONDS] [RUNS]');
  process.exit(2);
}
process.env.TESSARO_SITE = resolve(site);
process.env.TESSARO_SOURCE_DIR ??= resolve(import.meta.dirname, '../../..');
process.env.TESSARO_CHROMIUM ??= execFileSync('sh', ['-c', 'command -v chromium'], {encoding: 'utf8'}).trim();
const {GamePage} = await import('../support/game_page.mjs');
const {browserProcesses, cpuSeconds, renderers} = await import('../support/process_cpu.mjs');
const {puzzlePlayer} = await import('../support/player.mjs');

const pause = (ms) => new Promise((done) => setTimeout(done, ms));

for (let run = 1; run <= Number(runs); ++run) {
  const game = await GamePage.open('?letter=K&seed=7');
  try {
    // Into play: the board is shown once the scramble stopped.
    await game.play(puzzlePlayer(), (trace) => trace.some((r) => r.ev === 'board'));
    await game.page.waitForFunction(() => window.tessaro.host.audio?.context.state !== 'running', {timeout: 5000})
        .catch(() => {});
    await pause(1000);
    const root = game.browser.process().pid;
    const renderer = renderers(root);
    const all = [root, ...browserProcesses(root)];
    const before = {renderer: cpuSeconds(renderer), all: cpuSeconds(all)};
    await pause(Number(seconds) * 1000);
    const share = (used) => ((100 * used) / Number(seconds)).toFixed(2);
    const audio = await game.page.evaluate(() => window.tessaro.host.audio?.context.state ?? 'none');
    console.log(`run ${run}: in play, renderer ${share(cpuSeconds(renderer) - before.renderer)} % of a core, ` +
                `the browser's processes ${share(cpuSeconds(all) - before.all)} % (audio ${audio})`);
  } finally {
    await game.close();
  }
}
