// The page as an app: its manifest makes it installable, its service worker keeps the page, the
// program and the bundled pictures after one visit, so that a puzzle plays with the server gone, and
// a new build served in its place is the one the next visit runs.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import test from 'node:test';

import puppeteer from 'puppeteer-core';

import {layOut} from '../../tools/web/site.mjs';
import {serve} from '../../tools/web/serve.mjs';
import {chromium, siteDir, sourceDir} from './support/environment.mjs';
import {GamePage} from './support/game_page.mjs';
import {puzzlePlayer} from './support/player.mjs';

const query = '?letter=K&seed=7';

async function openOn(site) {
  const {server, url} = await serve(site);
  const args = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
  const browser = await puppeteer.launch({executablePath: chromium(), headless: true, args});
  const game = new GamePage(server, url, browser, await browser.newPage());
  await game.load(query);
  return game;
}

// Until the service worker of the page's build controls it, every file of the build kept.
async function untilKept(game) {
  await game.page.waitForFunction(async () => {
    const controller = navigator.serviceWorker.controller;
    if (!controller) return false;
    const names = await caches.keys();
    return names.length === 1;
  }, {timeout: 30000, polling: 100});
}

function stopServing(server) {
  server.close();
  server.closeAllConnections();
}

const solved = (trace) => trace.some((r) => r.ev === 'grade');

test('after one visit the page plays a puzzle with its server stopped', async () => {
  const game = await openOn(siteDir);
  try {
    await untilKept(game);
    const build = JSON.parse(readFileSync(join(siteDir, 'build.json'), 'utf8'));
    const keptUrls = await game.page.evaluate(async () =>
      (await (await caches.open((await caches.keys())[0])).keys()).map((request) => new URL(request.url).pathname));
    for (const picture of build.pictures) assert.ok(keptUrls.includes(`/${picture.url}`), `${picture.name} kept`);
    assert.ok(keptUrls.includes(`/${build.program.wasm.url}`), 'the program kept');

    stopServing(game.server);
    await game.load(query);
    await game.play(puzzlePlayer({}), solved);
    const pictureShown = game.trace.find((r) => r.ev === 'picture');
    assert.ok(build.pictures.some((p) => p.name === pictureShown.path.split('/').pop()), pictureShown.path);
    assert.ok(game.trace.some((r) => r.ev === 'grade'), 'the puzzle was graded offline');
    assert.deepEqual(game.errors, []);
  } finally {
    await game.browser.close();
  }
});

test('the manifest makes the page installable with the desktop icon art', async () => {
  const game = await openOn(siteDir);
  try {
    await untilKept(game);
    const client = await game.page.createCDPSession();
    const {installabilityErrors} = await client.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = JSON.parse(readFileSync(join(siteDir, 'manifest.webmanifest'), 'utf8'));
    assert.equal(manifest.name, 'Tessaro');
    for (const icon of manifest.icons) {
      const answer = await game.page.evaluate(async (src) => {
        const got = await fetch(src);
        return {ok: got.ok, type: got.headers.get('content-type')};
      }, icon.src);
      assert.deepEqual(answer, {ok: true, type: icon.type}, icon.src);
    }
  } finally {
    await game.close();
  }
});

test('a new build served in place of the old one is the one the next visit runs', async () => {
  const work = mkdtempSync(join(tmpdir(), 'tessaro-offline-'));
  const site = join(work, 'site');
  cpSync(siteDir, site, {recursive: true});
  const game = await openOn(site);
  try {
    await untilKept(game);
    const old = JSON.parse(readFileSync(join(site, 'build.json'), 'utf8'));
    // Another build: the same program with one more line, laid out as the web build does.
    const program = join(work, 'program');
    cpSync(join(site, old.program.wasm.url), join(program, 'tessaro.wasm'));
    writeFileSync(join(program, 'tessaro.js'), `${readFileSync(join(site, old.program.js.url), 'utf8')}\n// the next build\n`);
    for (const icon of ['icon.svg', 'icon-192.png', 'icon-256.png']) cpSync(join(site, icon), join(program, icon));
    layOut(site, program, join(sourceDir, 'data/pictures'), join(sourceDir, 'host/web/page'));
    const next = JSON.parse(readFileSync(join(site, 'build.json'), 'utf8'));
    assert.notEqual(next.program.js.url, old.program.js.url);

    await game.load(query);
    await game.until('polled');
    const fetched = await game.page.evaluate(() => performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname));
    assert.ok(fetched.includes(`/${next.program.js.url}`), `the new program is loaded: ${fetched.join(' ')}`);
    assert.ok(!fetched.includes(`/${old.program.js.url}`), 'the old program is not');
    await game.page.waitForFunction(async (build) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === `tessaro-${build}`;
    }, {timeout: 30000, polling: 100}, next.build);
  } finally {
    await game.close();
  }
});
