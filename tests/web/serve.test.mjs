// The static server that tools/web.sh and the browser tests use: each file of the folder under its
// type, and a clear refusal for what it cannot or must not serve, after which it goes on serving.
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, writeFileSync} from 'node:fs';
import {request} from 'node:http';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import test from 'node:test';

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
