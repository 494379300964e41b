// A static server for the built page, on 127.0.0.1 only: `node serve.mjs FOLDER [PORT]`. The tests
// start it on a free port through serve(). It serves regular files inside the folder and nothing
// else (no link out of it, no FIFO, no device), answers every failure with a status code, and
// keeps serving whatever one request does.
import {constants, statSync} from 'node:fs';
import {open, realpath, stat} from 'node:fs/promises';
import {createServer} from 'node:http';
import {extname, join, normalize, resolve, sep} from 'node:path';
import {fileURLToPath} from 'node:url';

import {cacheControl, encodedSibling} from './delivery.mjs';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

const usage = 'usage: node serve.mjs FOLDER [PORT]   (PORT: 0 to 65535, default 8080)';

class Refusal extends Error {
  constructor(status) {
    super(`status ${status}`);
    this.status = status;
  }
}

function statusOf(error) {
  if (error instanceof Refusal) return error.status;
  if (['ENOENT', 'ENOTDIR', 'ENAMETOOLONG', 'ELOOP'].includes(error.code)) return 404;
  if (['EACCES', 'EPERM'].includes(error.code)) return 403;
  return 500;
}

function inside(root, path) {
  return path === root || path.startsWith(root + sep);
}

// The real path of what the request names, which must lie inside the site and be a regular file; a
// folder stands for its index.html. Only the status is taken before opening: opening a FIFO would wait
// for a writer and hold one of the few threads every read of the server shares.
async function regularFile(realRoot, path) {
  let real = await realpath(path);
  if (!inside(realRoot, real)) throw new Refusal(403);
  let status = await stat(real);
  if (status.isDirectory()) {
    real = await realpath(join(real, 'index.html'));
    if (!inside(realRoot, real)) throw new Refusal(403);
    status = await stat(real);
  }
  if (!status.isFile()) throw new Refusal(403);
  return real;
}

// Opens without waiting (a file swapped for a FIFO meanwhile does not block) and checks again that
// what was opened is a regular file.
async function openRegular(path) {
  const handle = await open(path, constants.O_RDONLY | constants.O_NONBLOCK);
  try {
    const status = await handle.stat();
    if (!status.isFile()) throw new Refusal(403);
    return {handle, size: status.size, tag: `"${status.size.toString(16)}-${Math.floor(status.mtimeMs).toString(16)}"`};
  } catch (error) {
    await handle.close();
    throw error;
  }
}

async function answer(realRoot, root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD') throw new Refusal(405);
  let path;
  try {
    path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
  } catch {
    throw new Refusal(400);
  }
  if (path.includes('\0')) throw new Refusal(400);
  const file = normalize(join(root, path));
  if (!inside(root, file)) throw new Refusal(403);
  const real = await regularFile(realRoot, file);
  // A compressed copy beside the file, made by the build, goes out where the browser takes it.
  const encoded = await encodedSibling(real, request.headers['accept-encoding'], (sibling) =>
    regularFile(realRoot, sibling).catch(() => null));
  const {handle, size, tag} = await openRegular(encoded?.path ?? real);
  const headers = {
    'Content-Type': types[extname(real)] ?? 'application/octet-stream',
    'Cache-Control': cacheControl(real),
    'Vary': 'Accept-Encoding',
    'ETag': tag,
  };
  if (encoded) headers['Content-Encoding'] = encoded.encoding;
  // A browser that holds this very file already is told so, and gets no body.
  if (request.headers['if-none-match'] === tag) {
    await handle.close();
    response.writeHead(304, headers).end();
    return;
  }
  response.writeHead(200, {...headers, 'Content-Length': size});
  if (request.method === 'HEAD') {
    await handle.close();
    response.end();
    return;
  }
  // The stream closes the file when it ends or is destroyed. A read that fails once the status line
  // has gone can only cut the answer short.
  const stream = handle.createReadStream();
  stream.on('error', () => response.destroy());
  response.on('close', () => stream.destroy());
  stream.pipe(response);
}

// Resolves with the server and its address once it listens; port 0 picks a free one.
export function serve(folder, port = 0) {
  const root = resolve(folder);
  const realRoot = realpath(root);
  const server = createServer((request, response) => {
    request.on('error', () => response.destroy());
    response.on('error', () => response.destroy());
    realRoot.then((real) => answer(real, root, request, response)).catch((error) => {
      if (response.headersSent) {
        response.destroy();
        return;
      }
      response.writeHead(statusOf(error), {'Content-Length': 0}).end();
    });
  });
  server.on('clientError', (_error, socket) => {
    if (socket.writable) socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n');
    else socket.destroy();
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done({server, url: `http://127.0.0.1:${server.address().port}/`}));
  });
}

// The command line: a folder that exists and a port that is a number, or the usage line.
export function parseArguments(args) {
  const [folder, port = '8080', ...rest] = args;
  if (!folder || rest.length > 0) return {error: 'a folder to serve is needed'};
  let folderStatus;
  try {
    folderStatus = statSync(folder);
  } catch {
    return {error: `${folder}: no such folder`};
  }
  if (!folderStatus.isDirectory()) return {error: `${folder}: not a folder`};
  if (!/^[0-9]{1,5}$/.test(port) || Number(port) > 65535) return {error: `${port}: not a port number`};
  return {folder, port: Number(port)};
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const parsed = parseArguments(process.argv.slice(2));
  if (parsed.error) {
    console.error(`serve.mjs: ${parsed.error}\n${usage}`);
    process.exit(2);
  }
  try {
    const {url} = await serve(parsed.folder, parsed.port);
    console.log(`Tessaro is served at ${url} (Ctrl+C stops it)`);
  } catch (error) {
    console.error(`serve.mjs: cannot listen on port ${parsed.port}: ${error.message}`);
    process.exit(1);
  }
}
