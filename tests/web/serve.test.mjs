// The static server that tools/web.sh and the browser tests use: each file of the folder under its
// type, and a clear refusal for what it cannot or must not serve, after which it goes on serving.
import assert from 'node:assert/strict';
import {execFileSync, spawnSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, symlinkSync, writeFileSync} from 'node:fs';
import {request} from 'node:http';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import test from 'node:test';
import {fileURLToPath} from 'node:url';
import {brotliCompressSync, brotliDecompressSync, gunzipSync, gzipSync} from 'node:zlib';

import {serve} from '../../tools/web/serve.mjs';

// The raw path goes out as written, without the client's own normalising.
function get(url, path) {
  return new Promise((done, fail) => {
    const {hostname, port} = new URL(url);
    request({hostname, port, path}, (response) => {
      let body = '';
      response.on('data', (chunk) => (body += chunk));
      response.on('end', () => done({status: response.statusCode, type: response.headers['content-type'], body}));
    }).on('error', fail).end();
  });
}

test('the server serves the folder and refuses the rest', async () => {
  const work = mkdtempSync(join(tmpdir(), 'tessaro-serve-'));
  const site = join(work, 'site');
  mkdirSync(site);
  writeFileSync(join(site, 'index.html'), '<p>page');
  writeFileSync(join(site, 'tessaro.wasm'), 'wasm');
  writeFileSync(join(work, 'secret.txt'), 'outside');
  const {server, url} = await serve(site);
  try {
    const cases = [
      // [path, status, content type or null, body or null]
      ['/', 200, 'text/html; charset=utf-8', '<p>page'],
      ['/tessaro.wasm', 200, 'application/wasm', 'wasm'],
      ['/index.html?letter=C', 200, 'text/html; charset=utf-8', '<p>page'],
      ['/missing.js', 404, null, ''],
      ['/%E0', 400, null, ''],
      ['/..%2fsecret.txt', 403, null, ''],
      ['/../secret.txt', 404, null, ''],
    ];
    for (const [path, status, type, body] of cases) {
      const answer = await get(url, path);
      assert.equal(answer.status, status, path);
      if (type !== null) assert.equal(answer.type, type, path);
      assert.equal(answer.body, body, path);
    }
  } finally {
    server.close();
  }
});

// A raw request with its own method and headers; resolves with the status, the headers and the body,
// or fails when no answer comes within five seconds (a starved server).
function fetchRaw(url, path, {method = 'GET', headers = {}} = {}) {
  return new Promise((done, fail) => {
    const {hostname, port} = new URL(url);
    const sent = request({hostname, port, path, method, headers, timeout: 5000}, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => done({status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks)}));
    });
    sent.on('timeout', () => sent.destroy(new Error(`no answer to ${path}`)));
    sent.on('error', fail).end();
  });
}

test('the server serves regular files inside the site only, and survives what is not one', async () => {
  const work = mkdtempSync(join(tmpdir(), 'tessaro-serve-'));
  const site = join(work, 'site');
  mkdirSync(join(site, 'pictures'), {recursive: true});
  writeFileSync(join(site, 'index.html'), '<p>page');
  writeFileSync(join(site, 'pictures', 'LAKE.GRF'), 'lake');
  writeFileSync(join(work, 'secret.txt'), 'outside');
  symlinkSync(join(work, 'secret.txt'), join(site, 'leak.txt'));
  symlinkSync(work, join(site, 'up'));
  symlinkSync(join(site, 'pictures', 'LAKE.GRF'), join(site, 'lake-link.grf'));
  // A folder where a file is expected: its index.html is itself a folder.
  mkdirSync(join(site, 'shelf', 'index.html'), {recursive: true});
  execFileSync('mkfifo', [join(site, 'pipe.js')]);
  const {server, url} = await serve(site);
  try {
    const cases = [
      // [what it is, path, status, body or null]
      ['a link to a file outside the site', '/leak.txt', 403, ''],
      ['a file through a link to a folder outside', '/up/secret.txt', 403, ''],
      ['a link that stays inside the site', '/lake-link.grf', 200, 'lake'],
      ['a folder whose index.html is a folder', '/shelf/', 403, ''],
      ['a folder named like a file, without an index of its own', '/shelf/index.html', 404, ''],
      ['a FIFO', '/pipe.js', 403, ''],
      ['a name with a NUL byte', '/index.html%00.png', 400, ''],
    ];
    for (const [what, path, status, body] of cases) {
      const answer = await fetchRaw(url, path);
      assert.equal(answer.status, status, what);
      if (body !== null) assert.equal(answer.body.toString(), body, what);
    }
    // A FIFO asked for many times at once starves nothing: the page still answers afterwards.
    const pipes = await Promise.all(Array.from({length: 8}, () => fetchRaw(url, '/pipe.js')));
    assert.deepEqual(pipes.map((answer) => answer.status), Array(8).fill(403));
    const page = await fetchRaw(url, '/');
    assert.equal(page.status, 200);
    assert.equal(page.body.toString(), '<p>page');
  } finally {
    server.close();
  }
});

test('the server answers methods, compressed copies and cacheable names', async () => {
  const work = mkdtempSync(join(tmpdir(), 'tessaro-serve-'));
  const site = join(work, 'site');
  mkdirSync(site);
  writeFileSync(join(site, 'index.html'), '<p>page');
  writeFileSync(join(site, 'tessaro.0123abcd.wasm'), 'wasm');
  writeFileSync(join(site, 'tessaro.0123abcd.wasm.gz'), gzipSync('wasm'));
  writeFileSync(join(site, 'tessaro.0123abcd.wasm.br'), brotliCompressSync('wasm'));
  writeFileSync(join(site, 'tessaro.4567cdef.js'), 'js');
  writeFileSync(join(site, 'tessaro.4567cdef.js.gz'), gzipSync('js'));
  const {server, url} = await serve(site);
  const unpack = {gzip: gunzipSync, br: brotliDecompressSync};
  try {
    const forever = 'public, max-age=31536000, immutable';
    const cases = [
      // [what, path, method, accept-encoding, status, content-encoding, cache-control, body]
      ['a plain read', '/tessaro.0123abcd.wasm', 'GET', '', 200, undefined, forever, 'wasm'],
      ['the brotli copy first', '/tessaro.0123abcd.wasm', 'GET', 'gzip, deflate, br, zstd', 200, 'br', forever, null],
      ['brotli refused', '/tessaro.0123abcd.wasm', 'GET', 'br;q=0, gzip', 200, 'gzip', forever, null],
      ['the gzip copy', '/tessaro.0123abcd.wasm', 'GET', 'gzip', 200, 'gzip', forever, null],
      ['gzip refused', '/tessaro.0123abcd.wasm', 'GET', 'gzip;q=0', 200, undefined, forever, 'wasm'],
      ['no brotli copy', '/tessaro.4567cdef.js', 'GET', 'br, gzip', 200, 'gzip', forever, null],
      ['any encoding', '/tessaro.0123abcd.wasm', 'GET', '*', 200, 'br', forever, null],
      ['a name without a hash', '/index.html', 'GET', 'gzip', 200, undefined, 'no-cache', '<p>page'],
      ['HEAD', '/index.html', 'HEAD', '', 200, undefined, 'no-cache', ''],
      ['POST', '/index.html', 'POST', '', 405, undefined, undefined, ''],
    ];
    for (const [what, path, method, encoding, status, contentEncoding, cache, body] of cases) {
      const answer = await fetchRaw(url, path, {method, headers: encoding ? {'Accept-Encoding': encoding} : {}});
      assert.equal(answer.status, status, what);
      assert.equal(answer.headers['content-encoding'], contentEncoding, what);
      assert.equal(answer.headers['cache-control'], cache, what);
      if (body !== null) assert.equal(answer.body.toString(), body, what);
      if (contentEncoding) assert.equal(unpack[contentEncoding](answer.body).toString(), path.includes('.js') ? 'js' : 'wasm', what);
    }
    // A second visit that holds the file is answered without it; a changed file comes whole again.
    const first = await fetchRaw(url, '/index.html');
    assert.ok(first.headers.etag, 'the answer names its version');
    const again = await fetchRaw(url, '/index.html', {headers: {'If-None-Match': first.headers.etag}});
    assert.equal(again.status, 304);
    assert.equal(again.body.length, 0);
    writeFileSync(join(site, 'index.html'), '<p>the next page');
    const changed = await fetchRaw(url, '/index.html', {headers: {'If-None-Match': first.headers.etag}});
    assert.equal(changed.status, 200);
    assert.equal(changed.body.toString(), '<p>the next page');
  } finally {
    server.close();
  }
});

test('the server refuses bad arguments with its usage line', () => {
  const work = mkdtempSync(join(tmpdir(), 'tessaro-serve-'));
  writeFileSync(join(work, 'file.txt'), 'a file');
  const script = fileURLToPath(new URL('../../tools/web/serve.mjs', import.meta.url));
  const cases = [
    // [what, arguments]
    ['no folder', []],
    ['a missing folder', [join(work, 'missing')]],
    ['a file for a folder', [join(work, 'file.txt')]],
    ['a port that is no number', [work, 'eighty']],
    ['a port out of range', [work, '70000']],
    ['a negative port', [work, '-1']],
    ['one argument too many', [work, '8080', 'extra']],
  ];
  for (const [what, args] of cases) {
    const run = spawnSync(process.execPath, [script, ...args], {encoding: 'utf8', timeout: 5000});
    assert.equal(run.status, 2, what);
    assert.match(run.stderr, /^usage: node serve\.mjs FOLDER \[PORT\]/m, what);
    assert.doesNotMatch(run.stderr, /\n\s+at /, `${what}: no stack trace`);
    assert.equal(run.stdout, '', what);
  }
});
