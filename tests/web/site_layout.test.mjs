// The layout of the built page (tools/web/site.mjs) on a small build of its own: names that carry
// their content's hash, brotli and gzip copies that give back the file, build.json and the service worker's
// list naming every file, and a build name that changes with any file and with nothing else.
import assert from 'node:assert/strict';
import {createHash} from 'node:crypto';
import {existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import test from 'node:test';
import {brotliDecompressSync, gunzipSync} from 'node:zlib';

import {layOut} from '../../tools/web/site.mjs';

function fixture() {
  const work = mkdtempSync(join(tmpdir(), 'tessaro-site-'));
  const dirs = {site: join(work, 'site'), program: join(work, 'program'), pictures: join(work, 'pictures'), page: join(work, 'page')};
  for (const dir of Object.values(dirs)) mkdirSync(dir, {recursive: true});
  writeFileSync(join(dirs.program, 'tessaro.js'), 'var program = 1;\n'.repeat(40));
  writeFileSync(join(dirs.program, 'tessaro.wasm'), Buffer.alloc(3000, 7));
  writeFileSync(join(dirs.program, 'icon.svg'), '<svg/>');
  writeFileSync(join(dirs.pictures, 'LAKE.GRF'), Buffer.alloc(2000, 1));
  writeFileSync(join(dirs.pictures, 'KITTEN.PCX'), Buffer.alloc(2000, 2));
  writeFileSync(join(dirs.page, 'index.html'), "<head><!-- the program's preloads --></head>\n");
  writeFileSync(join(dirs.page, 'page.mjs'), '// page\n');
  writeFileSync(join(dirs.page, 'service_worker.js'), '// the worker\n');
  return dirs;
}

const sha = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 16);

test('the site names each file by its content and lists them all', () => {
  const dirs = fixture();
  const {build, files} = layOut(dirs.site, dirs.program, dirs.pictures, dirs.page);
  const described = JSON.parse(readFileSync(join(dirs.site, 'build.json'), 'utf8'));
  assert.equal(described.build, build);
  const cases = [
    // [what, the name in the site, the original]
    ['the script', described.program.js.url, join(dirs.program, 'tessaro.js')],
    ['the program', described.program.wasm.url, join(dirs.program, 'tessaro.wasm')],
    ...described.pictures.map((p) => [p.name, p.url, join(dirs.pictures, p.name)]),
  ];
  for (const [what, url, original] of cases) {
    const bytes = readFileSync(original);
    assert.match(url, new RegExp(`\\.${sha(bytes)}\\.[A-Za-z]+$`), `${what} carries its hash`);
    assert.deepEqual(readFileSync(join(dirs.site, url)), bytes, `${what} as built`);
    assert.ok(files.includes(url), `the worker keeps ${what}`);
  }
  assert.deepEqual(described.pictures.map((p) => [p.name, p.bytes]), [['KITTEN.PCX', 2000], ['LAKE.GRF', 2000]]);
  assert.ok(!existsSync(join(dirs.site, 'service_worker.js')), 'the worker goes out as sw.js only');
  const worker = readFileSync(join(dirs.site, 'sw.js'), 'utf8');
  assert.ok(worker.startsWith(`const build = ${JSON.stringify({build, files})};\n`), 'the worker knows its build');
  const page = readFileSync(join(dirs.site, 'index.html'), 'utf8');
  assert.ok(page.includes(`<link rel="preload" href="${described.program.wasm.url}" as="fetch" crossorigin>`));
  // Every compressed copy gives back its file; the files that compress have both.
  const unpack = {'.gz': gunzipSync, '.br': brotliDecompressSync};
  for (const [ext, unpacked] of Object.entries(unpack)) {
    for (const name of [described.program.js.url, described.program.wasm.url]) {
      assert.deepEqual(unpacked(readFileSync(join(dirs.site, `${name}${ext}`))), readFileSync(join(dirs.site, name)), name + ext);
    }
    const copies = readdirSync(join(dirs.site, 'pictures')).filter((n) => n.endsWith(ext));
    assert.equal(copies.length, 2, `each picture has its ${ext} copy`);
    for (const name of copies) {
      const path = join(dirs.site, 'pictures', name);
      assert.deepEqual(unpacked(readFileSync(path)), readFileSync(path.slice(0, -ext.length)), name);
    }
  }
  assert.ok(!existsSync(join(dirs.site, 'page.mjs.br')), 'no copy where it would be larger');
});

test('the build name changes with any file of the build and with nothing else', () => {
  const dirs = fixture();
  const first = layOut(dirs.site, dirs.program, dirs.pictures, dirs.page).build;
  assert.equal(layOut(dirs.site, dirs.program, dirs.pictures, dirs.page).build, first, 'the same files, the same build');
  const changes = [
    // [what, the file changed]
    ['the program', join(dirs.program, 'tessaro.wasm')],
    ['a picture', join(dirs.pictures, 'LAKE.GRF')],
    ['a page file', join(dirs.page, 'page.mjs')],
    ['an icon', join(dirs.program, 'icon.svg')],
    ['the service worker', join(dirs.page, 'service_worker.js')],
  ];
  const seen = new Set([first]);
  for (const [what, file] of changes) {
    writeFileSync(file, Buffer.concat([readFileSync(file), Buffer.from('changed')]));
    const build = layOut(dirs.site, dirs.program, dirs.pictures, dirs.page).build;
    assert.ok(!seen.has(build), `a change of ${what} makes a new build`);
    seen.add(build);
  }
  // An earlier build's hashed names do not stay behind.
  assert.equal(readdirSync(dirs.site).filter((n) => /^tessaro\.[0-9a-f]+\.wasm$/.test(n)).length, 1);
});

test('a folder that holds anything but an earlier build is left alone', () => {
  const dirs = fixture();
  writeFileSync(join(dirs.site, 'notes.txt'), 'mine');
  assert.throws(() => layOut(dirs.site, dirs.program, dirs.pictures, dirs.page), /holds files but no earlier build/);
  assert.deepEqual(readdirSync(dirs.site), ['notes.txt']);
  assert.equal(readFileSync(join(dirs.site, 'notes.txt'), 'utf8'), 'mine');
});
