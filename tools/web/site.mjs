// Lays out the built page for delivery, run by the web build:
//   node site.mjs SITE PROGRAM_DIR PICTURES_DIR PAGE_DIR
// The program (tessaro.js and tessaro.wasm from PROGRAM_DIR) and each bundled picture go under
// names that carry their content's hash, so that a server may let browsers keep them for ever;
// build.json tells the page those names and sizes, and sw.js (the service worker, with the list
// of what it keeps) changes with every build that changes anything, so that browsers take the new
// build on the next visit. Every file that compresses gets a brotli and a gzip copy beside it.
import {createHash} from 'node:crypto';
import {copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {basename, extname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {brotliCompressSync, constants as zlib, gzipSync} from 'node:zlib';

const serviceWorker = 'service_worker.js';
const preloadMark = "<!-- the program's preloads -->";

function hashOf(bytes) {
  return createHash('sha256').update(bytes).digest('hex').slice(0, 16);
}

// NAME.EXT as NAME.HASH.EXT.
function hashedName(name, bytes) {
  const ext = extname(name);
  return `${basename(name, ext)}.${hashOf(bytes)}${ext}`;
}

function regularFiles(dir) {
  return readdirSync(dir).filter((name) => statSync(join(dir, name)).isFile()).sort();
}

export function layOut(site, programDir, picturesDir, pageDir) {
  // Nothing of an earlier build stays: its hashed names would pile up. A folder that holds anything
  // but an earlier build (its build.json, or the tessaro.data of builds that packed the pictures in
  // one file) is no site to empty.
  const earlier = ['build.json', 'tessaro.data'].some((name) => existsSync(join(site, name)));
  if (existsSync(site) && readdirSync(site).length > 0 && !earlier) {
    throw new Error(`${site} holds files but no earlier build of the page; name an empty folder`);
  }
  rmSync(site, {recursive: true, force: true});
  mkdirSync(join(site, 'pictures'), {recursive: true});
  const program = {};
  for (const [key, name] of [['js', 'tessaro.js'], ['wasm', 'tessaro.wasm']]) {
    const bytes = readFileSync(join(programDir, name));
    program[key] = {url: hashedName(name, bytes), bytes: bytes.length};
    writeFileSync(join(site, program[key].url), bytes);
  }
  const pictures = regularFiles(picturesDir).map((name) => {
    const bytes = readFileSync(join(picturesDir, name));
    const url = `pictures/${hashedName(name, bytes)}`;
    writeFileSync(join(site, url), bytes);
    return {name, url, bytes: bytes.length};
  });
  const icons = regularFiles(programDir).filter((name) => name.startsWith('icon'));
  for (const name of icons) copyFileSync(join(programDir, name), join(site, name));
  const pageFiles = regularFiles(pageDir).filter((name) => name !== serviceWorker);
  for (const name of pageFiles) copyFileSync(join(pageDir, name), join(site, name));
  // The program starts down the line with the page, not once the page's scripts have asked for it.
  const preloads = [program.js.url, program.wasm.url].map((url) => `<link rel="preload" href="${url}" as="fetch" crossorigin>`);
  const page = readFileSync(join(site, 'index.html'), 'utf8');
  if (!page.includes(preloadMark)) throw new Error(`index.html has no "${preloadMark}"`);
  writeFileSync(join(site, 'index.html'), page.replace(preloadMark, preloads.join('\n')));
  // The build is named by everything it holds.
  const held = [...pageFiles, ...icons, program.js.url, program.wasm.url, ...pictures.map((p) => p.url)];
  const worker = readFileSync(join(pageDir, serviceWorker), 'utf8');
  const build = hashOf([...held.map((url) => `${url} ${hashOf(readFileSync(join(site, url)))}`), hashOf(worker)].join('\n'));
  writeFileSync(join(site, 'build.json'), `${JSON.stringify({build, program, pictures}, null, 1)}\n`);
  // What the service worker keeps: the page (also under its folder's name), the program, the pictures.
  const files = ['./', 'build.json', ...held];
  writeFileSync(join(site, 'sw.js'),
                `const build = ${JSON.stringify({build, files})};\n${worker}`);
  compressAll(site);
  return {build, files};
}

// Brotli at its densest: the build packs once, every visit unpacks.
function brotli(bytes) {
  return brotliCompressSync(bytes, {
    params: {
      [zlib.BROTLI_PARAM_QUALITY]: zlib.BROTLI_MAX_QUALITY,
      [zlib.BROTLI_PARAM_LGWIN]: zlib.BROTLI_MAX_WINDOW_BITS,
      [zlib.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
}

// Beside every file, a brotli copy (FILE.br) for the browsers that take it and a gzip copy (FILE.gz)
// for those that do not, each where it makes the file smaller.
function compressAll(dir) {
  for (const name of readdirSync(dir)) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) {
      compressAll(path);
      continue;
    }
    if (name.endsWith('.gz') || name.endsWith('.br')) continue;
    const bytes = readFileSync(path);
    for (const [ext, packed] of [['gz', gzipSync(bytes, {level: 9})], ['br', brotli(bytes)]]) {
      if (packed.length < bytes.length) writeFileSync(`${path}.${ext}`, packed);
    }
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  if (args.length !== 4) {
    console.error('usage: node site.mjs SITE PROGRAM_DIR PICTURES_DIR PAGE_DIR');
    process.exit(2);
  }
  try {
    const build = layOut(...args);
    console.log(`site: ${build.files.length} files kept offline, build ${build.build}`);
  } catch (error) {
    console.error(`site.mjs: ${error.message}`);
    process.exit(1);
  }
}
